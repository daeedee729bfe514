// Game: the workshop controller. It runs one level: at WORKSHOP_ENTER_GAME it loads the head and
// groove of the press in use, fixes the level's boards (the stage row's list, or a weighted draw)
// and puts the first board and the worker's hands in place. While the level runs it turns the
// workshop window's notifications into press starts and stops, slides the board toward -x while
// the shared slide flag allows, hands the press its three callbacks (marker, falling piece,
// decal), throws a board that has passed the press out and brings the next one in from x = 2, and
// after the last board sends WORKSHOP_GAME_OVER. It also moves the hands, shows blood and
// obstacle reactions and effects, and opens the hold-to-play hint after idleness.
//
// Scene arrangement it expects (names exact): its parent is the workshop root, holding the
// templates "ColliderParent" and "ClipParent" and the slot "FallSlot"; `Punch` is the carriage,
// whose parent holds "AoCaoSlot"; the right hand has "hand_2/shou_you" (animator with the trigger
// "zhong", a volume tagged "hand") with the animated child "shou_youColor".
//
// What the game adds to that plan, so that a level cannot lock up or misbehave:
// - The board slide and GO are blocked for reasons (a board coming in, a bleeding hand, an
//   obstacle stop) and unblocked only when no reason remains. Every board change and level end
//   starts a new board serial; a timed call made for an earlier board (a late SetBool, a hand
//   going back) does nothing on the current one, and a timed call whose target is gone does
//   nothing at all.
// - A board has passed the press when the rightmost of its two anchors has (a turn swaps the
//   ends); WORKSHOP_GAME_REFRESH on the last board ends the level the same way.
// - A hand is always set back to its resting height, depth and turn when it is placed.
// - The idle check runs only while the level runs, and is disarmed at the level end and on leave.
// - A weighted draw that lands on no row takes the last row of positive weight.
// - A level without a stage row draws all its boards at its entry, in play order and by the same
//   rules as a draw at each board's set-up (the last board is board 2 when none came before it),
//   so that its star thresholds are known from the start (the goal bar shows them).
// - As each board comes in (WORKSHOP_MOVECUBE) the controller announces its id
//   (WORKSHOP_BOARD_SET_UP), so that the workshop window can explain a kind of board it shows for
//   the first time.
// - A level without a stage row draws from its band of drawn levels, when the tables have bands
//   (board count and board kinds' weights, data/CubeDraw.h); else as the settings say.
// - A level's content (its drawn board count and boards, and the rewards and nails its boards
//   scatter) comes from a random stream of its own, seeded from the random source at level
//   entry: the same entry (after the same levels: the last reward placed carries over) gives the
//   same level however it is played, so players can be compared on the same boards. Effects and
//   sounds draw from the random source as before.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/NotifyArgs.h"
#include "data/CubeDraw.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {
class Animator;
class Template;
class Transform;
}  // namespace engine
class MouseCube;
class Punch;
struct PStage;
struct PPunch;

namespace Quillon::Logic {

class Game : public engine::Behaviour {
public:
    enum class EGameState { None = 0, Run = 1 };

    // --- Set on the scene object -------------------------------------------------------------
    engine::Ref<engine::GameObject> Punch;  // the carriage the stroke moves
    engine::Ref<engine::GameObject> Hand_R, Hand_L;
    engine::Ref<engine::GameObject> AudioManagerGameObj;  // carries the machine's sound source
    engine::Ref<engine::GameObject> Light;
    std::shared_ptr<engine::Template> Decal;
    engine::Ref<engine::GameObject> DecalParent;
    std::shared_ptr<engine::Template> VFX_Star, VFX_LiHua;
    std::vector<std::shared_ptr<engine::Template>> VFX_Miss, VFX_Hand;
    engine::Ref<engine::GameObject> new_rightblood;
    int RewIndex = -1;  // the reward a special board placed last; kept across boards and levels

    // --- State -----------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> goBrush, goAoCao, goFall;
    engine::Ref<::Punch> pBrush;
    int ColliderCount = 0;
    engine::Ref<engine::GameObject> goOriginPanel, tfColliderParent;
    std::shared_ptr<engine::Template> preCollider;
    EGameState eGameState = EGameState::None;
    engine::Ref<MouseCube> pMouseCube;
    engine::Ref<engine::Animator> punchAnim, hand_ani;
    int currentCubeNum = 0;
    int cubeCount = 0;
    std::string cubeId;
    bool rewCube = false;
    glm::vec3 start_pos{0.0f}, last_pos{0.0f};
    bool is_mouse_move = true;
    bool is_RightHandAnim = false, is_LeftHandAnim = false;
    double lasterTime = 0.0;
    bool isOpenCheck = false;

    void VisitFields(engine::FieldVisitor& f) override;

    bool GetIsRun() const { return eGameState == EGameState::Run; }
    // The level's own random stream (its boards, rewards and nails), seeded at level entry.
    engine::Random& LevelRandom() { return mLevelRandom; }
    void SetMouseDrag(bool stop);
    void HandleNotification(const NotifyArgs& args);

    // Whether the level uses click-to-move mode (every new board waits for GO; the idle check).
    bool ClickToMove() const;
    // The board serial: raised by every level entry, board change and level end.
    uint64_t boardSerial() const { return mBoardSerial; }
    // Reasons that block the board slide and GO (kBlockEntrance, kBlockBlood, kBlockObstacle).
    unsigned blocks() const { return mBlocks; }
    static constexpr unsigned kBlockEntrance = 1, kBlockBlood = 2, kBlockObstacle = 4;

    // --- Level (the steps of one level, public for the drag controls and for tests) ------------
    void EnterLevel();
    void EnterGame();
    void RefreshPunch(const NotifyArgs& args);
    void MoveCube();
    void GameOver();
    void HorizontalMove(float dis, float time, engine::GameObject* hand);
    void VerticalMove();
    void TurnMove();

    // --- Press callbacks ---------------------------------------------------------------------------
    void CreateNewCollider();
    void CreateNewClip();
    void CreateNewDecal();

    // --- Hands, blood, obstacles, effects ------------------------------------------------------
    void SetHandPosR();
    void SetHandPosL();
    void HandMove(int type, const NotifyArgs& args);
    void ToNewBlood();
    void ToHinderAnim();
    void SmilingFace();
    void BeiZheng(const std::shared_ptr<engine::Template>& vfx, float time);
    void WakeUpButton();
    void SleepHand();
    void NoOperation();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    struct Rest {  // a hand's resting placement, taken from the scene
        bool known = false;
        float y = 0, z = 0;
        glm::quat rotation{1, 0, 0, 0};
    };

    const PPunch& UsedPunch() const;
    const PStage* LevelRow() const;
    void CubeCount();
    void ChangePunch();
    void ChangeAoCao();
    void DrawBoards();
    void InstanceCube();
    int GetRandomWeightedIndex();
    engine::GameObject& WorkshopRoot() const;
    void BoardSlide(float dt);
    bool BoardHasPassed() const;
    void NewBoardSerial();
    void Block(unsigned reason);
    void Unblock(unsigned reason);
    // A timed call of this behaviour's own operation that acts only on the board it was made for.
    void InvokeForBoard(const char* name, float delay, void (Game::*op)());

    void EndLevel();
    void LogBoardDone();
    void ApplyBlocks();
    MouseCube* PlateMover() const;
    float AnchorX(bool rightmost) const;
    void ForEachClone(std::vector<engine::GameObject*>& out) const;
    std::vector<engine::Behaviour*> DragControls() const;

    void RemoveHand();
    void LeftHandAnime();
    void SetHandPos();
    void GoBackLastState();
    void SetHandsAfterMove();
    void SetBoolBlood();
    void SetBoolObstacle();
    void HinderAnimeClose();
    void PlayFallSound();
    void RightHandSlide(float dt);
    void LeftHandSlide(float dt);
    void PlaceHand(engine::GameObject& hand, const Rest& rest, float x);
    void FireTrigger(engine::Animator* animator, const char* trigger);

    struct BoardTally {  // what the current board has taken, for the log line at its end
        int landed = 0, hand = 0, nail = 0;
    };
    BoardTally mBoardTally;
    uint64_t mBoardSerial = 0;
    unsigned mBlocks = 0;
    bool mLevelEntered = false;
    bool mOver = false;
    Rest mRestR, mRestL;
    bool mListed = false;
    std::vector<std::string> mListedBoards;  // the stage row's board list, when there is one
    std::vector<std::string> mDrawnBoards;   // else the boards drawn at the level's entry
    engine::Random mLevelRandom;
    std::optional<Core::CubeBand> mBand;  // the band a drawn level draws from, if any
};

}  // namespace Quillon::Logic
