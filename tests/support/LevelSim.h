// A headless player for whole levels on the shipped content: the real lobby scene, tables, models
// and windows, with a fixed step of 1/60 s and seeded randomness. A level is entered as the order
// button enters it (the lobby window opens the workshop window), GO is held and let go with a
// finger on the workshop window's GO ("Canvas/RootA/WorkshopWnd/btn"), so that its hold
// threshold and its held-GO rules apply, and the level-complete window gives the count and the
// stars.
//
//   tuning::LevelSim sim;                      // a fresh engine with the game's services
//   auto r = sim.Play(3, 1, tuning::Player::Human, 7);
//   r.count, r.thresholds, r.stars ...
//
// Three players:
// - careful: reads the contact boxes exactly: holds GO, lets go before the next stroke would land
//   on the worker's hand or a nail (from the head's, the hand's and the nails' boxes and the press
//   row's stroke timings), holds again once the danger has passed; a board that waits for GO with
//   a nail under its first stroke is started anyway after a second;
// - careless: puts a finger on GO when the level starts and never lets go;
// - human: plays like a person. It sees a hand or a nail only once it lies within the press's
//   reach ahead (the board the next stroke will cover: one punch spacing past the head), and acts
//   on what it sees after a reaction time of kReaction give or take kReactionSpread (drawn for
//   each reaction); now and then (kLateChance) it lets go later still, by kLateMin to kLateMax.
//   It holds GO whenever nothing is in sight, and presses anyway when a board stands waiting for
//   GO.
// A level's content (drawn boards, gifts, nails) comes from the level's own stream, seeded from
// the engine's random source at entry, which Play reseeds from `seed`; the human's draws come from
// a stream of the sim's, so they never disturb the game's. The same seed and press therefore give
// every player the same level. The record owns only the press in use and no unlock is near, so a
// win never changes the press; the windows are closed after each level.
// STAMPSHOP_LEVELSIM_TRACE=1 in the environment prints every finger on and off GO, every hit and
// every board's end.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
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

enum class Player { Careful, Careless, Human };
const char* PlayerName(Player p);
constexpr Player kPlayers[] = {Player::Careful, Player::Careless, Player::Human};

// The human player's perception and reactions.
constexpr float kSightStrokes = 1.0f;     // hazards are seen this many strokes' slide ahead
constexpr float kReaction = 0.25f;        // seconds from seeing to acting
constexpr float kReactionSpread = 0.08f;  // give or take (uniform)
constexpr float kLateChance = 0.15f;      // a let-go that comes late
constexpr float kLateMin = 0.15f, kLateMax = 0.35f;  // by this much more

struct LevelResult {
    int level = 0;
    int press = 0;            // the press row used
    int perPunch = 1;         // the pieces its punch drops (the thresholds count that many times)
    int band = 0;             // a drawn level's band: the band's first level (0: none)
    std::string boards;       // the level's board ids, in play order
    int count = 0;            // the count the level-complete window got
    std::vector<int> thresholds;
    int stars = 0;            // the stars the level-complete window gave
    int punches = 0, bloods = 0, obstacles = 0;
    std::vector<int> boardPieces;  // the pieces punched on each board, in play order
    bool won = false;         // the level ended (its last board passed the press)
    double seconds = 0;       // game time from start to the level's end
    int frames = 0;
};

class LevelSim {
public:
    // A fresh engine (shipped assets, a temporary data directory, a 540x960 screen), the game's
    // services started as start-up starts them, and the lobby scene loaded.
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

    // One level's entry through the lobby and workshop windows, for callers that step frames
    // themselves.
    void Enter(int level, int pressId, uint64_t seed = 0);
    // One frame of the player's decisions and the engine's step.
    void Step(Player player);
    bool over() const { return over_; }
    // After over(): lifts the finger, closes the level-complete and lobby windows, lets the
    // level's copies go.
    void Leave();

private:
    struct Listener;
    struct Box {
        float lo = 0, hi = 0;
    };
    bool HeadBox(Box& head);
    bool Danger(float slide);
    bool InSight(float reach);
    float StrokeSlide() const;
    float SlideBeforeLanding(bool strokeNow) const;
    void Careful();
    void Human();
    float ReactionTime(bool lettingGo);
    void Finger(bool down);
    bool Accepted() const;
    bool BoardStill() const { return still_ >= 1; }

    std::string dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* root_ = nullptr;
    Quillon::Logic::Game* game_ = nullptr;
    std::unique_ptr<Listener> listener_;
    std::mt19937_64 human_;
    bool down_ = false, over_ = false;
    float threshold_ = 0.0f;  // GO's hold threshold
    int waited_ = 0;          // frames a player has watched a board stand waiting for GO
    int still_ = 0;           // frames the board has not moved
    float lastX_ = 0.0f, boardSpeed_ = 0.0f;
    Box lastHead_;
    bool lastClickGo_ = true;
    double strokeBegan_ = -1e9;
    bool intent_ = false;     // the human's mind: hold or let go
    double actAt_ = 0;        // when its hand follows its mind
    int count_ = 0, stars_ = 0, punches_ = 0, bloods_ = 0, obstacles_ = 0;
    std::vector<int> boardPieces_;
};

// Stage rows 1..N of the shipped tables, then `drawn` levels past them, played by every player
// with the given press, or with kPressMix the press a player would have then (PressFor); each
// level is entered with the same seed and press for every player.
struct TuningRow {
    int level = 0;
    bool drawnLevel = false;
    LevelResult careful, careless, human;
    const LevelResult& of(Player p) const { return p == Player::Careful ? careful : p == Player::Careless ? careless : human; }
};
std::vector<TuningRow> RunTuning(int pressId, int drawn, uint64_t seed = 1);
// The same for some levels only (a stage row's id, or a drawn level's number past the rows).
std::vector<TuningRow> RunTuning(int pressId, const std::vector<int>& levels, uint64_t seed = 1);
// The goals the tables are tuned to (README, "Tables and tuning"): levels 1 to kEarlyLevels, the
// human earns three stars on at least kEarlyThree of them; from the next level on, three stars on
// kLateThreeLeast to kLateThreeMost, two or more on at least kLateTwo; the careless player three
// stars on at most kCarelessThree and fewer stars than the human on at least kCarelessFewer.
constexpr int kEarlyLevels = 6;
constexpr double kEarlyThree = 0.9, kLateThreeLeast = 0.5, kLateThreeMost = 0.8, kLateTwo = 0.9;
constexpr double kCarelessThree = 0.2, kCarelessFewer = 0.6;

// The goals' counts over some rows.
struct GoalTally {
    int early = 0, early3 = 0;           // the first levels; the human's three stars there
    int late = 0, late3 = 0, late2 = 0;  // the later ones; the human's three, two or more
    int careless3 = 0, carelessFewer = 0, careful3 = 0;
    int lost = 0;                        // plays that did not end
    void Add(const TuningRow& r);
    bool EarlyMet() const { return early3 >= kEarlyThree * early; }
    bool LateThreeMet() const { return late3 >= kLateThreeLeast * late && late3 <= kLateThreeMost * late; }
    bool LateTwoMet() const { return late2 >= kLateTwo * late; }
    bool CarelessThreeMet() const { return careless3 <= kCarelessThree * late; }
    bool CarelessFewerMet() const { return carelessFewer >= kCarelessFewer * late; }
};

// The seed a level is entered with in a tuning run.
uint64_t LevelSeed(uint64_t seed, int level);
// The press a level is played with: `pressId`, or for kPressMix the one a player has then. A new
// player plays levels 1 to 3 with the Star (press 1); from the fourth on a new head is unlocked
// every three levels and put in use, and once all are owned each level puts a random one in use,
// so from level 4 on the mix draws one of all the press rows, evenly, for that seed and level.
constexpr int kPressMix = 0;
int PressFor(int pressId, uint64_t seed, int level);

}  // namespace tuning
