/*
 * Plays the box-packing scene in answer to bus notifications. Packing clears what an earlier run
 * left, works out the number of pieces and starts ChangeCubeAnim, which drops them one at a time,
 * closes the box and then starts UpLevel. UpLevel settles the level count and sends
 * LEVEL_COM_PROGRESS, so the window hears of progress only after the packing is done. The box
 * animator's "State" integer follows the same path, and count carries the length of the run from
 * Packing into the sequence.
 */
#include "press/LevelCom.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/Util.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "press/WonLevel.h"
#include "ui/AudioManager.h"
#include "ui/BundleManager.h"
#include "ui/RTCamera.h"

using Quillon::Core::Const;
using Quillon::Core::RTCameraType;

namespace {
// OnEnable and OnDisable both walk this one list, so registrations stay paired; a new case in
// HandleNotification needs its id here too.
constexpr CLIENT_NOTIFI_ID kHeard[] = {CLIENT_NOTIFI_ID::CAMERA_OPENED, CLIENT_NOTIFI_ID::LEVEL_COM_ANIME,
                                       CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR, CLIENT_NOTIFI_ID::LEVEL_COM_BOX};
}

void LevelCom::VisitFields(engine::FieldVisitor& f) {
    f.Object("ItemSlot", ItemSlot);
    f.Object("toPosition", toPosition);
    f.Object("Light", Light);
    f.Component("Audio", Audio);
}

void LevelCom::OnEnable() {
    for (CLIENT_NOTIFI_ID id : kHeard) ExNotify::Instance().RegisterNotify(id, this, &LevelCom::HandleNotification);
}

void LevelCom::OnDisable() {
    for (CLIENT_NOTIFI_ID id : kHeard) ExNotify::Instance().UnRegisterNotify(id, this);
}

void LevelCom::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::LEVEL_COM_ANIME: Packing(std::stoi(args.Args.ToText())); break;
        case CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR:
            if (toPosition) toPosition->SetActive(true);
            SetBoxState(0);
            break;
        case CLIENT_NOTIFI_ID::LEVEL_COM_BOX:
            if (toPosition) {
                std::string text = args.Args.ToText();
                // Lower-casing lets "True" and "true" both show the object, and other text hides
                // it. The unsigned char parameter matters, since std::tolower is undefined for
                // most negative values.
                std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                toPosition->SetActive(text == "true");
            }
            break;
        case CLIENT_NOTIFI_ID::CAMERA_OPENED:
            if (args.Args.AsCameraType() == RTCameraType::LevelCom) {
                if (auto* light = Light ? Light->GetComponent<engine::Light>() : nullptr) light->intensity = 1.28f;
                if (Audio) Audio->Play();
            } else {
                Quillon::Core::RTCamera::TurnOff(RTCameraType::LevelCom);
                if (Audio) Audio->Stop();  // the packing table's sound goes quiet with its camera
            }
            break;
        default: break;
    }
}

engine::GameObject& LevelCom::Slot() {
    engine::Transform* t = transform().Find("ItemSlot");
    if (!t) throw std::runtime_error("the level-complete scene has no \"ItemSlot\"");
    return t->gameObject();
}

void LevelCom::SetBoxState(int state) {
    engine::Transform* box = transform().Find("Box");
    auto* animator = box ? box->gameObject().GetComponent<engine::Animator>() : nullptr;
    if (!animator) throw std::runtime_error("the level-complete scene has no \"Box\" with an animator");
    animator->SetInteger("State", state);
}

void LevelCom::Packing(int stars) {
    // A second run starts over: the first one's pieces and steps go.
    StopAllSequences();
    // The loop walks a copy of the child list, so a Destroy that changes the real list cannot
    // upset the iteration.
    for (engine::Transform* piece : std::vector<engine::Transform*>(Slot().transform().children()))
        engine().Destroy(&piece->gameObject());
    // Zero stars still pack one star's worth: with a config value of 5, 0 and 1 star both give 5
    // pieces and 3 stars give 15.
    count = std::max(stars, 1) * std::stoi(Quillon::Core::Util::GetPConfigByKey(Const::KEY_PACKING_TIMES));
    SetBoxState(1);
    StartSequence(ChangeCubeAnim(std::stof(Quillon::Core::Util::GetPConfigByKey(Const::KEY_PACKING_ANIM))));
}

engine::Sequence LevelCom::ChangeCubeAnim(float wait) {
    // The wait follows the last piece too: 3 pieces at 0.5 s drop at about 0, 0.5 and 1.0 s, and
    // the box closes at 1.5 s.
    for (int i = 0; i < count; ++i) {
        ChangeCube();
        co_await engine::WaitSeconds(wait);
    }
    SetBoxState(2);
    CloseBoxSound();
    StartSequence(UpLevel());
}

void LevelCom::ChangeCube() {
    // The pieces of the press the level was played with, even when the win put another in use.
    int id = Quillon::Logic::WonLevel::PlayedPress();
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the level-complete scene: there is no press row " + std::to_string(id));
    auto model = Quillon::Core::BundleManager::Instance().LoadAssetBundle<engine::Template>(
        std::string(Const::PREFAB_EXHIBITION_PATH) + "/" + row->model_packing);
    // A missing model skips this piece and its sound, but ChangeCubeAnim goes on counting, so the
    // box still closes and progress is still sent. A missing press row throws instead.
    if (!model) return;  // the asset loader has said so
    engine::Instantiate(*model, &Slot().transform());
    Invoke("InBoxSound", 0.2f, [this] { InBoxSound(); });
}

engine::Sequence LevelCom::UpLevel() {
    // Adds the level here only when TakeRaised says the win has not been counted yet, so one win
    // does not count twice.
    if (!Quillon::Logic::WonLevel::TakeRaised()) {
        auto& users = Quillon::Core::UserManager::Instance();
        users.Owner().Level += 1;
        users.MaybeChanged();
    }
    co_await engine::WaitSeconds(1.0);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_PROGRESS);
}

void LevelCom::InBoxSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->InBox);
}

void LevelCom::CloseBoxSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->CloseBox);
}
