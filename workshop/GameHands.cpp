/*
 * Keeps the worker's hands attached to the board plate as boards enter, turn and leave. TakeRests
 * records each hand's height, depth and rotation, and every later placement combines that record
 * with an x taken from the plate's anchors. Slide moves the hands frame by frame under the two
 * flags in Game, while LeftHandAnime and HandMove use tweens and delayed calls. TakeRests has to
 * run before the placements if they are to restore the resting pose.
 */
#include "workshop/GameHands.h"

#include <algorithm>
#include <stdexcept>

#include "data/TableManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"

namespace Quillon::Logic {

namespace {
// It must outlast the mover's whole turn, 0.1 + 0.01 + 0.01 = 0.12 seconds, or the anchors would
// be read before the turn is over.
constexpr float kHandsBackAfterMove = 0.15f;  // a turn's shift, half turn and row step are over
}

void GameHands::TakeRests() {
    auto take = [](const engine::Ref<engine::GameObject>& hand, Rest& rest) {
        if (!hand) return;
        glm::vec3 p = hand->transform().position();
        rest = Rest{true, p.y, p.z, hand->transform().rotation()};
    };
    take(game_.Hand_R, mRestR);
    take(game_.Hand_L, mRestL);
}

// Without a known rest only x changes, and the hand keeps its present height, depth and rotation.
void GameHands::PlaceHand(engine::GameObject& hand, const Rest& rest, float x) {
    glm::vec3 p = hand.transform().position();
    if (rest.known) {
        hand.transform().SetPosition({x, rest.y, rest.z});
        hand.transform().SetRotation(rest.rotation);
    } else {
        hand.transform().SetPosition({x, p.y, p.z});
    }
}

// Chosen by world x and not by name, because a half turn swaps the anchors: with them at 3 and 1,
// AnchorX(true) gives 3 whichever is called RightHand. Callers check pMouseCube first.
float GameHands::AnchorX(bool rightmost) const {
    float right = Game::Anchor(*game_.pMouseCube, "RightHand")->position().x;
    float left = Game::Anchor(*game_.pMouseCube, "LeftHand")->position().x;
    return rightmost ? std::max(right, left) : std::min(right, left);
}

void GameHands::SetHandPosR() {
    game_.is_RightHandAnim = false;
    if (!game_.pMouseCube) return;
    engine::GameObject& hand = Game::Required(game_.Hand_R, "Hand_R");
    hand.transform().SetParent(&game_.pMouseCube->transform(), true);
    PlaceHand(hand, mRestR, AnchorX(true));
}

void GameHands::SetHandPosL() {
    if (!game_.pMouseCube) return;
    engine::GameObject& hand = Game::Required(game_.Hand_L, "Hand_L");
    hand.transform().SetParent(&game_.pMouseCube->transform(), true);
    PlaceHand(hand, mRestL, AnchorX(false));
}

void GameHands::RemoveHand() {
    engine::GameObject& hand = Game::Required(game_.Hand_L, "Hand_L");
    hand.transform().SetParent(&game_.WorkshopRoot().transform(), true);
    PlaceHand(hand, mRestL, -0.5f);
    game_.is_LeftHandAnim = true;
}

void GameHands::Slide(float dt) {
    RightHandSlide(dt);
    LeftHandSlide(dt);
}

void GameHands::RightHandSlide(float dt) {
    if (!game_.is_RightHandAnim || !game_.Hand_R || !game_.goOriginPanel) return;
    engine::Transform& hand = game_.Hand_R->transform();
    if (game_.goOriginPanel->transform().localPosition().x >= hand.localPosition().x)
        hand.Translate(hand.right() * dt * 2.0f, engine::Space::Self);
}

void GameHands::LeftHandSlide(float dt) {
    if (!game_.is_LeftHandAnim || !game_.Hand_L) return;
    engine::Transform& hand = game_.Hand_L->transform();
    // RemoveHand starts the hand at x -0.5, and this ends its slide at -0.173.
    if (hand.position().x >= -0.173f) game_.is_LeftHandAnim = false;  // it still moves in this frame
    hand.Translate(hand.right() * dt * game_.UsedPunch().cube_move_speed * 6.0f, engine::Space::Self);
}

void GameHands::LeftHandAnime() {
    if (!game_.pMouseCube) return;
    engine::GameObject& hand = Game::Required(game_.Hand_L, "Hand_L");
    // Cleared first, so that LeftHandSlide does not push the hand while the tween below moves it.
    game_.is_LeftHandAnim = false;
    hand.transform().SetParent(&game_.pMouseCube->transform(), true);
    const PCube* row = Core::TableManager::Instance().GetPCubeByKey(std::stoi(game_.cubeId));
    if (!row) throw std::runtime_error("the workshop: Config/cfg_pcube has no board " + game_.cubeId);
    float t = row->left_hand_move_time;
    glm::vec3 p = hand.transform().position();
    glm::vec3 to{AnchorX(false), mRestL.known ? mRestL.y : p.y, mRestL.known ? mRestL.z : p.z};
    if (mRestL.known) hand.transform().SetRotation(mRestL.rotation);
    game_.engine().tweens().MoveWorld(hand.transform(), to, t);
    // Same delay as the tween, so the entrance block is lifted when the hand arrives.
    game_.InvokeForBoard("SetHandPos", t, [this] { SetHandPos(); });
}

void GameHands::SetHandPos() { game_.Unblock(Game::kBlockEntrance); }

void GameHands::HandMove(float seconds) {
    if (!game_.Hand_R) return;
    game_.last_pos = game_.Hand_R->transform().position();
    // For a move of 0.1 seconds the hand starts back at 0.05 and its 0.05 second tween ends at
    // 0.1, before the hands are placed again at 0.15.
    game_.InvokeForBoard("GoBackLastState", seconds * 0.5f, [this] { GoBackLastState(); });
    // The worker takes hold of the board again where it now lies (a turn swaps its ends).
    game_.InvokeForBoard("SetHandsAfterMove", kHandsBackAfterMove, [this] { SetHandsAfterMove(); });
}

void GameHands::GoBackLastState() {
    if (game_.Hand_R) game_.engine().tweens().MoveWorld(game_.Hand_R->transform(), game_.last_pos, 0.05f);
}

void GameHands::SetHandsAfterMove() {
    // Placing the hands during a slide or an entrance would cut that movement short, since
    // SetHandPosR also clears its flag.
    if (game_.is_RightHandAnim || game_.is_LeftHandAnim || (game_.blocks() & Game::kBlockEntrance)) return;
    SetHandPosR();
    SetHandPosL();
}

}  // namespace Quillon::Logic
