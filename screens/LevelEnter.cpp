/*
 * Runs the street scene between levels from three notifications, timed Invoke calls and the
 * coroutine Oder. On first start, Oder(0) sets the bubble picture, then the looks and the sound;
 * after a won level, Arrive draws the looks itself and Delay later runs Oder without them. The
 * press row in use is looked up afresh each time, so a press changed by the win shows in the next
 * bubble. Oder fills goBubble for BubbleVis, and Arrive fills driver for CharaAnim.
 */
#include "screens/LevelEnter.h"

#include <stdexcept>

#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldVisitor.h"
#include "ui/AudioManager.h"
#include "ui/RTCamera.h"

using Quillon::Core::Const;
using Quillon::Core::RTCameraType;

namespace {
// An id without a table row throws with the id in the message, so callers can use the reference
// unchecked.
const PPunch& UsedPunch() {
    int id = Quillon::Core::UserManager::Instance().Owner().usedPunchId;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("there is no press row for the press head in use (" + std::to_string(id) + ")");
    return *row;
}

engine::GameObject& Child(engine::GameObject& root, const char* path) {
    engine::Transform* t = root.transform().Find(path);
    if (!t) throw std::runtime_error(std::string("the level-enter scene has no \"") + path + "\"");
    return t->gameObject();
}
}  // namespace

void LevelEnter::VisitFields(engine::FieldVisitor& f) {
    f.Object("BubbleSlot", BubbleSlot);
    f.Object("Light", Light);
    f.Component("Audio", Audio);
    f.Object("Anim", Anim);
    f.Object("Chara", Chara);
    f.List("Mater", Mater);
    f.List("CarMater", CarMater);
}

void LevelEnter::OnEnable() {
    auto& bus = ExNotify::Instance();
    bus.RegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this, &LevelEnter::HandleNotification);
    bus.RegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR, this, &LevelEnter::HandleNotification);
    bus.RegisterNotify(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE, this, &LevelEnter::HandleNotification);
}

// Has to name the same three ids as OnEnable; an id added there and not here would stay registered
// after the scene is disabled.
void LevelEnter::OnDisable() {
    auto& bus = ExNotify::Instance();
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this);
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR, this);
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE, this);
}

// No minibus drives in on the first start, so the window is told after 1.5 s instead of the 3.7 s
// of an arrival.
void LevelEnter::OnStart() {
    StartSequence(Oder(0));
    Invoke("ButtonPanel", 1.5f, [this] { ButtonPanel(); });
}

engine::Sequence LevelEnter::Oder(int time, bool looks) {
    const PPunch& punch = UsedPunch();
    auto texture = engine().resources().Load<engine::Texture>(std::string(Const::SPRITE_JINDU) + "/" + punch.Image_clip);
    if (!texture) throw std::runtime_error("there is no bubble picture " + std::string(Const::SPRITE_JINDU) + "/" + punch.Image_clip);
    // Until this has run, BubbleVis has no picture object and switches only the slot's own
    // renderer.
    goBubble = &Child(gameObject(), "CarSlot/Car/Bubble/Item");
    auto* renderer = goBubble->GetComponent<engine::Renderer>();
    if (!renderer) throw std::runtime_error("the bubble's picture object carries no renderer");
    renderer->material()->mainTexture = texture;
    // The picture is already set when the wait begins. With Oder(1, false) the new order therefore
    // shows first and the customer's sound follows a second later.
    co_await engine::WaitSeconds(time);
    if (!looks) {
        InCarSound();
        co_return;
    }
    CharaMa();
    CarMar();
}

// With four entries the call is Range(0, 3), whose upper end is exclusive, giving index 0, 1 or 2;
// with one entry it is Range(0, 0), giving 0. The empty list has to be refused first, since it
// would leave no element to index.
std::shared_ptr<engine::Material> LevelEnter::Draw(const std::vector<std::shared_ptr<engine::Material>>& list) {
    if (list.empty()) throw std::runtime_error("the level-enter scene has an empty material list");
    int index = engine().random().Range(0, int(list.size()) - 1);
    return list[size_t(index)];
}

void LevelEnter::CharaMa() {
    CharaLook();
    InCarSound();
}

// A press row that names a customer material fixes the look; with an empty name the look is drawn
// from Mater. A named material that cannot be loaded throws and does not fall back to the draw.
void LevelEnter::CharaLook() {
    const PPunch& punch = UsedPunch();
    auto* renderer = Chara ? Chara->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!renderer) throw std::runtime_error("the customer carries no skinned mesh renderer");
    if (!punch.mater_chara.empty()) {
        std::string path = std::string(Const::SPRITE_CHARA_MATER) + "/" + punch.mater_chara;
        auto material = engine().resources().Load<engine::Material>(path);
        if (!material) throw std::runtime_error("there is no customer material " + path);
        renderer->SetSharedMaterial(material);
    } else {
        renderer->SetSharedMaterial(Draw(Mater));
    }
}

void LevelEnter::CarMar() {
    engine::GameObject& body = Child(gameObject(), "CarSlot/Car/SM_MianBaoChe");
    auto* renderer = body.GetComponent<engine::MeshRenderer>();
    if (!renderer) throw std::runtime_error("the minibus body carries no mesh renderer");
    // This is a local copy of the slot list, so the new paint takes effect only when the list is
    // handed back below. Slot 0 goes back unchanged.
    auto materials = renderer->sharedMaterials();
    if (materials.size() < 2) throw std::runtime_error("the minibus body needs two material slots (the second is its paint)");
    materials[1] = Draw(CarMater);
    renderer->SetSharedMaterials(materials);
}

void LevelEnter::BubbleVis(bool vis) {
    if (auto* renderer = BubbleSlot ? BubbleSlot->GetComponent<engine::MeshRenderer>() : nullptr) renderer->SetEnabled(vis);
    if (goBubble) goBubble->SetActive(vis);
}

// Without an audio manager the scene carries on silently, unlike the missing pictures and
// materials, which throw.
void LevelEnter::InCarSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->InCar);
}

void LevelEnter::OutCarSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->OutCar);
}

// The three Invoke delays all count from this call, not from one another: Delay runs 0.7 s after
// CharaAnim, and ButtonPanel 2.7 s after Delay.
void LevelEnter::Arrive() {
    if (auto* anim = Anim ? Anim->GetComponent<engine::Animator>() : nullptr) anim->SetInteger("State", 1);
    driver = &Child(gameObject(), "CarSlot/Car/Driver");
    if (auto* animator = driver->GetComponent<engine::Animator>()) {
        // CharaAnim left this animator disabled at the previous arrival, so it is enabled again
        // here, and start time 0 plays the clip from its beginning.
        animator->Play("Take 001", 0, 0.0f);
        animator->SetEnabled(true);
    }
    // The next customer's looks, before anyone sees them: the minibus is about to drive in from
    // off screen, and the street is drawn for the first time at the end of this frame.
    CharaLook();
    CarMar();
    Invoke("CharaAnim", 0.3f, [this] { CharaAnim(); });
    Invoke("Delay", 1.0f, [this] { Delay(); });
    Invoke("ButtonPanel", 3.7f, [this] { ButtonPanel(); });
}

void LevelEnter::CharaAnim() {
    if (auto* animator = driver ? driver->GetComponent<engine::Animator>() : nullptr) animator->SetEnabled(false);
}

// Puts "State" back to 0, so that the next Arrive changes it to 1 again, and shows the bubble that
// LEVEL_ENTER_CLOSR_BUBBLE may have hidden.
void LevelEnter::Delay() {
    if (auto* anim = Anim ? Anim->GetComponent<engine::Animator>() : nullptr) anim->SetInteger("State", 0);
    OutCarSound();
    StartSequence(Oder(1, false));
    BubbleVis(true);
}

void LevelEnter::ButtonPanel() { ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END); }

void LevelEnter::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR: Arrive(); break;
        case CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE: BubbleVis(false); break;
        // Every camera opening arrives here, this scene's own included. Only the LevelEnter type
        // starts the sound and sets the light; any other type turns this camera off and stops the
        // sound.
        case CLIENT_NOTIFI_ID::CAMERA_OPENED:
            if (args.Args.AsCameraType() == RTCameraType::LevelEnter) {
                if (Audio) Audio->Play();
                if (auto* light = Light ? Light->GetComponent<engine::Light>() : nullptr) light->intensity = 0.85f;
            } else {
                Quillon::Core::RTCamera::TurnOff(RTCameraType::LevelEnter);
                if (Audio) Audio->Stop();
            }
            break;
        default: break;
    }
}
