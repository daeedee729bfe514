// SceneLoader: reads template and scene documents into object trees (engine-internal).
#pragma once

#include <memory>
#include <string>

#include "engine/scene/ParsedScene.h"

namespace engine {

class Engine;
class Scene;
class GameObject;
class Template;

class SceneLoader {
public:
    // Reads a template document into the staging scene; throws ResourceError on any fault.
    static std::shared_ptr<Template> LoadTemplate(Engine& engine, const std::string& file, const std::string& path);
    // Reads and checks a scene document's text (the first stage of a load); throws ResourceError.
    static ParsedScene ParseScene(const std::string& file);
    // Builds the objects of a parsed scene document into `scene`; they wake up as they enter it.
    static void BuildScene(Engine& engine, Scene& scene, const ParsedScene& parsed);
};

}  // namespace engine
