/*
 * Turns a press landing into sights, sounds and pauses of play. The tallies, block bits, object
 * references and board serial live in the controller, and these methods change them there and
 * schedule their follow-ups on it. A bleeding hand or a nail stops the press and sets a block bit,
 * which a delayed call tied to the current board lifts again. Hiding the blood and switching off
 * the press animation are not tied to the board, so they happen even after a board change.
 */
#include "workshop/ContactReactions.h"

#include <stdexcept>
#include <string>

#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/Util.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "ui/AudioManager.h"
#include "workshop/DelayDestroy.h"
#include "workshop/Game.h"
#include "workshop/Punch.h"

namespace Quillon::Logic {

using Core::Const;

void ContactReactions::FireTrigger(engine::Animator* animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void ContactReactions::ToNewBlood() {
    Game& g = game_;
    ++g.mBoardTally.hand;
    if (g.new_rightblood) g.new_rightblood->SetActive(true);
    g.Block(Game::kBlockBlood);
    FireTrigger(g.hand_ani.get(), "zhong");
    if (g.hand_ani)
        if (engine::Transform* color = g.hand_ani->transform().Find("shou_youColor"))
            FireTrigger(color->gameObject().GetComponent<engine::Animator>(), "zhong");
    if (g.pBrush) g.pBrush->Stop();
    uint64_t serial = g.boardSerial();
    // Two delays in a row: the blood goes after 0.5 s, the block 2.5 s later, 3 s after the hit.
    // The serial is compared in between, so that the second wait is not started on behalf of a
    // newer board.
    g.Invoke("SetBloodActive", 0.5f, [this, serial] {
        Game& game = game_;
        if (game.new_rightblood) game.new_rightblood->SetActive(false);
        if (serial == game.boardSerial()) game.InvokeForBoard("SetBool", 2.5f, [this] { SetBoolBlood(); });
    });
}

void ContactReactions::SetBoolBlood() {
    game_.Unblock(Game::kBlockBlood);
    if (game_.hand_ani)
        if (auto* volume = game_.hand_ani->gameObject().GetComponent<engine::Volume>()) volume->SetEnabled(true);
}

void ContactReactions::ToHinderAnim() {
    Game& g = game_;
    ++g.mBoardTally.nail;
    if (g.pBrush) g.pBrush->Stop();
    g.punchAnim = g.Punch ? g.Punch->GetComponentInChildren<engine::Animator>() : nullptr;
    g.Block(Game::kBlockObstacle);
    if (g.punchAnim) g.punchAnim->SetEnabled(true);
    float p = std::stof(Core::Util::GetPConfigByKey(Const::KEY_HINDER_ANIM_TIME_ANIM));
    g.InvokeForBoard("SetBool", p, [this] { SetBoolObstacle(); });
    // Runs after the same delay as the unblock but without the board check, since the animator
    // belongs to the press and must stop even if the board has changed.
    g.Invoke("HinderAnimeClose", p, [this] { HinderAnimeClose(); });
}

void ContactReactions::SetBoolObstacle() { game_.Unblock(Game::kBlockObstacle); }

void ContactReactions::HinderAnimeClose() {
    if (game_.punchAnim) game_.punchAnim->SetEnabled(false);
}

void ContactReactions::SmilingFace() {
    Game& g = game_;
    if (!g.Hand_R || !g.Punch) return;
    glm::vec3 d = g.Hand_R->transform().position() - g.Punch->transform().position();
    // Squared lengths are compared, which spares a root: a HandDistance of 0.04 reaches 0.2 units.
    if (glm::dot(d, d) > g.UsedPunch().HandDistance) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->BeAmazed);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER, 1);
}

void ContactReactions::ContactEffect(bool hand) {
    const auto& list = hand ? game_.VFX_Hand : game_.VFX_Miss;
    // An empty list has no valid index to draw, so it is reported before the draw.
    if (list.empty())
        throw std::runtime_error(std::string("the workshop controller has no ") + (hand ? "hand" : "miss") + " effects");
    BeiZheng(list[size_t(game_.engine().random().Range(0, int(list.size())))], 0.8f);
}

void ContactReactions::Fireworks() {
    BeiZheng(game_.VFX_LiHua, 1.0f);
    BeiZheng(game_.VFX_Star, 1.0f);
}

void ContactReactions::BeiZheng(const std::shared_ptr<engine::Template>& vfx, float time) {
    if (!vfx) return;
    engine::GameObject& copy = engine::Instantiate(*vfx);
    copy.AddComponent<DelayDestroy>().Init(time, nullptr);
}

}  // namespace Quillon::Logic
