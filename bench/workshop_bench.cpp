// The workshop on the shipped content, headless (tests/support/LevelSim.h drives it as a player):
// - one frame of a running level: the press cycling, the board sliding, 40 markers on the board
//   (the frame's game logic and the engine's step under it; the headless backend draws nothing);
// - the same frame by the number of markers on the board and of boards in the workshop (the
//   boards a level has finished stay there, thrown aside, until it ends), to show how its cost
//   grows: `BM_WorkshopFrameWith/MARKERS/BOARDS`;
// - a whole level played out (stage 10, a careful player), reported as game seconds
//   simulated per second of wall time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/ExNotify.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/LevelSim.h"
#include "workshop/Game.h"

namespace {

// Puts markers on the current board until it carries `n`, spread along the plate behind the head
// (where earlier punches would have left them), so that the press does not land on them.
void FillMarkers(tuning::LevelSim& sim, int n) {
    Quillon::Logic::Game& game = sim.game();
    if (!game.tfColliderParent || !game.goBrush) return;
    engine::Transform& parent = game.tfColliderParent->transform();
    glm::vec3 head = game.goBrush->transform().position();
    for (int i = int(parent.childCount()); i < n; ++i) {
        game.CreateNewCollider();
        engine::Transform* last = parent.GetChild(int(parent.childCount()) - 1);
        if (last) last->SetPosition({head.x - 0.3f - 0.05f * float(i), last->position().y, head.z});
    }
}

void BM_WorkshopFrame(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    tuning::LevelSim sim(7);
    if (!sim.ready()) {
        state.SkipWithError("the lobby's workshop did not load");
        return;
    }
    const int level = 20;  // eight boards: long enough to stay mid-level
    sim.Enter(level, 1, 7);
    for (int i = 0; i < 120; ++i) sim.Step(tuning::Player::Careless);
    for (auto _ : state) {
        if (sim.over() || !sim.game().tfColliderParent || int(sim.game().tfColliderParent->transform().childCount()) < 40) {
            state.PauseTiming();
            if (sim.over()) {
                sim.Leave();
                sim.Enter(level, 1, 7);
                for (int i = 0; i < 120; ++i) sim.Step(tuning::Player::Careless);
            }
            FillMarkers(sim, 40);
            state.ResumeTiming();
        }
        sim.Step(tuning::Player::Careless);
    }
    if (sim.game().tfColliderParent) state.counters["markers"] = double(sim.game().tfColliderParent->transform().childCount());
    engine::log::ClearCaptured();
}
BENCHMARK(BM_WorkshopFrame)->Unit(benchmark::kMicrosecond);

int Markers(tuning::LevelSim& sim) {
    auto* parent = sim.game().tfColliderParent.get();
    return parent ? int(parent->transform().childCount()) : 0;
}

// A level under way on its board number `boards` (the earlier ones thrown aside, each with the
// markers careless play left on it), the current board carrying `markers` markers.
void SetUpWorkshop(tuning::LevelSim& sim, int markers, int boards) {
    const int level = 20;  // eight boards
    sim.Enter(level, 1, 7);
    for (int i = 0; i < 120; ++i) sim.Step(tuning::Player::Careless);
    for (int b = 1; b < boards && !sim.over(); ++b) {
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, 1);
        for (int i = 0; i < 90; ++i) sim.Step(tuning::Player::Careless);
    }
    FillMarkers(sim, markers);
}

// Ends the level under way (its boards sent on one after another) and leaves it, so that the
// lobby's order button can enter the next one.
void EndLevel(tuning::LevelSim& sim) {
    for (int b = 0; b < 20 && !sim.over(); ++b) {
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, 1);
        for (int i = 0; i < 90 && !sim.over(); ++i) sim.Step(tuning::Player::Careless);
    }
    for (int i = 0; i < 60 * 900 && !sim.over(); ++i) sim.Step(tuning::Player::Careless);
    sim.Leave();
}

void BM_WorkshopFrameWith(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const int markers = int(state.range(0)), boards = int(state.range(1));
    tuning::LevelSim sim(7);
    if (!sim.ready()) {
        state.SkipWithError("the lobby's workshop did not load");
        return;
    }
    SetUpWorkshop(sim, markers, boards);
    const void* board = sim.game().tfColliderParent.get();
    int frames = 0;
    for (auto _ : state) {
        // A board that passed or a level that ended is set up again, off the clock; so is one
        // that has run a few seconds (its strokes add markers).
        if (sim.over() || sim.game().tfColliderParent.get() != board || ++frames > 240) {
            state.PauseTiming();
            EndLevel(sim);
            SetUpWorkshop(sim, markers, boards);
            board = sim.game().tfColliderParent.get();
            frames = 0;
            state.ResumeTiming();
        }
        sim.Step(tuning::Player::Careless);
    }
    state.counters["markers"] = Markers(sim);
    engine::log::ClearCaptured();
}
BENCHMARK(BM_WorkshopFrameWith)
    ->ArgNames({"markers", "boards"})
    ->ArgsProduct({{50, 200, 400, 800}, {1, 8}})
    ->Unit(benchmark::kMicrosecond);

void BM_WholeLevel(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    tuning::LevelSim sim(3);
    if (!sim.ready()) {
        state.SkipWithError("the lobby's workshop did not load");
        return;
    }
    double game = 0, wall = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        tuning::LevelResult r = sim.Play(10, 1, tuning::Player::Careful, 10);
        auto end = std::chrono::steady_clock::now();
        if (!r.won) state.SkipWithError("the level did not end");
        double w = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(w);
        game += r.seconds;
        wall += w;
    }
    state.counters["game_s"] = game / double(state.iterations());
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_WholeLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
