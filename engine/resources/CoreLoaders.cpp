/*
 * Connects two resource types to the functions that build them: text keeps the file contents as
 * read, while templates are built by SceneLoader.
 */
#include "engine/resources/CoreLoaders.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"

namespace engine {

void RegisterCoreLoaders(Engine& engine, Resources& resources) {
    resources.RegisterLoader<TextAsset>({".json", ".txt"}, [](const std::string& file, const std::string&) {
        return std::make_shared<TextAsset>(Resources::ReadFile(file));
    });
    // Sharing .json with text is no clash, since loaders are keyed by type. The engine is captured
    // by reference and must outlive this loader.
    resources.RegisterLoader<Template>({".json"}, [&engine](const std::string& file, const std::string& path) {
        return SceneLoader::LoadTemplate(engine, file, path);
    });
}

}  // namespace engine
