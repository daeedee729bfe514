/*
 * Plays workshop levels with a simulated player and measures how each one ends. A LevelSim loads
 * the lobby scene into an engine with its own data directory; Play enters a level, then calls Step
 * to make the player's choice and run one frame, until the game is over or the time is up. The
 * Listener adds up pieces, punches and hits from notifications, and Play turns them into a
 * LevelResult. RunTuning does this for the table's levels and for some beyond them, once for each
 * kind of player.
 */
#include "support/LevelSim.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/DemoScene.h"
#include "app/GameComponents.h"
#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/ConfigRows.h"
#include "data/SaveExcelManager.h"
#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "press/Punch.h"
#include "press/UI_LevelCom.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"

namespace tuning {

namespace {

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

// Adding the x parts of the three axes gives the half width of a rotated box: x parts 0.5, 0 and
// 0.2 around a centre of 2 give 1.3 to 2.7. On false, lo and hi are left untouched, and Step
// depends on that to keep the head's last known range.
bool XRange(engine::GameObject& g, float& lo, float& hi) {
    auto* v = g.GetComponent<engine::Volume>();
    if (!v || !v->enabled()) return false;
    engine::WorldBox w;
    if (!v->ComputeWorldBox(w)) return false;
    float half = std::abs(w.axes[0].x) + std::abs(w.axes[1].x) + std::abs(w.axes[2].x);
    lo = w.center.x - half;
    hi = w.center.x + half;
    return true;
}

const CLIENT_NOTIFI_ID kHeard[] = {CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT, CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD,
                                   CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM, CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER};

}  // namespace

const char* PlayerName(Player p) { return p == Player::Careful ? "careful" : "careless"; }

// Counts what the workshop window would count, and hears the level's end.
struct LevelSim::Listener {
    LevelSim* sim;
    void Heard(const NotifyArgs& a) {
        switch (a.NotifyID) {
            case CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT:
                // The second parameter is the number of pieces made. One notification is one
                // punch, however many pieces it brings; one with fewer than two parameters is not
                // counted.
                if (const auto* p = a.Params(); p && p->size() >= 2) {
                    sim->count_ += (*p)[1].AsInt();
                    ++sim->punches_;
                }
                break;
            case CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD: ++sim->bloods_; break;
            case CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM:
                ++sim->obstacles_;
                if (std::getenv("STAMPSHOP_LEVELSIM_TRACE"))
                    std::fprintf(stderr, "  t=%.2f obstacle hit, count %d board %d at x %.2f\n", sim->engine_->time().time(), sim->count_,
                                 sim->game_->currentCubeNum, sim->game_->pMouseCube ? sim->game_->pMouseCube->transform().position().x : 0.0f);
                break;
            // Ends the loop in Play; Step makes no more choices once this is set.
            case CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER: sim->over_ = true; break;
            default: break;
        }
    }
};

// If the scene or its "WorkshopArea" is missing, the constructor returns before any handler is
// registered. The destructor allows for that by testing listener_.
LevelSim::LevelSim(uint64_t seed) {
    RegisterOnce();
    static std::atomic<int> serial{0};
    // The process id and the serial number keep simulations apart, both across processes and
    // within one. The directory is emptied first, since an earlier process may have had the same
    // id.
    dataDir_ = (std::filesystem::temp_directory_path() /
                ("stampshop-levelsim-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                   .string();
    std::filesystem::remove_all(dataDir_);
    engine::EngineConfig config;
    config.dataDir = dataDir_;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
    Quillon::Core::TableManager::Instance().LoadTableData();
    Quillon::Core::UserManager::Instance().Startup();
    Quillon::Core::UIManager::Instance().Startup();
    if (!engine_->scenes().LoadSceneNow("lobby")) return;
    for (engine::GameObject* g : engine_->scenes().activeScene().roots())
        if (g->name() == "WorkshopArea") root_ = g;
    if (!root_) return;
    for (Quillon::Logic::Game* g : root_->GetComponentsInChildren<Quillon::Logic::Game>(true)) game_ = g;
    engine_->RunFrames(2);  // the scene's behaviours start before the first level is entered
    // Held by pointer so that its address, used both in the handlers and as the key to unregister
    // them, stays the same.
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
    // A seed of 0 leaves the random generator running on from where it is.
    if (seed != 0) engine_->random().Seed(seed);
    if (std::getenv("STAMPSHOP_LEVELSIM_TRACE")) std::fprintf(stderr, "level %d press %d t=%.2f\n", level, pressId, engine_->time().time());
    held_ = over_ = false;
    waited_ = 0;
    count_ = punches_ = bloods_ = obstacles_ = 0;
    // What the workshop window does as it opens, then what the hold-to-play window sends.
    CommonData& shared = CommonData::Instance();
    shared.is_click = true;
    shared.is_click_go = true;
    // Play multiplies the count by this at the end, so each level has to begin at 1.
    shared.Special_count = 1;
    auto& bus = ExNotify::Instance();
    Quillon::Core::RTCamera::OpenCamera(Quillon::Core::RTCameraType::Workshop);
    bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME);
    bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA);
    bus.SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_START_GAME);
}

// Would a stroke that lands after the board has slid `slide` more land on the worker's hand or an
// obstacle? (Volumes overlapping the head's x then, with a little margin.)
bool LevelSim::Danger(float slide) const {
    // Without a head there is nothing to strike with, so no stroke is a danger.
    if (!game_->goBrush) return false;
    float headLo = 0, headHi = 0;
    if (!XRange(*game_->goBrush, headLo, headHi)) {
        // The head's volume is off between a contact and the top of the stroke: its last box.
        headLo = lastHeadLo_;
        headHi = lastHeadHi_;
    }
    const float margin = 0.03f;
    // The worker's right hand, and the obstacles of the board (its own subtree).
    bool found = false;
    // The lambda gets itself as a parameter so that it can walk down the tree. An inactive object
    // hides its whole subtree, and the first hit ends the search.
    auto look = [&](engine::GameObject& g, auto& self) -> void {
        if (found || !g.activeInHierarchy()) return;
        if (g.CompareTag("hand") || g.CompareTag("Hinder")) {
            float lo = 0, hi = 0;
            // The low edge is taken after the slide and the high edge before it, so the whole
            // stretch swept towards smaller x counts, not just the end position. With the head at
            // 0 to 0.2 and an obstacle at 0.4 to 0.5, a slide of 0.18 is a danger (0.22 is within
            // 0.23), while 0.1 is not (0.3).
            if (XRange(g, lo, hi) && hi >= headLo - margin && lo - slide <= headHi + margin) {
                found = true;
                return;
            }
        }
        for (engine::Transform* c : g.transform().children()) self(c->gameObject(), self);
    };
    if (game_->Hand_R) look(*game_->Hand_R, look);
    if (game_->goOriginPanel) look(*game_->goOriginPanel, look);
    return found;
}

// How far the board slides before the next landing: a stroke begun now lands after about 0.8 of
// the down-stroke; the press's next stroke begins D + U + S after the last one began, and the
// board stands still from the contact to the top of the down-stroke.
float LevelSim::SlideBeforeLanding(bool strokeNow) const {
    const PPunch* row =
        Quillon::Core::TableManager::Instance().GetPPunchByKey(Quillon::Core::UserManager::Instance().Owner().usedPunchId);
    if (!row) return 0.0f;
    // The faster of the table's speed and the measured one is used, so a board still coming in is
    // not underestimated.
    float v = std::max(row->cube_move_speed, boardSpeed_), d = row->BrushDownSpeed, u = row->BrushUpSpeed, s = row->BrushStopTime;
    // At speed 1 and a down-stroke of 0.2 s the board slides 0.16 before the landing.
    if (strokeNow) return v * 0.8f * d;
    float e = float(engine_->time().time() - strokeBegan_);
    // Time within the current down-stroke is not counted as sliding, hence the larger of e and d.
    // With speed 1, D 0.2, U 0.1 and S 0.05, 0.25 s into a stroke leaves 0.1 s before the next, so
    // the slide is 0.1 + 0.16 = 0.26. Once the next stroke is overdue the wait is held at 0.
    float beforeNext = std::max(0.0f, d + u + s - std::max(e, d));
    return v * (beforeNext + 0.8f * d);
}

// When either flag is down nothing is sent and held_ stays as it was; Step can try again on a
// later frame. can_move is set before the notification, so its handlers already see it.
void LevelSim::Hold() {
    CommonData& shared = CommonData::Instance();
    if (!shared.is_click || !shared.is_click_go) return;  // GO is not taken now
    shared.can_move = true;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN);
    shared.is_handmousecube_move_left = true;
    held_ = true;
}

void LevelSim::Release() {
    CommonData& shared = CommonData::Instance();
    if (const PStage* row = StageProxy::Instance().GetStageData()) {
        // With max_hor 10 this holds from a count of 9. The refresh then goes out ahead of the
        // stop, which is sent in either case.
        if (shared.stage_7_count >= row->max_hor - 1) {
            ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, 1);
            shared.can_move = false;
        }
    }
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP);
    held_ = false;
}

// Runs exactly one frame per call, with the choice made before it. When the level is over or not
// running, the frame still runs but no choice is made.
void LevelSim::Step(Player player) {
    if (!over_ && game_->GetIsRun()) {
        bool running = game_->pBrush && game_->pBrush->is_run_brush;
        if (player == Player::Careless) {
            // The careless player starts again whenever the brush is idle, without looking for
            // obstacles, and never lets go.
            if (!running) Hold();
        } else {
            bool was = held_;
            CommonData& shared = CommonData::Instance();
            // is_click_go falling since the last step marks the start of a stroke, the moment from
            // which SlideBeforeLanding measures.
            if (lastClickGo_ && !shared.is_click_go) strokeBegan_ = engine_->time().time();
            if (game_->goBrush) XRange(*game_->goBrush, lastHeadLo_, lastHeadHi_);
            // With no board, x falls back to lastX_, which gives a speed of 0. Otherwise the step
            // in x is scaled by 60 frames a second: 0.02 in one frame is 1.2 a second.
            float x = game_->pMouseCube ? game_->pMouseCube->transform().position().x : lastX_;
            bool still = std::abs(x - lastX_) < 1e-5f;
            // A board still coming in moves faster than the slide.
            boardSpeed_ = std::max(0.0f, (lastX_ - x) * 60.0f);
            if (held_ && running) {
                // Lets go while the present stroke is running, as soon as the one after it would
                // land on something.
                if (Danger(SlideBeforeLanding(false))) Release();
            } else if (shared.is_click && shared.is_click_go) {
                // A board that waits for GO with an obstacle under the first stroke cannot be
                // started without the hit: after a second's look the player takes it.
                waited_ = still ? waited_ + 1 : 0;
                // waited_ has to pass 60, so the forced start comes on the 61st still step counted
                // here; a step in which the board moved sets it back to 0.
                if (!Danger(SlideBeforeLanding(true)) || waited_ > 60) {
                    Hold();
                }
            }
            lastClickGo_ = shared.is_click_go;
            if (game_->pMouseCube) lastX_ = game_->pMouseCube->transform().position().x;
            if (was != held_ && std::getenv("STAMPSHOP_LEVELSIM_TRACE"))
                std::fprintf(stderr, "  t=%.2f %s count %d board %d\n", engine_->time().time(), held_ ? "hold" : "release", count_,
                             game_->currentCubeNum);
        }
    }
    engine_->Frame();
}

// Without a game the result holds just the level and the press. A run that reaches the time limit
// comes back with won false but still carries its counts and stars.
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
    // Taken before the clean-up frames below, so they do not add to the level's time.
    r.seconds = engine_->time().time() - start;
    r.won = over_;
    r.count = count_ * CommonData::Instance().Special_count;
    r.punches = punches_;
    r.bloods = bloods_;
    r.obstacles = obstacles_;
    // A level with no row in the stage table takes its number of boards from SaveExcelManager.
    r.boards = Quillon::Core::TableManager::Instance().GetPStageByKey(level)
                   ? Quillon::Core::TableManager::Instance().GetPStageByKey(level)->cube_num
                   : Quillon::Core::SaveExcelManager::Instance().CubeNum;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(pressId);
    // The thresholds depend on the pieces per punch; an unknown press counts as one piece.
    r.thresholds = Quillon::UI::UI_LevelComLogic::ThresholdsFor(level, row ? row->cube_count : 1);
    // Each threshold reached is a star: 25 against 10, 20 and 30 gives two.
    for (int t : r.thresholds)
        if (r.count >= t) ++r.stars;
    // The level's clean-up (the copies go 0.1 s after the end) before the next entry.
    engine_->RunFrames(30);
    engine::log::ClearCaptured();
    return r;
}

// One simulation serves all levels in turn. Both players get the same seed for a level, so they
// start from the same random state and differ by their play. If the simulation is not ready, the
// list is empty.
std::vector<TuningRow> RunTuning(int pressId, int drawn, uint64_t seed) {
    std::vector<TuningRow> rows;
    LevelSim sim(seed);
    if (!sim.ready()) return rows;
    const auto* stages = Quillon::Core::TableManager::Instance().GetPStageData();
    int last = 0;
    if (stages)
        for (const auto& sp : *stages) {
            const PStage& s = *sp;
            TuningRow row;
            row.level = s.id;
            row.careful = sim.Play(s.id, pressId, Player::Careful, seed + uint64_t(s.id));
            row.careless = sim.Play(s.id, pressId, Player::Careless, seed + uint64_t(s.id));
            rows.push_back(row);
            // Keeps the highest id, not the last one read, so the drawn levels below start past
            // the table whatever its order.
            last = std::max(last, s.id);
        }
    for (int k = 1; k <= drawn; ++k) {
        TuningRow row;
        row.level = last + k;
        row.drawnLevel = true;
        // Drawn levels have their own seeds: seed 5 gives 5001 for the first and 5002 for the
        // second. As k starts at 1, a seed of 0 still gives a nonzero value here, which Enter
        // needs to reseed.
        row.careful = sim.Play(last + k, pressId, Player::Careful, seed * 1000 + uint64_t(k));
        row.careless = sim.Play(last + k, pressId, Player::Careless, seed * 1000 + uint64_t(k));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace tuning
