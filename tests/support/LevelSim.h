// A headless player for whole levels on the shipped content: the real lobby scene, tables and
// models, driven the way the workshop window drives them (GO held and released through the same
// notifications and shared flags), with a fixed step of 1/60 s and seeded randomness.
//
//   tuning::LevelSim sim;                      // a fresh engine with the game's services
//   auto r = sim.Play(3, 1, tuning::Player::Careful);
//   r.count, r.thresholds, r.stars ...
//
// Two players:
// - careful: holds GO, lets go before a stroke would land on the worker's hand or an obstacle,
//   and holds again (on each new board, and once an obstacle has passed the press);
// - careless: holds GO throughout, pressing again only when the press has stopped (a board
//   ended, the hand was hit, an obstacle stopped it).
// A level past the last stage row draws its boards from the engine's random source, which Play
// seeds from `seed` so that a drawn level can be replayed. STAMPSHOP_LEVELSIM_TRACE=1 in the
// environment prints the careful player's holds and releases and every obstacle hit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace Quillon::Logic {
class Game;
}

namespace tuning {

enum class Player { Careful, Careless };
const char* PlayerName(Player p);

struct LevelResult {
    int level = 0;
    int press = 0;            // the press row used
    std::string boards;       // the level's board ids, in play order
    int count = 0;            // the task count the level-complete window gets
    std::vector<int> thresholds;
    int stars = 0;
    int punches = 0, bloods = 0, obstacles = 0;
    bool won = false;         // the level ended (its last board passed the press)
    double seconds = 0;       // game time from start to the level's end
    int frames = 0;
};

class LevelSim {
public:
    // A fresh engine (shipped assets, a temporary data directory), the game's services started
    // as start-up starts them, and the lobby scene loaded.
    explicit LevelSim(uint64_t seed = 1);
    ~LevelSim();
    LevelSim(const LevelSim&) = delete;
    LevelSim& operator=(const LevelSim&) = delete;

    bool ready() const { return game_ != nullptr; }
    engine::Engine& engine() { return *engine_; }
    Quillon::Logic::Game& game() { return *game_; }

    // Plays one level to its end (or `limitSeconds` of game time) with that press in use.
    // `seed` reseeds the random source at level entry (0 keeps it running).
    LevelResult Play(int level, int pressId, Player player, uint64_t seed = 0, double limitSeconds = 900.0);

    // One level's entry, start and first GO, for callers that step frames themselves.
    void Enter(int level, int pressId, uint64_t seed = 0);
    // One frame of the player's decisions and the engine's step.
    void Step(Player player);
    bool over() const { return over_; }

private:
    struct Listener;
    bool Danger(float slide) const;
    float SlideBeforeLanding(bool strokeNow) const;
    void Hold();
    void Release();

    std::string dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* root_ = nullptr;
    Quillon::Logic::Game* game_ = nullptr;
    std::unique_ptr<Listener> listener_;
    bool held_ = false, over_ = false;
    int waited_ = 0;      // frames the careful player has watched a board stand still
    float lastX_ = 0.0f, boardSpeed_ = 0.0f;
    float lastHeadLo_ = 0.0f, lastHeadHi_ = 0.0f;
    bool lastClickGo_ = true;
    double strokeBegan_ = -1e9;
    int count_ = 0, punches_ = 0, bloods_ = 0, obstacles_ = 0;
};

// Stage rows 1..N of the shipped tables, then `drawn` levels past them (seeds 1..drawn), for both
// players and the given press; one line of figures per level and player.
struct TuningRow {
    int level = 0;
    bool drawnLevel = false;
    LevelResult careful, careless;
};
std::vector<TuningRow> RunTuning(int pressId, int drawn, uint64_t seed = 1);

}  // namespace tuning
