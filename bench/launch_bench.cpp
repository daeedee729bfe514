// Launching the game headless to the first frame of the game scene "lobby", the splash wait left
// out: a fresh engine loads the first scene, start-up runs (tables, player record, window manager),
// the first window opens; then the scene change through "loading" runs until "lobby" has had its
// first frame. The splash animation's seconds are skipped (the load is asked for at once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "app/GameComponents.h"
#include "ui/LoadSceneManager.h"
#include "ui/UIManager.h"

namespace {

void BM_LaunchToLobby(benchmark::State& state) {
    engine::RegisterEngineComponents();
    Quillon::RegisterGameComponents();
    engine::log::SetConsoleEnabled(false);
    std::string dir = (std::filesystem::temp_directory_path() / "stampshop-launch-bench").string();
    for (auto _ : state) {
        std::filesystem::remove_all(dir);  // every launch starts from an empty data directory
        auto start = std::chrono::steady_clock::now();
        {
            engine::EngineConfig config;
            config.dataDir = dir;
            engine::Engine e(config);
            e.scenes().LoadSceneNow("main");
            while (!Quillon::Core::UIManager::Instance().CheckWndOpened("EntryWnd") && e.frame() < 10) e.Frame();
            Quillon::Core::LoadSceneManager::Instance().LoadScene("lobby");
            while (e.scenes().activeScene().name() != "lobby" && e.frame() < 40) e.Frame();
            e.Frame();  // the first frame of "lobby"
            if (e.scenes().activeScene().name() != "lobby") state.SkipWithError("lobby was not reached");
            auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            engine::log::ClearCaptured();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
