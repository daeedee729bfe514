// ParsedScene: a scene document read and checked, waiting to be built (the first stage of a scene
// load; a background load keeps it from one frame to the next). The JSON tree stays behind
// `document`, defined in SceneLoader.cpp, so that this header does not pull in the JSON library.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct ParsedScene {
    struct Document;

    ParsedScene();
    ParsedScene(std::string file, std::unique_ptr<Document> document);
    ParsedScene(ParsedScene&&) noexcept;
    ParsedScene& operator=(ParsedScene&&) noexcept;
    ~ParsedScene();

    explicit operator bool() const { return document != nullptr; }

    std::string file;                    // for messages about what is wrong in it
    std::unique_ptr<Document> document;  // null until parsed
};

}  // namespace engine
