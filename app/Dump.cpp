/*
 * Gathers the state of the loaded scenes into one JSON document and writes it to a file.
 * WriteSceneDump opens the file before it calls DumpSceneJson, so a bad path costs no walk through
 * the objects.
 */
#include "app/Dump.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace app {

std::string DumpSceneJson(engine::Engine& e, const WindowLister& windows) {
    nlohmann::json objects = nlohmann::json::array();
    e.ForEachLoadedObject([&](engine::GameObject& g) {
        glm::vec3 p = g.transform().position();
        objects.push_back({{"path", g.Path()}, {"active", g.activeInHierarchy()}, {"position", {p.x, p.y, p.z}}});
        return true;
    });
    nlohmann::json doc;
    doc["frame"] = e.frame();
    doc["scene"] = e.scenes().activeScene().name();
    doc["objects"] = std::move(objects);
    // An empty lister still writes an empty array, so the key is present in every dump.
    doc["windows"] = windows ? windows() : std::vector<std::string>{};
    return doc.dump(2);
}

bool WriteSceneDump(engine::Engine& e, const WindowLister& windows, const std::string& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << DumpSceneJson(e, windows) << "\n";
    // Opening can succeed and writing still fail, hence the second test.
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace app
