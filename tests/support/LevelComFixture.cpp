/*
 * Builds a small level-complete world from generated JSON tables and an inline scene, then plays
 * the window in it frame by frame while recording the notifications that go out. The constructor
 * only writes assets and collects settings in memory; Start turns those settings into a table,
 * brings up the services, loads the scene and subscribes the recorder, so it has to run before
 * anything that drives or inspects the window. Win, PlayOut and Continue then carry one level from
 * its count to the closed window. Recorded notifications pile up in one list, which Sent, SentArgs
 * and SentTimes filter by id.
 */
#include "support/LevelComFixture.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "press/LevelCom.h"
#include "press/UI_LevelCom.h"
#include "ui/UIManager.h"

namespace testing_support {

namespace {

// Both Start and the destructor walk this list, so an id added here is subscribed and released
// together. Asking Sent for an id outside it gives 0 even if the notification went out.
const CLIENT_NOTIFI_ID kRecorded[] = {
    CLIENT_NOTIFI_ID::LEVEL_COM_INIT,  CLIENT_NOTIFI_ID::LEVEL_COM_ANIME, CLIENT_NOTIFI_ID::LEVEL_COM_PROGRESS,
    CLIENT_NOTIFI_ID::LEVEL_COM_BOX,   CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR, CLIENT_NOTIFI_ID::CAMERA_OPENED,
};

// One row of the press table. The look is spliced into the asset names: "Star" gives
// "Star_Shadow", "Star_Back", "Star_FillA" and "Exhibition_Star". It goes in unescaped, so it must
// not contain a quote.
std::string PressRow(int id, const char* look, int cubeCount) {
    const std::string l = look;
    return R"({"id": )" + std::to_string(id) + R"(, "cube_move_speed": 1.0, "cube_count": )" + std::to_string(cubeCount) +
           R"(, "BrushDownSpeed": 0.2, "BrushUpSpeed": 0.1, "BrushStopTime": 0.05, "model_groove": "AoCao_T",
          "model_punch": "Brush_T", "model_clip": "Collider_T", "Image_touying": ")" + l + R"(_Shadow", "Image_clip": ")" +
           l + R"(", "model_packing": "Exhibition_)" + l + R"(", "model_item": "Fall_T", "Image_Progress": ")" + l +
           R"(_Back", "Image_ProgressA": ")" + l + R"(_FillA", "Image_ProgressB": ")" + l +
           R"(_FillB", "cube_type": 0, "HandDistance": 0.36, "mater_cube": "BanCai_T", "mater_chara": ""})";
}

// Rows differ only in their id and in "unlock_default", which is 1 for stage 1 and 0 for the
// others.
std::string StageRow(int id) {
    return R"({"id": )" + std::to_string(id) + R"(, "cube_num": "1,2", "click_move": 1, "star_count": "10,20,30",
          "unlock_default": )" + std::string(id == 1 ? "1" : "0") +
           R"(, "stage_dis": 0.28, "max_hor": 10, "max_ver": 2, "ver_num": 0.3})";
}

// The level-complete area and the two other cameras; the box opens and closes by "State".
const char* kScene = R"({"objects": [
  {"name": "AudioManager", "components": [{"type": "AudioManager",
     "InBox": "Sounds/BoardsIntoBox", "CloseBox": "Sounds/BoxClose", "StarChime1": "Sounds/StarChime1",
     "StarChime2": "Sounds/StarChime2", "StarChime3": "Sounds/StarChime3", "CountTick": "Sounds/CountTick",
     "UnlockFill": "Sounds/UnlockFill"}]},
  {"name": "LevelComArea", "position": [200, 0, 0], "components": [{"type": "LevelCom",
     "ItemSlot": {"ref": "LevelComArea/ItemSlot"}, "toPosition": {"ref": "LevelComArea/Shelf"},
     "Light": {"ref": "LevelComArea/Light"}, "Audio": {"ref": "LevelComArea/Sound"}}],
   "children": [
    {"name": "Box", "components": [{"type": "Animator", "controller": "Animations/Test/BoxState"}],
     "children": [{"name": "Lid"}]},
    {"name": "ItemSlot", "position": [0, 1, 0]},
    {"name": "Shelf"},
    {"name": "Light", "components": [{"type": "Light", "kind": "Point", "intensity": 0.4}]},
    {"name": "Sound", "components": [{"type": "AudioSource", "clip": "Sounds/SettlementJingle", "loop": true,
       "playOnAwake": false}]},
    {"name": "LevelComCamera", "position": [0, 3, -5], "components": [
       {"type": "Camera", "enabled": false, "depth": -2}, {"type": "RTCamera", "CameraType": 2},
       {"type": "AudioListener", "enabled": false}]}]},
  {"name": "WorkshopCamera", "position": [0, 1.5, -3], "components": [
     {"type": "Camera", "enabled": false, "depth": -2}, {"type": "RTCamera", "CameraType": 4},
     {"type": "AudioListener", "enabled": false}]},
  {"name": "LevelEnterCamera", "position": [100, 1.5, -3], "components": [
     {"type": "Camera", "enabled": false, "depth": -2}, {"type": "RTCamera", "CameraType": 3},
     {"type": "AudioListener", "enabled": false}]}
]})";

}  // namespace

LevelComTest::LevelComTest() {
    // The ids have gaps, so a row's position and its id differ: id 7 is the fourth row and 13 the
    // fifth.
    WriteAsset("Config/cfg_ppunch.json", "[" + PressRow(1, "Star", 1) + "," + PressRow(2, "Heart", 1) + "," +
                                             PressRow(3, "Square", 1) + "," + PressRow(7, "Moon", 2) + "," +
                                             PressRow(13, "Circle", 1) + "," + PressRow(14, "Clover", 1) + "," +
                                             PressRow(15, "Sun", 2) + "]");
    WriteAsset("Config/cfg_pstage.json", "[" + StageRow(1) + "," + StageRow(2) + "," + StageRow(3) + "]");
    WriteAsset("Config/cfg_pcube.json", R"([
        {"id": 1, "left_hand_move_time": 0.35, "change_cube_time": 0.6, "star_count": 8, "cube_weight": 10},
        {"id": 2, "left_hand_move_time": 0.35, "change_cube_time": 0.6, "star_count": 8, "cube_weight": 10}])");
    WriteAsset("Config/cfg_pbrush.json",
               R"([{"id": 1, "down_speed": 0.2, "up_speed": 0.15, "stop_time": 0.06, "need_cube": 6}])");
    // A packed piece keeps its own placement in the slot; each press packs a piece of its own look.
    for (const char* look : {"Star", "Heart", "Square", "Moon", "Circle", "Clover", "Sun"}) {
        // Has to match the "model_packing" name that PressRow builds; a look added to the press
        // table needs an entry in this loop too.
        const std::string name = std::string("Exhibition_") + look;
        // The offset is deliberately not zero, so a piece that keeps its placement can be told
        // from one reset to the slot's origin.
        WriteAsset("Model/exhibition/" + name + ".json", R"({"name": ")" + name + R"(", "position": [0.1, 0.02, 0]})");
    }
    // Each transition starts from "Any", so the value of "State" alone picks the state: 1 opens, 2
    // closes, 0 rests, whatever came before.
    WriteAsset("Animations/Test/BoxState.json", R"({"kind": "AnimatorController",
        "parameters": [{"name": "State", "type": "Int", "default": 0}],
        "states": [{"name": "Rest"}, {"name": "Open"}, {"name": "Closed"}],
        "transitions": [
          {"from": "Any", "to": "Open", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 1}]},
          {"from": "Any", "to": "Closed", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 2}]},
          {"from": "Any", "to": "Rest", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 0}]}]})");
    // The file name is the scene name that Start loads.
    WriteAsset("Scenes/levelcomtest.json", kScene);
    // Defaults go through Setting and stay in memory until Start, so a test can replace any of
    // them by setting the same key again.
    Setting("StarCount", "10,20,30");
    Setting("PackingCubeTimes", "3");
    Setting("PackingAnimTime", "0.5f");
    Setting("LevelComAddCountTime", "1f");
    Setting("LockPunchLevelTimes", "3");
    Setting("MinCubeCount", "3");
    Setting("MaxCubeCount", "5");
}

LevelComTest::~LevelComTest() {
    // The handlers capture this fixture, so they must be gone from the shared notifier before it
    // dies. This destructor runs ahead of the base class's.
    if (engine_)
        for (CLIENT_NOTIFI_ID id : kRecorded) ExNotify::Instance().UnRegisterNotify(id, this);
}

// Replaces the value of a known key in place, so the table gets one row per key. A call after
// Start no longer reaches the written table.
void LevelComTest::Setting(const std::string& key, const std::string& value) {
    for (auto& s : settings_)
        if (s.first == key) {
            s.second = value;
            return;
        }
    settings_.emplace_back(key, value);
}

void LevelComTest::Start() {
    std::string config = "[";
    int id = 1;
    for (const auto& [key, value] : settings_) {
        // The id doubles as the separator test: the first row has id 1 and gets no comma, later
        // ones do.
        if (id > 1) config += ",";
        config += R"({"id": )" + std::to_string(id++) + R"(, "key": ")" + key + R"(", "value": ")" + value + "\"}";
    }
    // Written before StartServices, because that is where the tables are loaded.
    WriteAsset("Config/cfg_pconfig.json", config + "]");
    e().platform().SetScreenSize({540, 960});
    StartServices();
    if (!e().scenes().LoadSceneNow("levelcomtest")) throw std::runtime_error("the level-complete test scene does not load");
    // Subscribing after the load keeps notifications sent while the scene loads out of the record;
    // those of the frame below are kept.
    for (CLIENT_NOTIFI_ID recorded : kRecorded)
        ExNotify::Instance().RegisterNotify(
            recorded, NotificationEventHandler(this, "Record", [this](const NotifyArgs& a) { Record(a); }), this);
    Frames(1);
}

// The argument is stored as text and stamped with engine time, so tests compare strings, not
// numbers.
void LevelComTest::Record(const NotifyArgs& args) { sent_.push_back({args.NotifyID, args.Args.ToText(), Now()}); }

void LevelComTest::Send(CLIENT_NOTIFI_ID id) { ExNotify::Instance().SendNotification(id); }
void LevelComTest::Send(CLIENT_NOTIFI_ID id, int value) { ExNotify::Instance().SendNotification(id, value); }

void LevelComTest::Win(int count) {
    // The window opens first, so that it exists when the count is sent.
    if (!ui().OpenWndBy("LevelComWnd")) throw std::runtime_error("the level-complete window does not open");
    Send(CLIENT_NOTIFI_ID::LEVEL_COM_INIT, count);
}

bool LevelComTest::PlayOut(double limit) {
    // Seconds become frames at 60 a second, rounded to the nearest: the default 20.0 gives 1200.
    for (int i = 0; i < int(limit * 60.0 + 0.5); ++i) {
        // Tested before each frame, so nothing advances if the button already shows. With no
        // window open, W throws instead of this returning false.
        if (W("m_BtnRec").activeInHierarchy()) return true;
        Frames(1);
    }
    // Covers a button that appears in the very last frame.
    return W("m_BtnRec").activeInHierarchy();
}

void LevelComTest::Continue() { Click(W("m_BtnRec")); }

void LevelComTest::WinThrough(int count) {
    Win(count);
    if (!PlayOut()) throw std::runtime_error("the continue button never showed");
    Continue();
    Frames(1);
}

// Rounds to whole frames: 0.5 s runs 30, 0.01 s runs one, and 0.005 s runs none.
void LevelComTest::Seconds(double s) { Frames(int(std::lround(s * 60.0))); }

Quillon::Core::UPlayer& LevelComTest::owner() { return Quillon::Core::UserManager::Instance().Owner(); }

nlohmann::json LevelComTest::Saved() {
    // Read afresh from disk on each call, so it shows what was last saved, not the record in
    // memory.
    std::ifstream in(Quillon::Core::UserManager::Instance().SavePath());
    if (!in) throw std::runtime_error("there is no save file");
    return nlohmann::json::parse(in);
}

Quillon::UI::UI_LevelComLogic& LevelComTest::window() {
    engine::GameObject* w = ui().FindOpen("LevelComWnd");
    auto* logic = w ? w->GetComponent<Quillon::UI::UI_LevelComLogic>() : nullptr;
    if (!logic) throw std::runtime_error("the level-complete window is not open");
    return *logic;
}

// The reference belongs to the window open now; fetch it again after the window has been closed
// and reopened.
engine::GameObject& LevelComTest::W(const std::string& path) {
    engine::GameObject* w = ui().FindOpen("LevelComWnd");
    engine::Transform* t = w ? w->transform().Find(path) : nullptr;
    if (!t) throw std::runtime_error("no " + path + " in the open level-complete window");
    return t->gameObject();
}

::LevelCom& LevelComTest::scene() {
    auto* c = Area("").GetComponent<::LevelCom>();
    if (!c) throw std::runtime_error("no LevelCom");
    return *c;
}

engine::GameObject& LevelComTest::Area(const std::string& path) {
    for (engine::GameObject* root : e().scenes().activeScene().roots())
        if (root->name() == "LevelComArea") {
            // An empty path means the area's root itself, which is how scene() reaches its
            // component.
            if (path.empty()) return *root;
            if (engine::Transform* t = root->transform().Find(path)) return t->gameObject();
        }
    throw std::runtime_error("no " + path + " in the level-complete area");
}

std::string LevelComTest::TextOf(const std::string& path) { return W(path).GetComponent<engine::Text>()->text(); }

std::string LevelComTest::SpriteOf(const std::string& path) {
    auto* image = W(path).GetComponent<engine::Image>();
    // An object without an Image and an Image without a sprite both give ""; a path that does not
    // exist throws in W.
    return image && image->sprite ? image->sprite->path() : "";
}

// Ids come in the order of the player's record, not sorted.
std::vector<int> LevelComTest::InUse() {
    std::vector<int> out;
    for (const auto& p : owner().PunchList)
        if (p.User == 1) out.push_back(p.Id);
    return out;
}

int LevelComTest::Sent(CLIENT_NOTIFI_ID id) const {
    int n = 0;
    // The comparison adds 1 or 0. Win sends LEVEL_COM_INIT itself, so one Win already counts as
    // one.
    for (const auto& s : sent_) n += s.id == id;
    return n;
}

std::vector<std::string> LevelComTest::SentArgs(CLIENT_NOTIFI_ID id) const {
    std::vector<std::string> out;
    for (const auto& s : sent_)
        if (s.id == id) out.push_back(s.arg);
    return out;
}

// Uses the same filter and order as SentArgs, so equal indexes in the two results describe the
// same notification.
std::vector<double> LevelComTest::SentTimes(CLIENT_NOTIFI_ID id) const {
    std::vector<double> out;
    for (const auto& s : sent_)
        if (s.id == id) out.push_back(s.time);
    return out;
}

// The same clock that stamps the records, so it can be compared directly with SentTimes.
double LevelComTest::Now() { return e().time().time(); }

}  // namespace testing_support
