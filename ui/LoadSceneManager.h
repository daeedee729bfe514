// LoadSceneManager: changes the game's scene by way of the small scene "loading": LoadScene shows
// "loading", which then loads the target in the background; in the second frame after that load
// has completed the windows hear C_SCENE_LOADING_PROGRESS (1) and C_SCENE_LOAD_FINISHED, once.
// A target (or "loading" itself) that does not exist or is broken is logged by the engine, no
// notification is sent, and the game cannot start (core/CannotStart.h).
#pragma once

#include <memory>
#include <string>

#include "core/SingletonForMono.h"

namespace engine {
class AsyncLoad;
class Scene;
}  // namespace engine

namespace Quillon::Core {

class LoadSceneManager : public SingletonForMono<LoadSceneManager> {
public:
    // Subscribes to the engine's scene-loaded event; called once by start-up.
    void Startup() override;
    void LoadScene(const std::string& sceneName);

    std::string SceneName;
    std::shared_ptr<engine::AsyncLoad> mAsync;
    int waitFrameCount = 0;

protected:
    void OnFrame(float dt) override;

private:
    void OnSceneLoaded(engine::Scene& scene);
};

}  // namespace Quillon::Core
