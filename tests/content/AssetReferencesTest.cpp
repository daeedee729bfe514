// Every document under assets/ that names other resources loads cleanly: scenes, object
// templates (models, window layouts), materials, animation controllers and clips, skeletons. A
// missing picture, sound, clip, material or template shows as an error or warning in the log
// ("there is no ..."), or as a load that throws; either fails here with the file named.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/SkeletonData.h"
#include "screens/MainEntry.h"
#include "support/GameFixture.h"
#include "support/EngineFixture.h"
#include "workshop/DebugCamera.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = STAMPSHOP_DEFAULT_ASSETS;

// Resource paths ("Model/LevelEnter/Minibus") of the files below a folder with that ending.
std::vector<std::string> PathsUnder(const std::string& folder, const std::string& ending) {
    std::vector<std::string> out;
    fs::path dir = kAssets / folder;
    if (!fs::is_directory(dir)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(entry.path(), kAssets).generic_string();
        if (!entry.is_regular_file() || rel.size() <= ending.size() ||
            rel.compare(rel.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        out.push_back(rel.substr(0, rel.size() - ending.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class AssetReferences : public testing_support::EngineTest {
protected:
    AssetReferences() {
        testing_support::RegisterGameComponentsOnce();  // the engine demo scene is among the assets
        Quillon::Core::TableManager::Instance().LoadTableData();
        Quillon::Core::UserManager::Instance().Startup();
    }
    // Loads one document; returns what went wrong ("" when nothing did).
    template <class T>
    std::string Check(const std::string& path) {
        engine::log::ClearCaptured();
        std::string problems;
        try {
            if (!e().resources().Load<T>(path)) problems = "cannot be found as its kind\n";
        } catch (const std::exception& err) {
            problems = std::string(err.what()) + "\n";
        }
        for (const auto& line : engine::log::Captured())
            if (line.level != engine::LogLevel::Info) problems += line.text + "\n";
        return problems;
    }
    // Whether a JSON document under assets/ says it is of this kind ("kind": "AnimationClip").
    static bool IsKind(const std::string& path, const char* kind) {
        nlohmann::json j = engine::ReadJsonDocument((kAssets / (path + ".json")).string());
        return j.is_object() && j.value("kind", std::string()) == kind;
    }
};

TEST_F(AssetReferences, EveryTemplateLoadsWithWhatItNames) {
    std::vector<std::string> templates = PathsUnder("Model", ".json");
    for (const auto& p : PathsUnder("UI", ".json")) templates.push_back(p);
    for (const char* root : {"Canvas", "EventSystem"})
        if (fs::exists(kAssets / (std::string(root) + ".json"))) templates.push_back(root);
    ASSERT_FALSE(templates.empty());
    for (const auto& path : templates) EXPECT_EQ(Check<engine::Template>(path), "") << path;
}

// Start-up checks the layout of every window it knows before the first screen: a window added
// under UI/Windows must be on its list, or a broken layout of it would only show when it opens.
TEST_F(AssetReferences, StartUpChecksTheLayoutOfEveryWindowThereIs) {
    std::vector<std::string> listed;
    for (const std::string& name : Quillon::MainEntry::GameWindows()) listed.push_back("UI/Windows/" + name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, PathsUnder("UI/Windows", ".json"));
}

TEST_F(AssetReferences, EveryMaterialAndAnimationLoadsWithWhatItNames) {
    std::vector<std::string> materials = PathsUnder("Materials", ".mat.json");
    for (const auto& p : PathsUnder("Character", ".mat.json")) materials.push_back(p);
    ASSERT_FALSE(materials.empty());
    for (const auto& path : materials) EXPECT_EQ(Check<engine::Material>(path), "") << path;
    for (const auto& path : PathsUnder("Animations", ".json")) {
        if (IsKind(path, "AnimatorController")) EXPECT_EQ(Check<engine::AnimatorController>(path), "") << path;
        else EXPECT_EQ(Check<engine::AnimationClip>(path), "") << path;
    }
    for (const auto& path : PathsUnder("Skeletons", ".json")) EXPECT_EQ(Check<engine::SkeletonData>(path), "") << path;
}

TEST_F(AssetReferences, EverySceneBuildsWithWhatItNames) {
    std::vector<std::string> scenes = PathsUnder("Scenes", ".json");
    ASSERT_FALSE(scenes.empty());
    for (const auto& path : scenes) {
        std::string name = path.substr(std::string("Scenes/").size());
        engine::log::ClearCaptured();
        bool loaded = e().scenes().LoadSceneNow(name);
        std::string problems;
        for (const auto& line : engine::log::Captured())
            if (line.level != engine::LogLevel::Info) problems += line.text + "\n";
        EXPECT_TRUE(loaded) << name;
        EXPECT_EQ(problems, "") << name;
    }
}

// The free-flying camera turns with the mouse only after the player's key: no shipped scene may
// carry one switched on, or the street would swing away under the first drag.
TEST_F(AssetReferences, NoSceneCarriesAnEngagedDebugCamera) {
    for (const auto& path : PathsUnder("Scenes", ".json")) {
        const std::string name = path.substr(std::string("Scenes/").size());
        ASSERT_TRUE(e().scenes().LoadSceneNow(name)) << name;
        e().Frame(1.0 / 60);
        e().ForEachLoadedObject([&](engine::GameObject& g) {
            if (auto* d = g.GetComponent<Quillon::Logic::DebugCamera>()) {
                EXPECT_FALSE(d->enabled()) << name << ": " << g.name();
            }
            return true;
        });
    }
}

}  // namespace
