/*
 * Turns a path and a type into a shared resource. Load asks the cache first, then the built-in
 * maker of the type, then the registered loader, which gets the file that FindFile picks under the
 * asset roots. A loader may call Load again for what its document needs, so the keys being loaded
 * are kept on a stack to catch cycles. Cached resources stay until ReleaseUnused or Clear drops
 * them.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Resource paths come from documents and tables: they stay inside the asset roots.
bool SafePath(std::string_view path) {
    // Refuses a part that is exactly "..": "UI/../x" fails, "UI/a..b" passes.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // With <=, a path ending in '/' gets one last round with an empty part; substr at size() is
    // still valid.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

Resources::Resources(Engine& engine, std::vector<std::string> roots) : engine_(engine), roots_(std::move(roots)) {}
Resources::~Resources() { Clear(); }

void Resources::AddRoot(const std::string& dir, bool first) {
    // A folder already listed keeps its place, even when first is true.
    if (std::find(roots_.begin(), roots_.end(), dir) != roots_.end()) return;
    if (first) roots_.insert(roots_.begin(), dir);
    else roots_.push_back(dir);
}

void Resources::RegisterLoader(const std::type_info& type, std::vector<std::string> extensions, Loader loader) {
    loaders_[std::type_index(type)] = LoaderEntry{std::move(extensions), std::move(loader)};
}

void Resources::RegisterBuiltins(const std::type_info& type, BuiltinMaker make) {
    builtins_[std::type_index(type)] = std::move(make);
}

std::string Resources::FindFile(std::string_view path, const std::type_info& type) const {
    auto it = loaders_.find(std::type_index(type));
    if (it == loaders_.end() || !SafePath(path)) return {};
    std::error_code ec;
    // Root order outranks extension order: with roots A, B and extensions .png, .jpg, the file
    // A/x.jpg wins over B/x.png.
    for (const auto& root : roots_) {
        for (const auto& ext : it->second.extensions) {
            std::string candidate = root + "/" + std::string(path) + ext;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

bool Resources::Exists(std::string_view path, const std::type_info& type) const {
    auto key = Key{std::string(path), std::type_index(type)};
    // Asks the maker itself and discards what it returns.
    if (auto b = builtins_.find(key.type); b != builtins_.end() && b->second(key.path)) return true;
    return cache_.count(key) > 0 || !FindFile(path, type).empty();
}

std::shared_ptr<Resource> Resources::Load(std::string_view path, const std::type_info& type) {
    Key key{std::string(path), std::type_index(type)};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (auto b = builtins_.find(key.type); b != builtins_.end())
        if (auto r = b->second(key.path)) return r;
    auto lit = loaders_.find(key.type);
    if (lit == loaders_.end()) {
        log::Error("no loader for resources of type " + std::string(type.name()) + " (asked for '" + key.path + "')");
        return nullptr;
    }
    // FindFile would refuse the path too, but its empty result would look like a missing file;
    // checking here gets it logged.
    if (!SafePath(path)) {
        log::Warning("resource path '" + key.path + "' leaves the asset folders; refused");
        return nullptr;
    }
    std::string file = FindFile(path, type);
    if (file.empty()) return nullptr;
    // A resource enters the cache only after its loader returns, so in A -> B -> A the second
    // request for A misses the cache and is caught here.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
        throw ResourceError(file + ": the document includes itself");
    loading_.push_back(key);
    std::shared_ptr<Resource> r;
    try {
        r = lit->second.load(file, key.path);
    } catch (const ResourceError&) {
        // Without the pop, a later request for this path would be reported as including itself.
        // The message passes unchanged, since it may name a file further down.
        loading_.pop_back();
        throw;
    } catch (const std::exception& e) {
        loading_.pop_back();
        throw ResourceError(file + ": " + e.what());
    }
    loading_.pop_back();
    // A null result is not cached, so the next request runs the loader again.
    if (!r) return nullptr;
    r->path_ = key.path;
    r->file_ = file;
    cache_[key] = r;
    return r;
}

void Resources::Put(std::string_view path, const std::type_info& type, std::shared_ptr<Resource> r) {
    // r must not be null. An entry under the same key is replaced.
    r->path_ = std::string(path);
    cache_[Key{std::string(path), std::type_index(type)}] = std::move(r);
}

size_t Resources::ReleaseUnused() {
    size_t released = 0;
    bool again = true;
    while (again) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means only the cache holds it. Dropping a template can free a texture
            // this pass has already gone by, hence the repeated passes.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void Resources::Clear() {
    // Templates hold other resources; drop in rounds so nothing is freed while still in use.
    while (!cache_.empty()) {
        size_t before = cache_.size();
        ReleaseUnused();
        // No progress means the rest is held from outside or by each other; only the cache's own
        // references are dropped then.
        if (cache_.size() == before) { cache_.clear(); break; }
    }
}

std::string Resources::ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError(file + ": cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file is no error: it sets a fail flag on ss, not on in, and gives an empty text.
    if (in.bad()) throw ResourceError(file + ": cannot be read");
    return ss.str();
}

void Resources::NoteFault(const std::string& what) {
    for (FaultWatch* watch : watches_) watch->faults_.push_back(what);
}

// The watch registers its own address, so the Resources must outlive it.
Resources::FaultWatch::FaultWatch(Resources& resources) : resources_(resources) { resources_.watches_.push_back(this); }

Resources::FaultWatch::~FaultWatch() {
    auto& watches = resources_.watches_;
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

}  // namespace engine
