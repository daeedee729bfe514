// Resource: the base of everything loaded by path (textures, sounds, templates, texts ...).
// Apart from Resources.h so that field readers can tell a resource's exact type cheaply.
#pragma once

#include <string>

namespace engine {

class Resource {
public:
    virtual ~Resource() = default;
    const std::string& path() const { return path_; }  // the resource path it was loaded by
    const std::string& file() const { return file_; }  // the file it came from (may be empty)

private:
    friend class Resources;
    std::string path_, file_;
};

}  // namespace engine
