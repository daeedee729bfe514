/*
 * Drives the game's UI in tests with mouse events. The constructor registers the component types
 * and turns on argument checks; StartServices is left for the test to call. At finds an object by
 * path, and Click takes an object's centre, pushes the events and runs the frames.
 */
#include "support/GameFixture.h"

#include "core/ExNotify.h"
#include "app/DemoScene.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "app/GameComponents.h"
#include "ui/UIManager.h"

namespace testing_support {

void RegisterGameComponentsOnce() {
    // Shared by the whole process, since googletest builds a new fixture for each test.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Quillon::RegisterGameComponents();
    app::RegisterDemoComponents();
}

GameTest::GameTest() {
    RegisterGameComponentsOnce();
    // Every notification the game sends in a test is held to the kind its table row declares.
    ExNotify::CheckArgumentKinds(true);
}

void GameTest::StartServices() {
    Quillon::Core::TableManager::Instance().LoadTableData();
    Quillon::Core::UserManager::Instance().Startup();
    Quillon::Core::UIManager::Instance().Startup();
}

Quillon::Core::UIManager& GameTest::ui() { return Quillon::Core::UIManager::Instance(); }

glm::vec2 GameTest::CenterOf(engine::GameObject& element) {
    auto* rect = element.GetComponent<engine::RectTransform>();
    glm::vec2 p{0.0f};
    // ADD_FAILURE does not stop the test: without a RectTransform the caller carries on with (0,
    // 0).
    if (!rect || !engine::RectTransformUtility::ScreenCenter(*rect, p))
        ADD_FAILURE() << element.Path() << " is not on a canvas";
    return p;
}

void GameTest::PointerMove(glm::vec2 screen) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::MouseMove;
    e.position = screen;
    engine_->input().Push(e);
}

void GameTest::PointerDown(glm::vec2 screen) {
    // The move comes first so that the pointer is already in place when the press arrives.
    PointerMove(screen);
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::MouseDown;
    e.position = screen;
    engine_->input().Push(e);
}

void GameTest::PointerUp(glm::vec2 screen) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::MouseUp;
    e.position = screen;
    engine_->input().Push(e);
}

void GameTest::Click(engine::GameObject& element) {
    glm::vec2 p = CenterOf(element);
    PointerDown(p);
    // A frame between the two keeps press and release out of the same frame.
    Frames(1);
    PointerUp(p);
    Frames(1);
}

engine::GameObject* GameTest::At(const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (engine::Scene* s : engine_->scenes().loadedScenes())
        for (engine::GameObject* g : s->roots()) {
            if (g->name() != root) continue;
            if (slash == std::string::npos) return g;
            // For "Canvas/Panel/Ok" the root is "Canvas" and Find gets "Panel/Ok"; if it finds
            // nothing, the search goes on to later roots of the same name.
            if (engine::Transform* t = g->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

}  // namespace testing_support
