// Resources: content by path, as the game names it ("Model/Stage/Stage12", "Config/cfg_pstage",
// "Textures/JinDu/X", "UI/Windows/TipWnd"), loaded once and cached.
//
// A path names a file under one of the asset roots, with an extension that depends on the type
// asked for (a template is .json, a texture .png, a sound .wav ...). A missing resource returns
// absent (callers log); a file that exists but cannot be read raises ResourceError, whose message
// names the file and what is wrong (for JSON: line and column).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/resources/Resource.h"

namespace engine {

class Engine;

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text resource (configuration tables, documents).
class TextAsset final : public Resource {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Resource>(const std::string& file, const std::string& path)>;

    Resources(Engine& engine, std::vector<std::string> roots);
    ~Resources();

    // Asset roots, searched in order.
    void AddRoot(const std::string& dir, bool first = true);
    const std::vector<std::string>& roots() const { return roots_; }

    // Absent when no file exists for the path; throws ResourceError when it cannot be read.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
    }
    std::shared_ptr<Resource> Load(std::string_view path, const std::type_info& type);
    // True when a file for the path and type exists (nothing is loaded).
    bool Exists(std::string_view path, const std::type_info& type) const;
    // The file that a path and type resolve to, or empty.
    std::string FindFile(std::string_view path, const std::type_info& type) const;

    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoader(typeid(T), std::move(extensions), std::move(loader));
    }
    void RegisterLoader(const std::type_info& type, std::vector<std::string> extensions, Loader loader);
    // Resources of a type that need no file (the built-in shapes): asked before any file is
    // looked for; null when the path names none. Not cached here: the maker keeps them.
    using BuiltinMaker = std::function<std::shared_ptr<Resource>(const std::string& path)>;
    void RegisterBuiltins(const std::type_info& type, BuiltinMaker make);

    // Keeps a resource made in code under a path (render textures, test fixtures).
    void Put(std::string_view path, const std::type_info& type, std::shared_ptr<Resource> r);

    // Drops the cached resources that nothing else references; returns how many were dropped.
    size_t ReleaseUnused();
    size_t cachedCount() const { return cache_.size(); }
    void Clear();

    // Reads a whole file; throws ResourceError naming it when it cannot be read.
    static std::string ReadFile(const std::string& file);

    // Faults a load got past (a document's field left empty because its picture, sound or
    // document cannot be read or is missing): logged by the loader, and noted here for every
    // FaultWatch alive, so that a check of shipped content can refuse what play would put up with.
    void NoteFault(const std::string& what);
    class FaultWatch {
    public:
        explicit FaultWatch(Resources& resources);
        ~FaultWatch();
        FaultWatch(const FaultWatch&) = delete;
        FaultWatch& operator=(const FaultWatch&) = delete;
        const std::vector<std::string>& faults() const { return faults_; }

    private:
        friend class Resources;
        Resources& resources_;
        std::vector<std::string> faults_;
    };

private:
    struct Key {
        std::string path;
        std::type_index type;
        bool operator==(const Key& o) const { return path == o.path && type == o.type; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string>()(k.path) ^ k.type.hash_code(); }
    };
    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader load;
    };
    [[maybe_unused]] Engine& engine_;  // the engine it loads for (kept for loaders that will need it)
    std::vector<std::string> roots_;
    std::unordered_map<std::type_index, LoaderEntry> loaders_;
    std::unordered_map<std::type_index, BuiltinMaker> builtins_;
    std::unordered_map<Key, std::shared_ptr<Resource>, KeyHash> cache_;
    std::vector<Key> loading_;  // guards against documents that include themselves
    std::vector<FaultWatch*> watches_;
};

}  // namespace engine
