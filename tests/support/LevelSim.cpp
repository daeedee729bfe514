#include "support/LevelSim.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/DemoScene.h"
#include "app/GameComponents.h"
#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/ConfigRows.h"
#include "data/CubeDraw.h"
#include "data/SaveExcelManager.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Volume.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "press/Punch.h"
#include "press/UI_LevelCom.h"
#include "ui/LongPressOrClickEventTrigger.h"
#include "ui/UIManager.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"

namespace tuning {

namespace {

constexpr int kFinger = 1;
constexpr const char* kGo = "Canvas/RootA/WorkshopWnd/btn";

// Registration is for the whole process, while several simulations may be built in it, hence the
// static flag.
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    Quillon::RegisterGameComponents();
    app::RegisterDemoComponents();
}

bool Trace() { return std::getenv("STAMPSHOP_LEVELSIM_TRACE") != nullptr; }

// The x extent of an object's volume; `evenOff` also for a volume switched off (a person sees a
// hand whose volume is off after a hit just the same).
bool XRange(engine::GameObject& g, float& lo, float& hi, bool evenOff = false) {
    auto* v = g.GetComponent<engine::Volume>();
    if (!v || (!evenOff && !v->enabled())) return false;
    engine::WorldBox w;
    if (!v->ComputeWorldBox(w)) return false;
    float half = std::abs(w.axes[0].x) + std::abs(w.axes[1].x) + std::abs(w.axes[2].x);
    lo = w.center.x - half;
    hi = w.center.x + half;
    return true;
}

const CLIENT_NOTIFI_ID kHeard[] = {CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT, CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD,
                                   CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM, CLIENT_NOTIFI_ID::LEVEL_COM_INIT};

const PPunch* UsedPress() {
    return Quillon::Core::TableManager::Instance().GetPPunchByKey(Quillon::Core::UserManager::Instance().Owner().usedPunchId);
}

engine::GameObject* At(engine::Engine& e, const std::string& path) {
    auto slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (engine::Scene* s : e.scenes().loadedScenes())
        for (engine::GameObject* g : s->roots()) {
            if (g->name() != root) continue;
            if (engine::Transform* t = g->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

}  // namespace

const char* PlayerName(Player p) {
    switch (p) {
        case Player::Careful: return "careful";
        case Player::Careless: return "careless";
        case Player::Human: return "human";
    }
    return "?";
}

void GoalTally::Add(const TuningRow& r) {
    lost += !r.careful.won + !r.careless.won + !r.human.won;
    if (r.level <= kEarlyLevels) {
        ++early;
        early3 += r.human.stars == 3;
        return;
    }
    ++late;
    late3 += r.human.stars == 3;
    late2 += r.human.stars >= 2;
    careless3 += r.careless.stars == 3;
    carelessFewer += r.careless.stars < r.human.stars;
    careful3 += r.careful.stars == 3;
}

uint64_t LevelSeed(uint64_t seed, int level) { return seed * 100003u + uint64_t(level); }

int PressFor(int pressId, uint64_t seed, int level) {
    if (pressId != kPressMix) return pressId;
    if (level <= 3) return 1;
    const auto* rows = Quillon::Core::TableManager::Instance().GetPPunchData();
    if (!rows || rows->empty()) return 1;
    std::mt19937_64 pick(LevelSeed(seed, level) * 0x2545F4914F6CDD1Dull);
    return (*rows)[size_t(pick() % rows->size())]->id;
}

// Hears what the game reports: pieces, hits, and the level-complete window's count.
struct LevelSim::Listener {
    LevelSim* sim;
    void Heard(const NotifyArgs& a) {
        const double t = sim->engine_->time().time();
        switch (a.NotifyID) {
            case CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT:
                ++sim->punches_;
                if (const auto* p = a.Params(); p && p->size() >= 2) {
                    const size_t board = size_t(std::max(1, sim->game_->currentCubeNum));
                    if (sim->boardPieces_.size() < board) sim->boardPieces_.resize(board, 0);
                    sim->boardPieces_[board - 1] += (*p)[1].AsInt();
                }
                break;
            case CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD:
                ++sim->bloods_;
                if (Trace()) std::fprintf(stderr, "  t=%.2f hand hit, board %d\n", t, sim->game_->currentCubeNum);
                break;
            case CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM:
                ++sim->obstacles_;
                if (Trace()) std::fprintf(stderr, "  t=%.2f nail hit, board %d\n", t, sim->game_->currentCubeNum);
                break;
            case CLIENT_NOTIFI_ID::LEVEL_COM_INIT:
                sim->count_ = std::atoi(a.Args.ToText().c_str());
                sim->over_ = true;
                break;
            default: break;
        }
    }
};

LevelSim::LevelSim(uint64_t seed) {
    RegisterOnce();
    // Hundreds of levels: the console shows errors only, as in every engine test (the lines are
    // still captured).
    engine::log::SetConsoleLevel(engine::LogLevel::Error);
    static std::atomic<int> serial{0};
    dataDir_ = (std::filesystem::temp_directory_path() /
                ("stampshop-levelsim-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                   .string();
    std::filesystem::remove_all(dataDir_);
    engine::EngineConfig config;
    config.dataDir = dataDir_;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->platform().SetScreenSize({540, 960});
    Quillon::Core::TableManager::Instance().LoadTableData();
    Quillon::Core::UserManager::Instance().Startup();
    Quillon::Core::UIManager::Instance().Startup();
    Quillon::Core::UserManager::Instance().Owner().Teaching = true;  // GO shows at once, no hint first
    if (!engine_->scenes().LoadSceneNow("lobby")) return;
    for (engine::GameObject* g : engine_->scenes().activeScene().roots())
        if (g->name() == "WorkshopArea") root_ = g;
    if (!root_) return;
    for (Quillon::Logic::Game* g : root_->GetComponentsInChildren<Quillon::Logic::Game>(true)) game_ = g;
    engine_->RunFrames(2);  // the scene's behaviours start before the first level is entered
    listener_ = std::make_unique<Listener>(Listener{this});
    for (CLIENT_NOTIFI_ID id : kHeard)
        ExNotify::Instance().RegisterNotify(
            id, NotificationEventHandler(listener_.get(), "LevelSim", [l = listener_.get()](const NotifyArgs& a) { l->Heard(a); }),
            listener_.get());
}

// Handlers go first, as they point into the listener. The files go after the engine that uses
// them, and the error code keeps a failed removal from throwing out of the destructor.
LevelSim::~LevelSim() {
    if (listener_)
        for (CLIENT_NOTIFI_ID id : kHeard) ExNotify::Instance().UnRegisterNotify(id, listener_.get());
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void LevelSim::Enter(int level, int pressId, uint64_t seed) {
    auto& owner = Quillon::Core::UserManager::Instance().Owner();
    owner.Level = level;
    owner.usedPunchId = pressId;
    // The press in use is the only one owned and no unlock is near: the win's unlock step keeps it.
    owner.PunchList = {{pressId, 1}};
    owner.LockPunchTimes.clear();
    if (seed != 0) engine_->random().Seed(seed);
    // The reward a board placed last carries over from level to level (the same reward never
    // follows itself): levels played out of their order start afresh, so that a seed gives every
    // player the same level.
    game_->RewIndex = -1;
    human_.seed(seed ^ 0x9e3779b97f4a7c15ull);
    if (Trace()) std::fprintf(stderr, "level %d press %d t=%.2f\n", level, pressId, engine_->time().time());
    down_ = over_ = false;
    intent_ = false;
    actAt_ = 0;
    waited_ = still_ = 0;
    lastX_ = boardSpeed_ = 0.0f;
    lastHead_ = {};
    lastClickGo_ = true;
    strokeBegan_ = -1e9;
    count_ = stars_ = punches_ = bloods_ = obstacles_ = 0;
    boardPieces_.clear();
    // The order button's road: the lobby window enters the level and opens the workshop window,
    // which starts it at once.
    Quillon::Core::UIManager::Instance().OpenWndBy("LobbyWnd");
    threshold_ = 0.0f;
    if (engine::GameObject* go = At(*engine_, kGo))
        if (auto* trigger = go->GetComponent<LongPressOrClickEventTrigger>()) threshold_ = trigger->durationThreshold;
}

void LevelSim::Leave() {
    Finger(false);
    auto& ui = Quillon::Core::UIManager::Instance();
    ui.CloseWndBy("LevelComWnd");
    ui.CloseWndBy("LobbyWnd");
    ui.CloseWndBy("WorkshopWnd");
    // The level's clean-up (the copies go 0.1 s after the end) before the next entry.
    engine_->RunFrames(30);
    if (Trace())
        for (const std::string& line : engine::log::Matching("has passed the press")) std::fprintf(stderr, "  %s\n", line.c_str());
    engine::log::ClearCaptured();
}

bool LevelSim::Accepted() const {
    const CommonData& shared = CommonData::Instance();
    return shared.is_click && shared.is_click_go;
}

void LevelSim::Finger(bool down) {
    if (down == down_) return;
    engine::GameObject* go = At(*engine_, kGo);
    glm::vec2 at{0.0f};
    if (go)
        if (auto* rect = go->GetComponent<engine::RectTransform>()) engine::RectTransformUtility::ScreenCenter(*rect, at);
    if (down && (!go || !go->activeInHierarchy())) return;  // GO is not there to touch yet
    engine::InputEvent e;
    e.kind = down ? engine::InputEvent::Kind::TouchDown : engine::InputEvent::Kind::TouchUp;
    e.finger = kFinger;
    e.position = at;
    engine_->input().Push(e);
    down_ = down;
    if (Trace())
        std::fprintf(stderr, "  t=%.2f %s, count %d, board %d\n", engine_->time().time(), down ? "finger on GO" : "finger off GO",
                     punches_, game_->currentCubeNum);
}

bool LevelSim::HeadBox(Box& head) {
    if (!game_->goBrush) return false;
    // The head's volume is off between a contact and the top of the stroke: its last box then.
    if (XRange(*game_->goBrush, head.lo, head.hi)) lastHead_ = head;
    else head = lastHead_;
    return true;
}

// Whether a hand or a nail lies from just behind the head to `reach` ahead of it (the board
// carries them toward -x); `evenOff` also sees volumes that are switched off.
static bool HazardWithin(Quillon::Logic::Game& game, float headLo, float headHi, float reach, bool evenOff) {
    const float margin = 0.03f;
    bool found = false;
    auto look = [&](engine::GameObject& g, auto& self) -> void {
        if (found || !g.activeInHierarchy()) return;
        if (g.CompareTag("hand") || g.CompareTag("Hinder")) {
            float lo = 0, hi = 0;
            if (XRange(g, lo, hi, evenOff) && hi >= headLo - margin && lo <= headHi + margin + reach) {
                found = true;
                return;
            }
        }
        for (engine::Transform* c : g.transform().children()) self(c->gameObject(), self);
    };
    if (game.Hand_R) look(*game.Hand_R, look);
    if (game.goOriginPanel) look(*game.goOriginPanel, look);
    return found;
}

// Would a stroke that lands after the board has slid `slide` more land on the worker's hand or a
// nail? (Volumes overlapping the head's x then, with a little margin.)
bool LevelSim::Danger(float slide) {
    Box head;
    if (!HeadBox(head)) return false;
    return HazardWithin(*game_, head.lo, head.hi, slide, false);
}

bool LevelSim::InSight(float reach) {
    Box head;
    if (!HeadBox(head)) return false;
    return HazardWithin(*game_, head.lo, head.hi, reach, true);
}

// The board's slide from one landing to the next (the spacing of two punches): it stands still
// under the head and slides from the up-stroke to the next contact, about 0.8 of the down-stroke.
float LevelSim::StrokeSlide() const {
    const PPunch* row = UsedPress();
    if (!row) return 0.0f;
    return row->cube_move_speed * (0.8f * row->BrushDownSpeed + row->BrushUpSpeed + row->BrushStopTime);
}

// How far the board slides before the next landing: a stroke begun now lands after about 0.8 of
// the down-stroke (and a finger put on GO now begins one after the hold threshold); the press's
// next stroke begins D + U + S after the last one began, and the board stands still from the
// contact to the top of the down-stroke.
float LevelSim::SlideBeforeLanding(bool strokeNow) const {
    const PPunch* row = UsedPress();
    if (!row) return 0.0f;
    float v = std::max(row->cube_move_speed, boardSpeed_), d = row->BrushDownSpeed, u = row->BrushUpSpeed, s = row->BrushStopTime;
    if (strokeNow) return v * (threshold_ + 0.8f * d);
    float e = float(engine_->time().time() - strokeBegan_);
    float beforeNext = std::max(0.0f, d + u + s - std::max(e, d));
    return v * (beforeNext + 0.8f * d);
}

void LevelSim::Careful() {
    const bool running = game_->pBrush && game_->pBrush->is_run_brush;
    if (down_ && running) {
        if (Danger(SlideBeforeLanding(false))) Finger(false);
    } else if (!down_ && Accepted()) {
        // A board that waits for GO with a nail under its first stroke cannot be started without
        // the hit: after a second's look the player takes it.
        waited_ = BoardStill() ? waited_ + 1 : 0;
        if (!Danger(SlideBeforeLanding(true)) || waited_ > 60) Finger(true);
    }
}

float LevelSim::ReactionTime(bool lettingGo) {
    std::uniform_real_distribution<float> spread(-kReactionSpread, kReactionSpread), unit(0.0f, 1.0f),
        late(kLateMin, kLateMax);
    float t = kReaction + spread(human_);
    if (lettingGo && unit(human_) < kLateChance) t += late(human_);
    return t;
}

void LevelSim::Human() {
    const double now = engine_->time().time();
    const bool seen = InSight(kSightStrokes * StrokeSlide());
    // A board standing still with GO free and the press at rest waits for GO: a person presses,
    // whatever lies ahead, once they have seen that nothing moves.
    const bool running = game_->pBrush && game_->pBrush->strokeUnderWay();
    waited_ = (!down_ && Accepted() && !running && BoardStill()) ? waited_ + 1 : 0;
    const bool stuck = waited_ > int(kReaction * 60.0f);
    const bool want = !seen || stuck;
    if (want != intent_) {
        intent_ = want;
        actAt_ = now + (want ? (stuck ? 0.0 : ReactionTime(false)) : ReactionTime(true));
    }
    if (intent_ != down_ && now >= actAt_) Finger(intent_);
}

void LevelSim::Step(Player player) {
    if (!over_ && game_->GetIsRun()) {
        const CommonData& shared = CommonData::Instance();
        if (lastClickGo_ && !shared.is_click_go) strokeBegan_ = engine_->time().time();
        const float x = game_->pMouseCube ? game_->pMouseCube->transform().position().x : lastX_;
        still_ = std::abs(x - lastX_) < 1e-5f ? still_ + 1 : 0;
        // A board still coming in moves faster than the slide.
        boardSpeed_ = std::max(0.0f, (lastX_ - x) * 60.0f);
        switch (player) {
            case Player::Careless: Finger(true); break;
            case Player::Careful: Careful(); break;
            case Player::Human: Human(); break;
        }
        lastClickGo_ = shared.is_click_go;
        lastX_ = x;
    }
    engine_->Frame();
    if (over_ && stars_ == 0)
        if (engine::GameObject* w = Quillon::Core::UIManager::Instance().FindOpen("LevelComWnd"))
            if (auto* logic = w->GetComponent<Quillon::UI::UI_LevelComLogic>()) stars_ = logic->StarCount;
}

LevelResult LevelSim::Play(int level, int pressId, Player player, uint64_t seed, double limitSeconds) {
    LevelResult r;
    r.level = level;
    r.press = pressId;
    if (!game_) return r;
    Enter(level, pressId, seed);
    double start = engine_->time().time();
    int limit = int(limitSeconds * 60.0);
    while (!over_ && r.frames < limit) {
        Step(player);
        ++r.frames;
    }
    r.seconds = engine_->time().time() - start;
    r.won = over_;
    r.count = count_ * CommonData::Instance().Special_count;
    r.stars = stars_;
    r.punches = punches_;
    r.bloods = bloods_;
    r.obstacles = obstacles_;
    r.boardPieces = boardPieces_;
    r.boards = Quillon::Core::TableManager::Instance().GetPStageByKey(level)
                   ? Quillon::Core::TableManager::Instance().GetPStageByKey(level)->cube_num
                   : Quillon::Core::SaveExcelManager::Instance().CubeNum;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(pressId);
    r.perPunch = row ? std::max(1, row->cube_count) : 1;
    if (!Quillon::Core::TableManager::Instance().GetPStageByKey(level)) {
        const std::vector<Quillon::Core::CubeBand> bands = Quillon::Core::LoadedCubeBands();
        if (const Quillon::Core::CubeBand* band = Quillon::Core::FindCubeBand(bands, level)) r.band = band->firstLevel;
    }
    r.thresholds = Quillon::UI::UI_LevelComLogic::ThresholdsFor(level, row ? row->cube_count : 1);
    Leave();
    return r;
}

namespace {

int LastStageRow() {
    int last = 0;
    if (const auto* stages = Quillon::Core::TableManager::Instance().GetPStageData())
        for (const auto& s : *stages) last = std::max(last, s->id);
    return last;
}

std::vector<TuningRow> PlayAll(LevelSim& sim, int pressId, const std::vector<int>& levels, uint64_t seed) {
    std::vector<TuningRow> rows;
    const int last = LastStageRow();
    for (int level : levels) {
        TuningRow row;
        row.level = level;
        row.drawnLevel = level > last;
        const uint64_t s = LevelSeed(seed, level);
        const int press = PressFor(pressId, seed, level);
        row.careful = sim.Play(level, press, Player::Careful, s);
        row.careless = sim.Play(level, press, Player::Careless, s);
        row.human = sim.Play(level, press, Player::Human, s);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::vector<TuningRow> RunTuning(int pressId, const std::vector<int>& levels, uint64_t seed) {
    LevelSim sim(seed);
    if (!sim.ready()) return {};
    return PlayAll(sim, pressId, levels, seed);
}

std::vector<TuningRow> RunTuning(int pressId, int drawn, uint64_t seed) {
    LevelSim sim(seed);
    if (!sim.ready()) return {};
    std::vector<int> levels;
    if (const auto* stages = Quillon::Core::TableManager::Instance().GetPStageData())
        for (const auto& s : *stages) levels.push_back(s->id);
    const int last = LastStageRow();
    for (int k = 1; k <= drawn; ++k) levels.push_back(last + k);
    return PlayAll(sim, pressId, levels, seed);
}

}  // namespace tuning
