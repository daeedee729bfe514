#include "ui/LoadSceneManager.h"

#include "core/CannotStart.h"
#include "core/ExNotify.h"
#include "data/Util.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Quillon::Core {

void LoadSceneManager::Startup() {
    SingletonForMono<LoadSceneManager>::Startup();
    engine().scenes().AddSceneLoaded(engine::Ref<engine::Object>(this), [this](engine::Scene& s) { OnSceneLoaded(s); });
    // The loader's scenes lead to the game's first screen: without one of them it cannot start.
    engine().scenes().AddSceneLoadFailed(engine::Ref<engine::Object>(this),
                                         [this](const std::string& name, const std::string& error) {
                                             if (name != "loading" && name != SceneName) return;
                                             mAsync.reset();
                                             ReportCannotStart("scene '" + name + "' " + error);
                                         });
}

void LoadSceneManager::LoadScene(const std::string& sceneName) {
    SceneName = sceneName;
    // Takes effect in this frame's scene step, so that the caller's frame ends as it began.
    engine().scenes().LoadScene("loading");
}

void LoadSceneManager::OnSceneLoaded(engine::Scene&) {
    if (engine().scenes().activeScene().name() != "loading") return;
    Util::ClearMemory();
    waitFrameCount = 0;
    mAsync = engine().scenes().LoadSceneAsync(SceneName);
}

void LoadSceneManager::OnFrame(float) {
    if (!mAsync || !mAsync->isDone()) return;
    if (++waitFrameCount < 2) return;  // the frame in which completion is first seen is skipped
    // The load is done with before the windows hear of it: a handler that fails must not make
    // the loader announce the same load again in every later frame.
    mAsync.reset();
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::C_SCENE_LOADING_PROGRESS, 1);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::C_SCENE_LOAD_FINISHED);
    Util::ClearMemory();
}

}  // namespace Quillon::Core
