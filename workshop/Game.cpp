/*
 * Runs a workshop level from entry to its last board, driven by notifications and a per-frame
 * update. EnterLevel settles the boards, builds the press head and groove, and calls EnterGame to
 * set up the first board; RefreshPunch calls it again for the later ones, and EndLevel announces
 * the end that GameOver cleans up after. BoardSlide moves the board under the press and notices
 * when it has passed. Delayed calls tied to a board carry its serial and lapse once another board
 * is up, while the block bits decide whether the board may move and clicks count.
 */
#include "workshop/Game.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/Util.h"
#include "data/CubeDraw.h"
#include "data/SaveExcelManager.h"
#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/render/Light.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "press/Punch.h"
#include "ui/AudioManager.h"
#include "ui/BundleManager.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"
#include "workshop/DelayDestroy.h"
#include "workshop/MouseCube.h"

namespace Quillon::Logic {

using Core::Const;
using Core::RTCameraType;

namespace {

constexpr float kLevelLight = 1.28f;
constexpr float kMarkerHeight = 0.009f;
constexpr float kDecalHeight = 0.15f;
// World x at which MoveCube puts a new board before it slides to its working place.
constexpr float kEntranceX = 2.0f;
constexpr float kHandsBackAfterMove = 0.15f;  // a turn's shift, half turn and row step are over

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) items.push_back(item);
    // Each item counts as one board, so the empty field after a final comma, which getline leaves
    // out, is added here: "4,9," makes three items.
    if (!text.empty() && text.back() == ',') items.emplace_back();
    return items;
}

// A null result goes back to the caller, and the answers differ: the press head, groove and board
// throw, a falling item is skipped, and the marker model is tested when a stroke lands.
std::shared_ptr<engine::Template> LoadModel(const std::string& folder, const std::string& name) {
    return Core::BundleManager::Instance().LoadAssetBundle<engine::Template>(folder + "/" + name);
}

// For scene references a level cannot do without: an unset one ends in an error with the field's
// name instead of a null dereference.
engine::GameObject& Required(const engine::Ref<engine::GameObject>& field, const char* name) {
    if (!field) throw std::runtime_error(std::string("the workshop controller's \"") + name + "\" is not set");
    return *field;
}

// The mover must exist, which the callers check first. A board model lacking the anchor is
// reported by its path.
engine::Transform* Anchor(MouseCube& mover, const char* name) {
    engine::Transform* t = mover.transform().Find(name);
    if (!t) throw std::runtime_error("the board \"" + mover.gameObject().Path() + "\" has no anchor \"" + name + "\"");
    return t;
}

}  // namespace

// --- Set-up --------------------------------------------------------------------------------------

void Game::VisitFields(engine::FieldVisitor& f) {
    f.Object("Punch", Punch);
    f.Object("Hand_R", Hand_R);
    f.Object("Hand_L", Hand_L);
    f.Object("AudioManagerGameObj", AudioManagerGameObj);
    f.Object("Light", Light);
    f.Asset("Decal", Decal);
    f.Object("DecalParent", DecalParent);
    f.Asset("VFX_Star", VFX_Star);
    f.Asset("VFX_LiHua", VFX_LiHua);
    f.List("VFX_Miss", VFX_Miss);
    f.List("VFX_Hand", VFX_Hand);
    f.Object("new_rightblood", new_rightblood);
    f.Int("RewIndex", RewIndex);
}

void Game::OnCreate() {
    // The hands' resting height, depth and turn are where the scene put them.
    auto take = [](const engine::Ref<engine::GameObject>& hand, Rest& rest) {
        // An unset hand keeps rest.known false, and PlaceHand then leaves height, depth and turn
        // as they are.
        if (!hand) return;
        glm::vec3 p = hand->transform().position();
        rest = Rest{true, p.y, p.z, hand->transform().rotation()};
    };
    take(Hand_R, mRestR);
    take(Hand_L, mRestL);
}

// The ids here and in OnDisable must stay the same set: one added here alone would remain
// registered after the controller is disabled.
void Game::OnEnable() {
    auto& bus = ExNotify::Instance();
    for (CLIENT_NOTIFI_ID id :
         {CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME, CLIENT_NOTIFI_ID::WORKSHOP_START_GAME, CLIENT_NOTIFI_ID::WORKSHOP_CLOSE,
          CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA, CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER,
          CLIENT_NOTIFI_ID::WORKSHOP_HORIZONTAL_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_VERTICAL_M0VE,
          CLIENT_NOTIFI_ID::WORKSHOP_TURN_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_LEFT_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_RIGHT_M0VE,
          CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_DOWN_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN,
          CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH,
          CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN, CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP,
          CLIENT_NOTIFI_ID::WORKSHOP_GAME_MOVEHAND, CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD, CLIENT_NOTIFI_ID::CAMERA_OPENED,
          CLIENT_NOTIFI_ID::WORKSHOP_MOVECUBE, CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM,
          CLIENT_NOTIFI_ID::WORKSHOP_LIHUA_VFX, CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER})
        bus.RegisterNotify(id, this, &Game::HandleNotification);
}

void Game::OnDisable() {
    auto& bus = ExNotify::Instance();
    for (CLIENT_NOTIFI_ID id :
         {CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME, CLIENT_NOTIFI_ID::WORKSHOP_START_GAME, CLIENT_NOTIFI_ID::WORKSHOP_CLOSE,
          CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA, CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER,
          CLIENT_NOTIFI_ID::WORKSHOP_HORIZONTAL_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_VERTICAL_M0VE,
          CLIENT_NOTIFI_ID::WORKSHOP_TURN_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_LEFT_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_RIGHT_M0VE,
          CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_DOWN_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN,
          CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE, CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH,
          CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN, CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP,
          CLIENT_NOTIFI_ID::WORKSHOP_GAME_MOVEHAND, CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD, CLIENT_NOTIFI_ID::CAMERA_OPENED,
          CLIENT_NOTIFI_ID::WORKSHOP_MOVECUBE, CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM,
          CLIENT_NOTIFI_ID::WORKSHOP_LIHUA_VFX, CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER})
        bus.UnRegisterNotify(id, this);
}

void Game::OnStart() { eGameState = EGameState::None; }

const PPunch& Game::UsedPunch() const {
    // Looked up at each call, so a changed usedPunchId affects the board speed and hand distance
    // at once, while the press head and groove stay those built at level entry.
    int id = Core::UserManager::Instance().Owner().usedPunchId;
    const PPunch* row = Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the workshop: there is no press row " + std::to_string(id));
    return *row;
}

// Null is a normal answer here: the level has no row of its own, and the callers fall back to the
// bands or the general settings.
const PStage* Game::LevelRow() const {
    return Core::TableManager::Instance().GetPStageByKey(Core::UserManager::Instance().Owner().Level);
}

bool Game::ClickToMove() const {
    if (const PStage* row = LevelRow()) return row->click_move == 1;
    return Core::Util::GetPConfigByKey(Const::KEY_MOVE_STAGE) == "1";
}

engine::GameObject& Game::WorkshopRoot() const {
    engine::GameObject* root = gameObject().ParentObject();
    if (!root) throw std::runtime_error("the workshop controller has no workshop root above it");
    return *root;
}

void Game::SetMouseDrag(bool stop) {
    if (pMouseCube) pMouseCube->SetIsStop(stop);
}

// --- Notifications -------------------------------------------------------------------------------

void Game::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME: EnterLevel(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_START_GAME:
            eGameState = EGameState::Run;
            // Releases the board that EnterGame left stopped.
            if (pMouseCube) pMouseCube->SetIsStop(false);
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_CLOSE:
            isOpenCheck = false;  // leaving: no hint over whatever comes next
            if (pBrush) pBrush->Over();
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA: WakeUpButton(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER: GameOver(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_HORIZONTAL_M0VE: {
            const PStage* stage = StageProxy::Instance().GetStageData();
            if (!stage) throw std::runtime_error("the workshop: there is no stage row " + std::to_string(StageProxy::Instance().Stage()));
            // The shift is the row's stage_dis with its sign turned: 0.3 becomes -0.3, over 0.1 s,
            // with no object handed along.
            HorizontalMove(-stage->stage_dis, 0.1f, nullptr);
            break;
        }
        case CLIENT_NOTIFI_ID::WORKSHOP_VERTICAL_M0VE: VerticalMove(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_TURN_M0VE: TurnMove(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_LEFT_M0VE: HandMove(1, args); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_RIGHT_M0VE: HandMove(2, args); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE: HandMove(3, args); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_DOWN_M0VE: HandMove(4, args); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN: SleepHand(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH: RefreshPunch(args); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN:
            if (pBrush) {
                pBrush->is_run_brush = true;
                pBrush->Run();
            }
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP:
            if (pBrush) pBrush->Stop();
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD: ToNewBlood(); break;
        case CLIENT_NOTIFI_ID::CAMERA_OPENED:
            // Another camera opening switches the workshop's camera off; the workshop's own
            // opening must not, or it would turn itself off.
            if (args.Args.AsCameraType() != RTCameraType::Workshop) Core::RTCamera::TurnOff(RTCameraType::Workshop);
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_MOVECUBE:
            // InstanceCube has already advanced the number, so 1 means the first board is on the
            // table and 2 the second.
            if (currentCubeNum != 1) MoveCube();  // the level's first board is not brought in
            // The board's first appearance, for whoever explains a new kind of board.
            if (!mOver && !cubeId.empty() && cubeId.find_first_not_of("0123456789") == std::string::npos)
                ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_BOARD_SET_UP, std::stoi(cubeId));
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM: ToHinderAnim(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_LIHUA_VFX:
            BeiZheng(VFX_LiHua, 1.0f);
            BeiZheng(VFX_Star, 1.0f);
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER: {
            // Zero picks a miss effect and any other number a hand effect; SmilingFace sends 1.
            // Text that is no number makes stoi throw.
            int b = std::stoi(args.Args.ToText());
            const auto& list = b != 0 ? VFX_Hand : VFX_Miss;
            if (list.empty())
                throw std::runtime_error(std::string("the workshop controller has no ") + (b != 0 ? "hand" : "miss") + " effects");
            // The upper bound is excluded, so a list of three gives index 0, 1 or 2. The engine's
            // stream is used, which leaves the level's own board stream undisturbed.
            BeiZheng(list[size_t(engine().random().Range(0, int(list.size())))], 0.8f);
            break;
        }
        default: break;  // WORKSHOP_DOTCAN_M0VE, WORKSHOP_GAME_MOVEHAND: registered, no action
    }
}

// --- Level entry and boards ----------------------------------------------------------------------

void Game::EnterLevel() {
    // Entering again by another road: the earlier level's press head, groove and boards go first.
    if (mLevelEntered) {
        std::vector<engine::GameObject*> copies;
        ForEachClone(copies);
        for (engine::GameObject* copy : copies) engine().Destroy(copy);
        if (Hand_L) Hand_L->transform().SetParent(&WorkshopRoot().transform());
        if (Hand_R) Hand_R->transform().SetParent(&WorkshopRoot().transform());
        pMouseCube = nullptr;
        goOriginPanel = nullptr;
    }
    mLevelEntered = true;
    mOver = false;
    // The level end switches the mouse drag off; every level switches it on again.
    for (engine::Behaviour* drag : DragControls()) drag->SetEnabled(true);
    // Delayed calls still pending from an earlier level carry the old serial and do nothing from
    // here on.
    NewBoardSerial();
    mBlocks = 0;
    mBoardTally = {};
    is_RightHandAnim = is_LeftHandAnim = false;
    isOpenCheck = false;

    Core::SaveExcelManager::Instance().CubeNum = "";
    rewCube = false;
    // One value from the engine's stream seeds the level's stream, so later draws for effects
    // cannot change which boards come.
    mLevelRandom.Seed(engine().random().Next());
    // The count must be known before the draw, which loops up to it and treats the last board
    // specially.
    CubeCount();
    DrawBoards();
    // The press head has to exist before EnterGame, which takes the press behaviour from it.
    ChangePunch();
    ChangeAoCao();
    is_mouse_move = true;
    CommonData::Instance().is_handmousecube_move_left = false;
    // Needed above all for a listed level: DrawBoards returns early there without resetting the
    // counter, and InstanceCube uses it as the index of the first board.
    currentCubeNum = 0;
    EnterGame();
    // The hands are attached to the board's mover, so they can be placed only once EnterGame has
    // made the board.
    SetHandPosR();
    SetHandPosL();
    if (auto* light = Light ? Light->GetComponent<engine::Light>() : nullptr) light->intensity = kLevelLight;
}

void Game::CubeCount() {
    mListedBoards.clear();
    if (const PStage* row = LevelRow()) {
        // Repeated ids stay separate boards: "12,7,7" makes a level of three.
        mListedBoards = SplitCommas(row->cube_num);
        cubeCount = int(mListedBoards.size());
        mListed = true;
        return;
    }
    mListed = false;
    mBand.reset();
    const std::vector<Core::CubeBand> bands = Core::LoadedCubeBands();
    if (const Core::CubeBand* band = Core::FindCubeBand(bands, Core::UserManager::Instance().Owner().Level)) {
        // Copied, because the band found lies in a local vector that is gone when this method
        // returns, while DrawBoards still needs its weights.
        mBand = *band;
        cubeCount = mLevelRandom.Range(band->leastBoards, band->mostBoards + 1);  // both included
        return;
    }
    // With settings 3 and 6 the level gets 3, 4 or 5 boards. A setting that is no number makes
    // stoi throw.
    int min = std::stoi(Core::Util::GetPConfigByKey(Const::KEY_MIN_CUBE_COUNT));
    int max = std::stoi(Core::Util::GetPConfigByKey(Const::KEY_MAX_CUBE_COUNT));
    cubeCount = mLevelRandom.Range(min, max);  // the maximum itself is never drawn
}

void Game::ChangePunch() {
    const PPunch& row = UsedPunch();
    auto model = LoadModel(Const::PREFAB_BRUSH_PATH, row.model_punch);
    if (!model) throw std::runtime_error(std::string("the workshop: there is no press head ") + Const::PREFAB_BRUSH_PATH + "/" + row.model_punch);
    goBrush = &engine::Instantiate(*model, &Required(Punch, "Punch").transform());
}

void Game::ChangeAoCao() {
    const PPunch& row = UsedPunch();
    auto model = LoadModel(Const::PREFAB_AOCAO_PATH, row.model_groove);
    if (!model) throw std::runtime_error(std::string("the workshop: there is no groove ") + Const::PREFAB_AOCAO_PATH + "/" + row.model_groove);
    // The slot is sought on the parent of Punch, so the groove is a sibling branch and does not
    // hang on the object that carries the press head.
    engine::Transform* frame = Required(Punch, "Punch").transform().parent();
    engine::Transform* slot = frame ? frame->Find("AoCaoSlot") : nullptr;
    if (!slot) throw std::runtime_error("the workshop: the press frame has no \"AoCaoSlot\"");
    goAoCao = &engine::Instantiate(*model, slot);
}

// Runs once for each board, the first from EnterLevel and later ones from RefreshPunch. It joins
// the press to the new board, gives that board its own parents for markers and clips, and leaves
// it stopped until WORKSHOP_START_GAME.
void Game::EnterGame() {
    CommonData& shared = CommonData::Instance();
    // On a click-to-move level each board starts standing still, since BoardSlide does nothing
    // while this flag is off.
    if (ClickToMove()) shared.is_handmousecube_move_left = false;
    engine::Transform* animated = Required(Hand_R, "Hand_R").transform().Find("hand_2/shou_you");
    if (!animated) throw std::runtime_error("the right hand has no \"hand_2/shou_you\"");
    hand_ani = animated->gameObject().GetComponent<engine::Animator>();
    pBrush = goBrush ? goBrush->GetComponent<::Punch>() : nullptr;
    if (!pBrush) throw std::runtime_error("the press head carries no press behaviour");
    pBrush->SetAgent([this] { CreateNewCollider(); }, [this] { CreateNewClip(); }, [this] { CreateNewDecal(); });
    // Sets goOriginPanel to the new board, which the lines below read; until then it still refers
    // to the previous one.
    InstanceCube();
    pMouseCube = goOriginPanel->GetComponentInChildren<MouseCube>();
    if (!pMouseCube) throw std::runtime_error("the board \"" + goOriginPanel->name() + "\" carries no board mover");
    pBrush->pMouseCube = pMouseCube;
    // Taken before MoveCube shifts the board to the entrance, because this is the place it slides
    // back to.
    start_pos = goOriginPanel->transform().position();
    engine::Transform& root = WorkshopRoot().transform();
    engine::Transform* colliderParent = root.Find("ColliderParent");
    engine::Transform* clipParent = root.Find("ClipParent");
    if (!colliderParent || !clipParent) throw std::runtime_error("the workshop root has no \"ColliderParent\" or \"ClipParent\"");
    // The copies hang under the board's mover, so the markers put into them travel with the board
    // and disappear with it.
    tfColliderParent = &engine::Instantiate(colliderParent->gameObject(), &pMouseCube->transform());
    engine::Instantiate(clipParent->gameObject(), &pMouseCube->transform());
    tfColliderParent->transform().SetPosition(pMouseCube->transform().position());
    // The copy may bring children along, and the board must start without markers. The loop runs
    // over a copied list, so destroying children cannot disturb it.
    for (engine::Transform* child : std::vector<engine::Transform*>(tfColliderParent->transform().children()))
        engine().Destroy(&child->gameObject());
    shared.nextpos = pMouseCube->transform().position();
    pMouseCube->SetIsStop(true);
    const PPunch& row = UsedPunch();
    preCollider = LoadModel(Const::PREFAB_COLLIDER_PATH, row.model_clip);
}

void Game::DrawBoards() {
    mDrawnBoards.clear();
    if (mListed) return;
    // Drawn in play order, as each board's set-up would draw it, but all at the level's entry:
    // the level's boards are fixed before it starts, so its thresholds are known from the start.
    for (currentCubeNum = 0; currentCubeNum < cubeCount; ++currentCubeNum) {
        // The loop counts in the member itself because this call compares it with cubeCount to
        // find the last board.
        int id = GetRandomWeightedIndex();
        const PCube* row = Core::TableManager::Instance().GetPCubeByKey(id);
        if (!row) throw std::runtime_error("the workshop drew board " + std::to_string(id) + ", which Config/cfg_pcube does not have");
        mDrawnBoards.push_back(std::to_string(row->id));
        Core::SaveExcelManager::Instance().AddCubeNum(mDrawnBoards.back());
    }
    // Back to the first board, since InstanceCube takes its index from here.
    currentCubeNum = 0;
}

void Game::InstanceCube() {
    // at() throws when asked for a board beyond the list, for instance on a level whose list is
    // empty.
    cubeId = mListed ? mListedBoards.at(size_t(currentCubeNum)) : mDrawnBoards.at(size_t(currentCubeNum));
    auto model = LoadModel(Const::PREFAB_STAGE_PATH, "Stage" + cubeId);
    if (!model) throw std::runtime_error(std::string("the workshop: there is no board ") + Const::PREFAB_STAGE_PATH + "/Stage" + cubeId);
    goOriginPanel = &engine::Instantiate(*model, &WorkshopRoot().transform());
    // Advanced after the id is read, so from here on it is the number of the board on the table
    // counted from 1: on a level of four it ends at 4, equal to cubeCount.
    ++currentCubeNum;
    if (pBrush) pBrush->PlayedCheer = false;
}

int Game::GetRandomWeightedIndex() {
    const auto* rows = Core::TableManager::Instance().GetPCubeData();
    if (!rows) throw std::runtime_error("the workshop: Config/cfg_pcube is not loaded");
    // During the draw the counter still starts from 0: of four boards, the one at 3 is the last.
    const bool last = cubeCount == currentCubeNum + 1;
    if (mBand) return Core::DrawCubeKind(*rows, mBand->weights, mLevelRandom, last, rewCube);
    return Core::DrawCubeKind(*rows, mLevelRandom, last, rewCube);
}

void Game::OnFrame(float dt) {
    // Comes first because it may change boards, which raises is_RightHandAnim; the right hand's
    // slide then starts in the same frame.
    BoardSlide(dt);
    NoOperation();
    RightHandSlide(dt);
    LeftHandSlide(dt);
}

bool Game::BoardHasPassed() const {
    // The rightmost anchor: a turn takes "RightHand" to the other end of the plate.
    float right = Anchor(*pMouseCube, "RightHand")->position().x;
    float left = Anchor(*pMouseCube, "LeftHand")->position().x;
    // Passed means that even the rightmost end has reached world x 0. Anchors at 0.3 and -0.5 are
    // still under way; at -0.01 and -0.8 the board is through. Needs a valid pMouseCube.
    return std::max(right, left) <= 0.0f;
}

void Game::BoardSlide(float dt) {
    if (mOver || !mLevelEntered) return;
    // is_mouse_move is off during an entrance or while the hand bleeds, so in those times the
    // board neither slides nor is tested for having passed.
    if (!CommonData::Instance().is_handmousecube_move_left || !is_mouse_move || !pMouseCube || !Hand_R) return;
    if (BoardHasPassed()) {
        if (pBrush) pBrush->Stop();
        if (currentCubeNum < cubeCount) {
            // Called directly with the payload 1, the value RefreshPunch requires before it
            // changes boards.
            RefreshPunch(NotifyArgs(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, 1));
            // The idle clock starts afresh with the new board, and the hint is armed for it.
            lasterTime = engine().time().time();
            isOpenCheck = true;
        } else {
            EndLevel();
        }
    }
    if (goOriginPanel) {
        engine::Transform& board = goOriginPanel->transform();
        // The step is frame time times the press row's speed: at 0.5 a frame of 0.02 s moves the
        // board 0.01 units.
        board.Translate(-board.right() * dt * UsedPunch().cube_move_speed, engine::Space::Self);
    }
}

// Must run while currentCubeNum and cubeId still belong to the finished board. Clearing the tally
// here makes the next board count from zero.
void Game::LogBoardDone() {
    engine::log::Info(engine::Format("board {0} of {1} (Stage{2}) has passed the press: {3} strokes landed, {4} on the hand, {5} on a nail",
                                     currentCubeNum, cubeCount, cubeId, mBoardTally.landed, mBoardTally.hand, mBoardTally.nail));
    mBoardTally = {};
}

void Game::EndLevel() {
    LogBoardDone();
    is_mouse_move = false;
    // Set before the notification goes out, so that its listeners find the level over and neither
    // BoardSlide nor RefreshPunch can end it again.
    mOver = true;
    engine::log::Info("WORKSHOP_GAME_OVER: the level's " + std::to_string(cubeCount) + " boards are done");
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER);
}

void Game::RefreshPunch(const NotifyArgs& args) {
    CommonData& shared = CommonData::Instance();
    // Cleared for any payload; what follows needs the text "1" and a level in progress.
    shared.can_move = false;
    if (args.Args.IsEmpty() || args.Args.ToText() != "1") return;
    if (mOver || !mLevelEntered || !pMouseCube) return;
    if (currentCubeNum >= cubeCount) {  // the last board: the level is over, as when it passes
        if (pBrush) pBrush->Stop();
        EndLevel();
        return;
    }
    LogBoardDone();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->BoardChange);
    // The serial must change before the delayed calls below are requested, since they capture the
    // current one and would otherwise lapse.
    NewBoardSerial();
    // Holds both the board and clicks until SetHandPos lifts it, once the left hand has reached
    // the new board.
    Block(kBlockEntrance);
    shared.stage_7_count = 0;
    is_RightHandAnim = true;
    // Taken off the old board before that one is sent away, so the hand does not leave with it;
    // RightHandSlide moves it meanwhile.
    Required(Hand_R, "Hand_R").transform().SetParent(&WorkshopRoot().transform());
    InvokeForBoard("RemoveHand", 0.05f, &Game::RemoveHand);
    engine::GameObject* old = goOriginPanel.get();
    float x = old ? old->transform().position().x : 0.0f;
    // The shift is ten times the old board's x, so it points to the side where the board already
    // lies: at -0.3 it is -3.0, over 0.2 s.
    pMouseCube->HorizontalMove(x * 10.0f, 0.2f, old);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_END_M0VE);
    // Comes last because it replaces pMouseCube and goOriginPanel, which the lines above still
    // need for the old board.
    EnterGame();
}

void Game::MoveCube() {
    if (!goOriginPanel) return;
    engine::Transform& board = goOriginPanel->transform();
    glm::vec3 p = board.position();
    // Only x changes; the board keeps its own height and depth here and as the target of the
    // slide.
    board.SetPosition({kEntranceX, p.y, p.z});
    const PCube* row = Core::TableManager::Instance().GetPCubeByKey(std::stoi(cubeId));
    if (!row) throw std::runtime_error("the workshop: Config/cfg_pcube has no board " + cubeId);
    // Timeline with change_cube_time 0.5 and left_hand_move_time 0.3: the right hand takes hold at
    // 0.1 s, the board arrives at 0.5 s and the left hand sets out, and at 0.8 s it arrives and
    // the entrance block is lifted.
    float d = row->change_cube_time;
    InvokeForBoard("LeftHandAnime", d, &Game::LeftHandAnime);
    engine().tweens().MoveWorld(board, {start_pos.x, p.y, p.z}, d);
    InvokeForBoard("SetHandPosR", 0.1f, &Game::SetHandPosR);
}

void Game::HorizontalMove(float dis, float time, engine::GameObject* hand) {
    // Without a board of the controller's own the move goes to the object tagged as the plate; if
    // there is none, or it has no mover, the request is dropped.
    if (!pMouseCube) pMouseCube = PlateMover();
    if (pMouseCube) pMouseCube->HorizontalMove(dis, time, hand);
}

void Game::VerticalMove() {
    if (!pMouseCube) pMouseCube = PlateMover();
    if (pMouseCube) pMouseCube->TurnMoveVerizontal();
}

void Game::TurnMove() {
    if (!pMouseCube) pMouseCube = PlateMover();
    if (pMouseCube) pMouseCube->TurnMoveRotation();
}

MouseCube* Game::PlateMover() const {
    engine::GameObject* plate = engine::GameObject::FindWithTag(Const::plane_tag);
    return plate ? plate->GetComponent<MouseCube>() : nullptr;
}

void Game::GameOver() {
    engine::Transform& root = WorkshopRoot().transform();
    // The hands hang on the board's mover during play, so they move to the root before the board's
    // copy is destroyed.
    if (Hand_L) Hand_L->transform().SetParent(&root);
    if (Hand_R) Hand_R->transform().SetParent(&root);
    for (engine::Behaviour* drag : DragControls()) drag->SetEnabled(false);
    std::vector<engine::GameObject*> copies;
    ForEachClone(copies);
    // The copies remain for another 0.1 s, while their destruction is already settled.
    for (engine::GameObject* copy : copies) engine().Destroy(copy, 0.1f);
    if (pBrush) pBrush->Over();
    eGameState = EGameState::None;
    // Set here as well, because the notification can arrive without EndLevel having run.
    mOver = true;
    isOpenCheck = false;
    // Ends the delayed hand and board calls still waiting, which would otherwise act on objects
    // about to go.
    NewBoardSerial();
}

// Gathers the active objects under the workshop root whose names contain "Clone", parents before
// their children. An inactive object is passed over together with what hangs below it. Markers get
// a new name, but go with the board they hang on.
void Game::ForEachClone(std::vector<engine::GameObject*>& out) const {
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        for (engine::Transform* child : t.children()) {
            engine::GameObject& g = child->gameObject();
            if (!g.activeInHierarchy()) continue;
            if (g.name().find("Clone") != std::string::npos) out.push_back(&g);
            walk(*child);
        }
    };
    walk(WorkshopRoot().transform());
}

std::vector<engine::Behaviour*> Game::DragControls() const {
    std::vector<engine::Behaviour*> out;
    // The type is recognised by its name, so a renamed "MouseDrag" would no longer be switched on
    // and off with the level.
    for (const auto& c : gameObject().components())
        if (engine::Behaviour* b = c->asBehaviour(); b && c->TypeName() == "MouseDrag") out.push_back(b);
    return out;
}

// --- Blocking and board serials ------------------------------------------------------------------

void Game::NewBoardSerial() {
    // The delayed calls that would have lifted the blood and obstacle blocks lapse with the old
    // serial, so the blocks must be removed here or they would stay for good.
    ++mBoardSerial;
    // A hand that bled or an obstacle that stopped the press on the earlier board is over with it.
    Unblock(kBlockBlood | kBlockObstacle);
}

void Game::Block(unsigned reason) {
    // One bit for each reason, so overlapping blocks stay independent: when blood and a nail
    // overlap, lifting one leaves the other in force. The same reason set twice is one bit, and a
    // single Unblock clears it.
    mBlocks |= reason;
    ApplyBlocks();
}

void Game::Unblock(unsigned reason) {
    mBlocks &= ~reason;
    ApplyBlocks();
}

void Game::ApplyBlocks() {
    // An obstacle blocks clicks but lets the board slide on, while an entrance or a bleeding hand
    // stops both.
    is_mouse_move = (mBlocks & (kBlockEntrance | kBlockBlood)) == 0;
    CommonData::Instance().is_click = mBlocks == 0;
}

void Game::InvokeForBoard(const char* name, float delay, void (Game::*op)()) {
    // The serial is captured at the request and compared when the call falls due: one requested
    // under 4 does nothing once RefreshPunch has made it 5.
    uint64_t serial = mBoardSerial;
    Invoke(name, delay, [this, serial, op] {
        if (serial == mBoardSerial) (this->*op)();
    });
}

// --- Press callbacks -----------------------------------------------------------------------------

void Game::CreateNewCollider() {
    if (!preCollider || !goBrush || !tfColliderParent) return;
    engine::GameObject& marker = engine::Instantiate(*preCollider);
    // EnterLevel does not reset this count, so marker names keep distinct numbers from one board
    // and level to the next.
    ++ColliderCount;
    ++mBoardTally.landed;
    marker.SetName(std::string(Const::newCollider_Name) + std::to_string(ColliderCount));
    marker.transform().SetParent(&tfColliderParent->transform(), true);
    glm::vec3 head = goBrush->transform().position();
    // The world position is set after the marker has its parent, so the result does not depend on
    // where the board stands: under the head in x and z, at a fixed height.
    marker.transform().SetPosition({head.x, kMarkerHeight, head.z});
    marker.transform().SetRotation(goBrush->transform().rotation());
    SmilingFace();
}

void Game::CreateNewClip() {
    const PPunch& row = UsedPunch();
    auto model = LoadModel(Const::PREFAB_FALL_PATH, row.model_item);
    if (!model) return;  // the asset loader has said so
    engine::Transform* slot = WorkshopRoot().transform().Find("FallSlot");
    if (!slot) throw std::runtime_error("the workshop root has no \"FallSlot\"");
    goFall = &engine::Instantiate(*model, slot);
    // Stays 0 when the item has no animator or clip, and the fall sound then follows without a
    // wait.
    float length = 0.0f;
    if (auto* animator = goFall->GetComponentInChildren<engine::Animator>()) {
        auto clips = animator->clips();
        if (!clips.empty() && clips.front()) length = clips.front()->length;
    }
    // Not tied to the board, so an item that is already falling still gets its sound after a board
    // change.
    Invoke("PlayFallSound", length, [this] { PlayFallSound(); });
}

void Game::PlayFallSound() {
    if (pBrush) pBrush->Fall();  // the press head may be gone with its level
}

void Game::CreateNewDecal() {
    if (!Decal || !goBrush) return;
    engine::GameObject& decal = engine::Instantiate(*Decal);
    // The parent is optional; without it the decal remains where Instantiate put it in the
    // hierarchy and is still placed under the head.
    if (DecalParent) decal.transform().SetParent(&DecalParent->transform(), true);
    glm::vec3 head = goBrush->transform().position();
    decal.transform().SetPosition({head.x, kDecalHeight, head.z});
    decal.transform().SetRotation(goBrush->transform().rotation());
}

// --- Hands -----------------------------------------------------------------------------------------

void Game::PlaceHand(engine::GameObject& hand, const Rest& rest, float x) {
    glm::vec3 p = hand.transform().position();
    if (rest.known) {
        hand.transform().SetPosition({x, rest.y, rest.z});
        hand.transform().SetRotation(rest.rotation);
    } else {
        hand.transform().SetPosition({x, p.y, p.z});
    }
}

float Game::AnchorX(bool rightmost) const {
    float right = Anchor(*pMouseCube, "RightHand")->position().x;
    float left = Anchor(*pMouseCube, "LeftHand")->position().x;
    // After a turn the anchor names no longer match the sides: with "RightHand" at -0.3 and
    // "LeftHand" at 0.5, the right hand goes to 0.5 and the left to -0.3.
    return rightmost ? std::max(right, left) : std::min(right, left);
}

void Game::SetHandPosR() {
    // Ends the slide before the null check, so RightHandSlide stops even when there is no board to
    // hold.
    is_RightHandAnim = false;
    if (!pMouseCube) return;
    engine::GameObject& hand = Required(Hand_R, "Hand_R");
    hand.transform().SetParent(&pMouseCube->transform(), true);
    PlaceHand(hand, mRestR, AnchorX(true));
}

void Game::SetHandPosL() {
    if (!pMouseCube) return;
    engine::GameObject& hand = Required(Hand_L, "Hand_L");
    hand.transform().SetParent(&pMouseCube->transform(), true);
    PlaceHand(hand, mRestL, AnchorX(false));
}

void Game::RemoveHand() {
    engine::GameObject& hand = Required(Hand_L, "Hand_L");
    hand.transform().SetParent(&WorkshopRoot().transform(), true);
    // Starts left of the press, from where LeftHandSlide brings it in until LeftHandAnime takes
    // over.
    PlaceHand(hand, mRestL, -0.5f);
    is_LeftHandAnim = true;
}

void Game::RightHandSlide(float dt) {
    if (!is_RightHandAnim || !Hand_R || !goOriginPanel) return;
    engine::Transform& hand = Hand_R->transform();
    // Both are children of the workshop root during the slide, so their local x can be compared.
    // The hand moves at 2 units per second for as long as it is not to the right of the board.
    if (goOriginPanel->transform().localPosition().x >= hand.localPosition().x)
        hand.Translate(hand.right() * dt * 2.0f, engine::Space::Self);
}

void Game::LeftHandSlide(float dt) {
    if (!is_LeftHandAnim || !Hand_L) return;
    engine::Transform& hand = Hand_L->transform();
    if (hand.position().x >= -0.173f) is_LeftHandAnim = false;  // it still moves in this frame
    // Six times the board's speed: a cube_move_speed of 0.5 gives 3 units per second.
    hand.Translate(hand.right() * dt * UsedPunch().cube_move_speed * 6.0f, engine::Space::Self);
}

void Game::LeftHandAnime() {
    if (!pMouseCube) return;
    engine::GameObject& hand = Required(Hand_L, "Hand_L");
    // The free slide has to end here, or it would keep pushing the hand while the tween moves it.
    is_LeftHandAnim = false;
    hand.transform().SetParent(&pMouseCube->transform(), true);
    const PCube* row = Core::TableManager::Instance().GetPCubeByKey(std::stoi(cubeId));
    if (!row) throw std::runtime_error("the workshop: Config/cfg_pcube has no board " + cubeId);
    float t = row->left_hand_move_time;
    glm::vec3 p = hand.transform().position();
    // Aims at the leftmost anchor at resting height and depth, with the hand's present values
    // where no rest was recorded.
    glm::vec3 to{AnchorX(false), mRestL.known ? mRestL.y : p.y, mRestL.known ? mRestL.z : p.z};
    if (mRestL.known) hand.transform().SetRotation(mRestL.rotation);
    engine().tweens().MoveWorld(hand.transform(), to, t);
    InvokeForBoard("SetHandPos", t, &Game::SetHandPos);
}

void Game::SetHandPos() { Unblock(kBlockEntrance);}

void Game::HandMove(int type, const NotifyArgs& args) {
    (void)type;  // every kind of announced move is answered alike
    if (!Hand_R) return;
    last_pos = Hand_R->transform().position();
    // The payload is a time in seconds. With 0.2 the way back starts at 0.1 s and takes 0.05 s;
    // text that is no number makes stof throw.
    float t = std::stof(args.Args.ToText());
    InvokeForBoard("GoBackLastState", t * 0.5f, &Game::GoBackLastState);
    // The worker takes hold of the board again where it now lies (a turn swaps its ends).
    InvokeForBoard("SetHandsAfterMove", kHandsBackAfterMove, &Game::SetHandsAfterMove);
}

void Game::GoBackLastState() {
    if (Hand_R) engine().tweens().MoveWorld(Hand_R->transform(), last_pos, 0.05f);
}

void Game::SetHandsAfterMove() {
    // During a board change the hands are placed by its own steps; attaching them here would end
    // the right hand's slide early and put the left hand on a board still coming in.
    if (is_RightHandAnim || is_LeftHandAnim || (mBlocks & kBlockEntrance)) return;
    SetHandPosR();
    SetHandPosL();
}

// --- Blood, obstacles, effects -------------------------------------------------------------------

void Game::FireTrigger(engine::Animator* animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void Game::ToNewBlood() {
    ++mBoardTally.hand;
    if (new_rightblood) new_rightblood->SetActive(true);
    Block(kBlockBlood);
    FireTrigger(hand_ani.get(), "zhong");
    if (hand_ani)
        if (engine::Transform* color = hand_ani->transform().Find("shou_youColor"))
            FireTrigger(color->gameObject().GetComponent<engine::Animator>(), "zhong");
    if (pBrush) pBrush->Stop();
    uint64_t serial = mBoardSerial;
    // Hiding the blood is not tied to the board, the unblocking is: 0.5 s and then 2.5 s, so the
    // block lasts 3 s. If the board changes in the first half second, NewBoardSerial has lifted
    // the block already and the second wait is not started.
    Invoke("SetBloodActive", 0.5f, [this, serial] {
        if (new_rightblood) new_rightblood->SetActive(false);
        if (serial == mBoardSerial) InvokeForBoard("SetBool", 2.5f, &Game::SetBoolBlood);
    });
}

void Game::SetBoolBlood() {
    Unblock(kBlockBlood);
    if (hand_ani)
        if (auto* volume = hand_ani->gameObject().GetComponent<engine::Volume>()) volume->SetEnabled(true);
}

void Game::ToHinderAnim() {
    ++mBoardTally.nail;
    if (pBrush) pBrush->Stop();
    // Kept in a member because HinderAnimeClose has to switch off the same animator later.
    punchAnim = Punch ? Punch->GetComponentInChildren<engine::Animator>() : nullptr;
    Block(kBlockObstacle);
    if (punchAnim) punchAnim->SetEnabled(true);
    float p = std::stof(Core::Util::GetPConfigByKey(Const::KEY_HINDER_ANIM_TIME_ANIM));
    // Two calls with one delay: the unblocking lapses with the board, while the animator is
    // switched off in either case.
    InvokeForBoard("SetBool", p, &Game::SetBoolObstacle);
    Invoke("HinderAnimeClose", p, [this] { HinderAnimeClose(); });
}

void Game::SetBoolObstacle() { Unblock(kBlockObstacle);}

void Game::HinderAnimeClose() {
    if (punchAnim) punchAnim->SetEnabled(false);
}

void Game::SmilingFace() {
    if (!Hand_R || !Punch) return;
    glm::vec3 d = Hand_R->transform().position() - Punch->transform().position();
    // The squared distance is compared, so HandDistance is in squared units: 0.09 reaches 0.3
    // units.
    if (glm::dot(d, d) > UsedPunch().HandDistance) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->BeAmazed);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER, 1);
}

void Game::BeiZheng(const std::shared_ptr<engine::Template>& vfx, float time) {
    if (!vfx) return;
    engine::GameObject& copy = engine::Instantiate(*vfx);
    // Each copy gets its own timer and removes itself, so nobody has to keep a reference to it.
    copy.AddComponent<DelayDestroy>().Init(time, nullptr);
}

// Shows the right hand and starts the sound that SleepHand hides and stops. The press is told to
// stop and runs again on WORKSHOP_GAME_BEGIN.
void Game::WakeUpButton() {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_WAKEUP_BTN);
    if (Hand_R) Hand_R->SetActive(true);
    if (auto* source = AudioManagerGameObj ? AudioManagerGameObj->GetComponent<engine::AudioSource>() : nullptr) source->Play();
    if (pBrush) pBrush->Stop();
    if (Hand_R)
        if (engine::Transform* inner = Hand_R->transform().Find("hand_2")) inner->gameObject().SetActive(true);
}

void Game::SleepHand() {
    if (pMouseCube) pMouseCube->gameObject().SetActive(false);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Hide);
    if (Hand_R) Hand_R->SetActive(false);
    if (auto* source = AudioManagerGameObj ? AudioManagerGameObj->GetComponent<engine::AudioSource>() : nullptr) source->Stop();
}

void Game::NoOperation() {
    if (eGameState != EGameState::Run || mOver || !isOpenCheck || !ClickToMove()) return;
    double now = engine().time().time();
    // While can_move is set the clock is pulled along, so idle time starts to count when the flag
    // drops.
    if (CommonData::Instance().can_move) lasterTime = now;
    double idle = std::fabs(now - lasterTime);
    float limit = std::stof(Core::Util::GetPConfigByKey(Const::KEY_NO_OPERATION_TIME));
    // With a limit of 10 and the last activity at 42 s, the window opens in the first frame after
    // 52 s.
    if (idle <= limit) return;
    engine::log::Info("无操作时间：" + std::to_string(idle));
    // Disarmed before the window opens, so it does not open again in the next frame; BoardSlide
    // arms the check for the following board.
    isOpenCheck = false;
    Core::UIManager::Instance().OpenWndBy("HoldToPlayWnd");
}

}  // namespace Quillon::Logic
