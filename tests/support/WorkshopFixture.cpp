/*
 * Builds a small workshop out of plain boxes and drives the workshop controller in it through
 * notifications, with no windows or fingers involved. The constructor writes the assets that are
 * the same for every test; the setters only collect a test's choices in members. Start turns those
 * choices into tables, boards and a scene, starts the services, loads the scene and begins
 * recording, so the choices have to be made before it. From then on a test sends notifications,
 * steps frames, and reads back what was sent and which sounds were played.
 */
#include "support/WorkshopFixture.h"

#include <cmath>
#include <sstream>

#include <algorithm>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "core/NotifyArgs.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "press/Punch.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"

namespace testing_support {

namespace {

// Every notification the workshop sends or hears; the fixture records them all.
const CLIENT_NOTIFI_ID kRecorded[] = {
    CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME,    CLIENT_NOTIFI_ID::WORKSHOP_START_GAME,
    CLIENT_NOTIFI_ID::WORKSHOP_CLOSE,         CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA,
    CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE,       CLIENT_NOTIFI_ID::WORKSHOP_DOWN_M0VE,
    CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE,   CLIENT_NOTIFI_ID::WORKSHOP_SHOW_QTE,
    CLIENT_NOTIFI_ID::WORKSHOP_HIDE_QTE,      CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Hide,
    CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_SetMax, CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD,
    CLIENT_NOTIFI_ID::WORKSHOP_MOVECUBE,      CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM,
    CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER,      CLIENT_NOTIFI_ID::WORKSHOP_LIHUA_VFX,
    CLIENT_NOTIFI_ID::WORKSHOP_END_M0VE,      CLIENT_NOTIFI_ID::WORKSHOP_WAKEUP_BTN,
    CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN,     CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH,
    CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER,     CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN,
    CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP,     CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT,
};

std::string F(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Pairs of asset path and content. Press 1 drops two pieces a punch and press 13 one, with a
// different cube_type; their models are the same. AoCao_T, Brush_T, Collider_T, Fall_T and
// BanCai_T are the names of assets the constructor writes, so a rename has to be made in both
// places.
const char* kTables[][2] = {
    {"Config/cfg_pbrush.json",
     R"([{"id": 1, "down_speed": 0.2, "up_speed": 0.15, "stop_time": 0.06, "need_cube": 6},
         {"id": 2, "down_speed": 0.19, "up_speed": 0.14, "stop_time": 0.05, "need_cube": 7}])"},
    {"Config/cfg_ppunch.json",
     R"([{"id": 1, "cube_move_speed": 1.0, "cube_count": 2, "BrushDownSpeed": 0.2, "BrushUpSpeed": 0.1,
          "BrushStopTime": 0.05, "model_groove": "AoCao_T", "model_punch": "Brush_T", "model_clip": "Collider_T",
          "Image_touying": "Star_Shadow", "Image_clip": "Star", "model_packing": "Exhibition_T", "model_item": "Fall_T",
          "Image_Progress": "Star_Back", "Image_ProgressA": "Star_FillA", "Image_ProgressB": "Star_FillB",
          "cube_type": 0, "HandDistance": 0.36, "mater_cube": "BanCai_T", "mater_chara": ""},
         {"id": 13, "cube_move_speed": 1.0, "cube_count": 1, "BrushDownSpeed": 0.2, "BrushUpSpeed": 0.1,
          "BrushStopTime": 0.05, "model_groove": "AoCao_T", "model_punch": "Brush_T", "model_clip": "Collider_T",
          "Image_touying": "Circle_Shadow", "Image_clip": "Circle", "model_packing": "Exhibition_T", "model_item": "Fall_T",
          "Image_Progress": "Circle_Back", "Image_ProgressA": "Circle_FillA", "Image_ProgressB": "Circle_FillB",
          "cube_type": 1, "HandDistance": 0.36, "mater_cube": "BanCai_T", "mater_chara": ""}])"},
};

// The workshop scene: the controller's arrangement with plain boxes for looks.
const char* kSceneStart = R"({"objects": [
  {"name": "AudioManager", "components": [{"type": "AudioManager",
     "DownClip": "Sounds/PressDown", "UpClip": "Sounds/PressUp", "success": "Sounds/PunchSuccess",
     "fild": "Sounds/PunchFail", "sound": "Sounds/HandOuch", "Fall01": "Sounds/PieceFall01",
     "Fall02": "Sounds/PieceFall02", "Fall03": "Sounds/PieceFall03", "PunchFild": "Sounds/PunchHollowClack",
     "Horder": "Sounds/ObstacleClang", "BeAmazed": "Sounds/Whoa", "Hand": "Sounds/HandSquish",
     "Cheer": "Sounds/Cheer", "Disappointment": "Sounds/Groan"}]},
  {"name": "WorkshopArea", "children": [
    {"name": "Game", "components": [{"type": "Game",
       "Punch": {"ref": "WorkshopArea/PressFrame/Carriage"}, "Hand_R": {"ref": "WorkshopArea/HandR"},
       "Hand_L": {"ref": "WorkshopArea/HandL"}, "AudioManagerGameObj": {"ref": "WorkshopArea/MachineSound"},
       "Light": {"ref": "WorkshopArea/Light"}, "Decal": "Model/TestVFX/Decal",
       "DecalParent": {"ref": "WorkshopArea/DecalParent"}, "VFX_Star": "Model/TestVFX/Star",
       "VFX_LiHua": "Model/TestVFX/LiHua", "VFX_Miss": ["Model/TestVFX/Miss0", "Model/TestVFX/Miss1"],
       "VFX_Hand": ["Model/TestVFX/Hand0", "Model/TestVFX/Hand1"],
       "new_rightblood": {"ref": "WorkshopArea/HandR/Blood"}})";
// ... the test's own components of the controller's object ...
const char* kSceneMiddle = R"(]},
    {"name": "ColliderParent"},
    {"name": "ClipParent"},
    {"name": "FallSlot", "position": [0, -0.4, -0.3]},
    {"name": "DecalParent"},
    {"name": "Light", "position": [0, 2, -1], "components": [{"type": "Light", "kind": "Point", "intensity": 1.0}]},
    {"name": "MachineSound", "components": [{"type": "AudioSource", "clip": "Sounds/MachineHumLoop",
       "loop": true, "playOnAwake": false}]},
    {"name": "PressFrame", "children": [
      {"name": "AoCaoSlot", "position": [0, -0.1, 0]},
      {"name": "SwordHitMagicRed", "active": false},
      {"name": "VFX_LuoSi_Fire_01", "active": false},
      {"name": "Carriage", "children": [
        {"name": "JamLamp", "components": [{"type": "Animator", "enabled": false}]}]}]},
    {"name": "HandR", "position": [3, 0.02, 0], "children": [
      {"name": "Blood", "active": false},
      {"name": "hand_2", "children": [
        {"name": "shou_you", "tag": "hand", "components": [
           {"type": "Animator", "controller": "Animations/Test/Flinch"},
           {"type": "BoxVolume", "size": [0.24, 0.08, 0.2], "center": [-0.04, 0.02, 0]}],
         "children": [{"name": "shou_youColor", "components": [{"type": "Animator", "controller": "Animations/Test/Flinch"}]}]}]}]},
    {"name": "HandL", "position": [-0.5, 0.02, 0.05]}]},
  {"name": "WorkshopCamera", "position": [0, 1.5, -3], "components": [
     {"type": "Camera", "enabled": false, "depth": -2}, {"type": "RTCamera", "CameraType": 4},
     {"type": "AudioListener", "enabled": false}]})";
// ... the test's own root objects ...
const char* kSceneEnd = R"(
]})";

}  // namespace

// Writes what does not depend on the test, then fills in default settings and weights through the
// same setters a test uses. Nothing is loaded yet, so a test can still replace any of the defaults
// before Start.
WorkshopTest::WorkshopTest() {
    for (const auto& table : kTables) WriteAsset(table[0], table[1]);
    // The trigger box lies above the model's origin: centred at 0.235 and 0.1 high, it spans 0.185
    // to 0.285 in the model's own space, and 0.1 to either side. Tests that time a stroke against
    // a hand or an obstacle depend on these sizes.
    WriteAsset("Model/Brush/Brush_T.json", R"({"name": "Brush_T", "components": [{"type": "Punch"},
        {"type": "BoxVolume", "isTrigger": true, "size": [0.2, 0.1, 0.2], "center": [0, 0.235, 0]}]})");
    WriteAsset("Model/AoCao/AoCao_T.json", R"({"name": "AoCao_T"})");
    WriteAsset("Model/Collider/Collider_T.json", R"({"name": "Collider_T", "tag": "Collider", "components": [
        {"type": "BoxVolume", "size": [0.18, 0.02, 0.18]}]})");
    WriteAsset("Model/Fall/Fall_T.json", R"({"name": "Fall_T", "components": [{"type": "Animator",
        "controller": "Animations/Test/Drop"}]})");
    // Centred at half its height, the box stands on the model's origin and reaches up to 0.12. The
    // two rewards below stand on theirs in the same way, up to 0.1.
    WriteAsset("Model/ZhangAiWu/ZhangAiWu.json", R"({"name": "ZhangAiWu", "tag": "Hinder", "components": [
        {"type": "BoxVolume", "size": [0.1, 0.12, 0.1], "center": [0, 0.06, 0]}]})");
    // Gift and Gem share the tag and the box and differ in MouseCube's special value, 3 here and 2
    // for the gem.
    WriteAsset("Model/Reward/Gift.json", R"({"name": "Gift", "tag": "Reward", "components": [
        {"type": "MouseCube", "special": 3}, {"type": "BoxVolume", "size": [0.26, 0.1, 0.2], "center": [0, 0.05, 0]}]})");
    WriteAsset("Model/Reward/Gem.json", R"({"name": "Gem", "tag": "Reward", "components": [
        {"type": "MouseCube", "special": 2}, {"type": "BoxVolume", "size": [0.26, 0.1, 0.2], "center": [0, 0.05, 0]}]})");
    for (const char* vfx : {"Decal", "Star", "LiHua", "Miss0", "Miss1", "Hand0", "Hand1"})
        WriteAsset(std::string("Model/TestVFX/") + vfx + ".json", std::string(R"({"name": "VFX_)") + vfx + "\"}");
    WriteAsset("Materials/BanCai/BanCai_T.mat.json", R"({"shader": "Lit", "color": "#C8A070"})");
    // The zhong trigger leads to Hit from any state, and Hit goes back to Rest by exit time alone,
    // without a condition. Both animators of the right hand, shou_you and shou_youColor, use this
    // controller.
    WriteAsset("Animations/Test/Flinch.json", R"({"kind": "AnimatorController",
        "parameters": [{"name": "zhong", "type": "Trigger"}],
        "states": [{"name": "Rest"}, {"name": "Hit"}],
        "transitions": [{"from": "Any", "to": "Hit", "conditions": [{"parameter": "zhong", "mode": "If"}]},
                        {"from": "Hit", "to": "Rest", "exitTime": 1.0}]})");
    // The empty curve path animates the object that carries the Animator, here Fall_T itself: it
    // sinks by 0.3 within half a second.
    WriteAsset("Animations/Test/Drop.json", R"({"kind": "AnimatorController", "states": [{"name": "Drop",
        "clip": {"kind": "AnimationClip", "length": 0.5, "curves": [{"path": "", "property": "position",
        "keys": [[0, [0, 0, 0]], [0.5, [0, -0.3, 0]]]}]}}]})");
    // Values are kept as the text that goes into the config table, so the f suffix is part of the
    // value.
    Setting("CubeTime", "0.1f");
    Setting("PunchStopTime", "1.5f");
    Setting("NoOperationTime", "5f");
    Setting("MinCubeCount", "3");
    Setting("MaxCubeCount", "5");
    Setting("MoveStage", "0");
    Setting("StarCount", "10,20,30");
    Setting("PackingCubeTimes", "3");
    Setting("PackingAnimTime", "0.5f");
    Setting("LevelComAddCountTime", "1f");
    Setting("LockPunchLevelTimes", "3");
    // The weights add up to 100, so each reads as a percentage; board 7 has weight 0.
    CubeWeights({{1, 30}, {2, 10}, {3, 15}, {4, 20}, {5, 15}, {6, 10}, {7, 0}});
}

WorkshopTest::~WorkshopTest() { ExNotify::Instance().UnRegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME, this); }

// An empty cubeNum is a mode of its own: the stage row then names board 1, but Start moves the
// player to level 2, past that row.
void WorkshopTest::Boards(const std::string& cubeNum, int clickMove) {
    cubeNum_ = cubeNum;
    clickMove_ = clickMove;
}

// Replaces the value of a known key where it stands and appends a new one, so each key gets one
// row in the table and a test's value takes the place of the default.
void WorkshopTest::Setting(const std::string& key, const std::string& value) {
    for (auto& s : settings_)
        if (s.first == key) {
            s.second = value;
            return;
        }
    settings_.emplace_back(key, value);
}

// Goes into the single stage row, which Start writes; a call after Start no longer reaches the
// table.
void WorkshopTest::StageGeometry(int maxHor, int maxVer, float stageDis, float verNum) {
    maxHor_ = maxHor;
    maxVer_ = maxVer;
    stageDis_ = stageDis;
    verNum_ = verNum;
}

// Replaces the whole list rather than merging: a board left out here gets no row in the cube
// table.
void WorkshopTest::CubeWeights(const std::vector<std::pair<int, int>>& idWeight) { weights_ = idWeight; }

// Writes a board whose left end stays put whatever its length, because the root moves right by
// half the length. extraRoot and plateComponents are pasted behind the last child and the last
// component, so text given there has to begin with its own comma.
void WorkshopTest::Board(int id, float length, int special, const std::string& extraRoot,
                         const std::string& plateComponents) {
    // With length 2, half is 1 and the root stands at 0.7: the plate runs from -0.3 to 1.7, Min
    // falls on 0, Max on 1.2, and the hand points on 1.65 and -0.25, each 0.05 inside its end. The
    // plate's box is 0.06 thick and centred at -0.03, which puts its top at height 0.
    float half = length / 2.0f;
    std::string doc = R"({"name": "Stage)" + std::to_string(id) + R"(", "position": [)" + F(half - 0.3f) +
                      R"(, 0, 0], "components": [{"type": "SpecialBoard", "HiderVer": {"MaxCount": 0, "MinCount": 0},
        "RewardVer": {"MaxCount": 0, "MinCount": 0}, "RewardVerA": {"MaxCount": 0, "MinCount": 0}}], "children": [
        {"name": "Min", "position": [)" + F(-half + 0.3f) + R"(, 0, 0]},
        {"name": "Max", "position": [)" + F(half - 0.5f) + R"(, 0, 0]},
        {"name": "ColliderParent"},
        {"name": "Plate", "tag": "planetag", "components": [{"type": "MouseCube", "special": )" +
                      std::to_string(special) + R"(},
            {"type": "BoxVolume", "size": [)" + F(length) + R"(, 0.06, 0.5], "center": [0, -0.03, 0]})" +
                      plateComponents + R"(],
         "children": [{"name": "RightHand", "position": [)" + F(half - 0.05f) + R"(, 0, 0]},
                      {"name": "LeftHand", "position": [)" + F(-half + 0.05f) + R"(, 0, 0]}]})" + extraRoot + "]}";
    WriteAsset("Model/Stage/Stage" + std::to_string(id) + ".json", doc);
    // Noting the id keeps Start from writing the default board over this one.
    boardsWritten_.push_back(id);
}

// Takes a complete document for boards that the plain plate cannot express; it counts as written
// just like one from Board.
void WorkshopTest::BoardModel(int id, const std::string& doc) {
    WriteAsset("Model/Stage/Stage" + std::to_string(id) + ".json", doc);
    boardsWritten_.push_back(id);
}

// Holds a single row, level 1, whose geometry comes from StageGeometry. cube_num is quoted because
// it is text, while click_move is a number.
std::string WorkshopTest::TablesStage() const {
    return R"([{"id": 1, "cube_num": ")" + (cubeNum_.empty() ? std::string("1") : cubeNum_) + R"(", "click_move": )" + std::to_string(clickMove_) +
           R"(, "star_count": "10,20,30", "unlock_default": 1, "stage_dis": )" + F(stageDis_) +
           R"(, "max_hor": )" + std::to_string(maxHor_) + R"(, "max_ver": )" + std::to_string(maxVer_) +
           R"(, "ver_num": )" + F(verNum_) + "}]";
}

// Everything is on disk before the services start and the scene loads. Call it once the test has
// made all its choices.
void WorkshopTest::Start() {
    std::string config = "[";
    int id = 1;
    // Ids count up from 1 in the order the keys were first set. Keys and values are pasted
    // unescaped, so neither may contain a double quote.
    for (const auto& [key, value] : settings_) {
        if (id > 1) config += ",";
        config += R"({"id": )" + std::to_string(id++) + R"(, "key": ")" + key + R"(", "value": ")" + value + "\"}";
    }
    WriteAsset("Config/cfg_pconfig.json", config + "]");
    WriteAsset("Config/cfg_pstage.json", TablesStage());
    std::string cubes = "[";
    // band_weight appears only for boards that have an entry in bandWeights_; the others lack the
    // field altogether instead of carrying an empty one.
    for (size_t i = 0; i < weights_.size(); ++i)
        cubes += std::string(i ? "," : "") + R"({"id": )" + std::to_string(weights_[i].first) +
                 R"(, "left_hand_move_time": 0.35, "change_cube_time": 0.6, "star_count": 8, "cube_weight": )" +
                 std::to_string(weights_[i].second) +
                 (bandWeights_.count(weights_[i].first) ? R"(, "band_weight": ")" + bandWeights_.at(weights_[i].first) + "\"" : "") +
                 "}";
    WriteAsset("Config/cfg_pcube.json", cubes + "]");
    // Fills the gaps among boards 1 to 7, the ids of the default weights, with plain plates. A
    // test that uses a higher id has to write that board itself.
    for (int board = 1; board <= 7; ++board)
        if (std::find(boardsWritten_.begin(), boardsWritten_.end(), board) == boardsWritten_.end()) Board(board);
    // The pieces are joined without separators. Both gameComponents_ and sceneObjects_ follow a
    // finished JSON object, so each, unless empty, has to start with a comma.
    WriteAsset("Scenes/workshoptest.json",
               std::string(kSceneStart) + gameComponents_ + kSceneMiddle + sceneObjects_ + kSceneEnd);
    e().platform().SetScreenSize({540, 960});
    StartServices();
    // Level 2 has no stage row: its boards are drawn (stage row 1 still gives the geometry).
    if (cubeNum_.empty()) Quillon::Core::UserManager::Instance().Owner().Level = 2;
    if (!e().scenes().LoadSceneNow("workshoptest")) throw std::runtime_error("the workshop test scene does not load");
    auto& bus = ExNotify::Instance();
    // Registered after the scene has loaded, so notifications sent during loading are not in the
    // record, while those of the first frame below are.
    for (CLIENT_NOTIFI_ID recorded : kRecorded)
        bus.RegisterNotify(recorded, NotificationEventHandler(this, "Record", [this](const NotifyArgs& a) { Record(a); }), this);
    Frames(1);
}

// Keeps the arguments as text along with the game time, in order of arrival, for the Sent queries.
void WorkshopTest::Record(const NotifyArgs& args) { sent_.push_back({args.NotifyID, args.Args.ToText(), Now()}); }

void WorkshopTest::Send(CLIENT_NOTIFI_ID id) { ExNotify::Instance().SendNotification(id); }
void WorkshopTest::Send(CLIENT_NOTIFI_ID id, int value) { ExNotify::Instance().SendNotification(id, value); }

void WorkshopTest::EnterLevel() { Send(CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME); }

void WorkshopTest::Begin() {
    Send(CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA);
    Send(CLIENT_NOTIFI_ID::WORKSHOP_START_GAME);
}

// can_move is raised before the notification goes out, so whoever handles it already finds the
// flag set. This imitates the effect of a held button without a finger, so no hold threshold has
// to pass.
void WorkshopTest::HoldGo() {
    CommonData& shared = CommonData::Instance();
    shared.can_move = true;
    Send(CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN);
    shared.is_handmousecube_move_left = true;
}

// Only sends the stop; the two flags raised by HoldGo are not lowered here.
void WorkshopTest::ReleaseGo() { Send(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP); }

// Rounds to the nearest whole frame at 60 a second: 0.35 gives 21 frames, while 0.005 gives none.
void WorkshopTest::Seconds(double s) { Frames(int(std::lround(s * 60.0))); }

// Looks the controller up on each call and throws when there is none, which also covers press and
// mover, since both go through here.
Quillon::Logic::Game& WorkshopTest::game() {
    engine::GameObject* g = Workshop("Game");
    auto* c = g ? g->GetComponent<Quillon::Logic::Game>() : nullptr;
    if (!c) throw std::runtime_error("no workshop controller");
    return *c;
}

::Punch* WorkshopTest::press() { return game().pBrush.get(); }
// Read from the controller each time, so ask again after a change of level or board instead of
// keeping the pointer.
MouseCube* WorkshopTest::mover() { return game().pMouseCube.get(); }

// The path is relative to WorkshopArea, so it is "HandR" here where the scene's own references say
// "WorkshopArea/HandR". Gives null when the root or the path is not found; objects under other
// roots are out of reach.
engine::GameObject* WorkshopTest::Workshop(const std::string& path) {
    for (engine::GameObject* root : e().scenes().activeScene().roots())
        if (root->name() == "WorkshopArea") {
            engine::Transform* t = root->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
    return nullptr;
}

int WorkshopTest::Sent(CLIENT_NOTIFI_ID id) const {
    int n = 0;
    for (const auto& s : sent_) n += s.id == id;
    return n;
}

std::vector<std::string> WorkshopTest::SentArgs(CLIENT_NOTIFI_ID id) const {
    std::vector<std::string> out;
    for (const auto& s : sent_)
        if (s.id == id) out.push_back(s.arg);
    return out;
}

// Filters the same list in the same order as SentArgs, so for one id the entries of both match
// index by index.
std::vector<double> WorkshopTest::SentTimes(CLIENT_NOTIFI_ID id) const {
    std::vector<double> out;
    for (const auto& s : sent_)
        if (s.id == id) out.push_back(s.time);
    return out;
}

// Empties the notification record alone; the sounds counted by Played come from the audio system
// and stay.
void WorkshopTest::ClearSent() { sent_.clear(); }

// Counts within the audio system's list of recent one-shots, so looping sources such as the
// machine hum are not looked at. Shots without a clip are skipped.
int WorkshopTest::Played(const std::string& clipFile) const {
    int n = 0;
    for (const auto& shot : engine_->audio().recentOneShots())
        if (shot.clip && shot.clip->name() == clipFile) ++n;
    return n;
}

double WorkshopTest::Now() { return e().time().time(); }

}  // namespace testing_support
