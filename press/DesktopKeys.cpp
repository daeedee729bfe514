/*
 * Turns key presses and the loss of the window into actions on the overlays, the screen mode, the
 * open windows and a debug camera. One object per engine claims a slot in OnCreate; a copy made
 * while it lives never sets mInCharge, so its frame and pause handlers do nothing. OnFrame polls
 * the keys, then checks that the debug camera still sits on the camera shown, preferring the kind
 * last announced by CAMERA_OPENED. Windows are left and levels paused by clicking their own
 * buttons, so those buttons' rules still apply.
 */
#include "press/DesktopKeys.h"

#include <string>
#include <vector>

#include "core/ExNotify.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "press/UI_LeaveLevel.h"
#include "press/UI_LevelCom.h"
#include "press/UI_Workshop.h"
#include "screens/UI_Map.h"
#include "screens/UI_QuitConfirm.h"
#include "screens/UI_SetUp.h"
#include "screens/UI_Stage.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"
#include "workshop/DebugCamera.h"

using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;
using Quillon::Core::UIManager;
using Quillon::Logic::DebugCamera;
namespace UI = Quillon::UI;

namespace {

struct Slot {
    engine::Ref<DesktopKeys> keys;
};
Slot& TheSlot() { return engine::Engine::Current().ClassData<Slot>(); }

// The cameras of the game's 3D areas, the ones a window shows.
bool IsAreaCamera(RTCameraType kind) {
    return kind == RTCameraType::Workshop || kind == RTCameraType::LevelCom || kind == RTCameraType::LevelEnter;
}

bool OnScreen(const RTCamera* rt) { return rt && rt->Camera && rt->Camera->isActiveAndEnabled(); }

// A click on the button as a finger at its centre would make one: nothing when it is not shown,
// refused by the button itself while it is disabled. True when the button was there to click.
bool ClickAsFinger(engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    engine::GameObject& g = button->gameObject();
    // The click goes straight to the button, past the pointer routing, so a window lying over it
    // does not stop it. The event therefore carries what a press and release would have filled in:
    // equal positions, the click flag, and the button as both targets.
    engine::PointerEventData e;
    e.pointerId = -100;  // no mouse button and no finger has this id
    if (auto* rect = g.GetComponent<engine::RectTransform>()) engine::RectTransformUtility::ScreenCenter(*rect, e.position);
    e.pressPosition = e.position;
    e.eligibleForClick = true;
    e.pointerEnter = &g;
    e.pointerPress = &g;
    button->OnPointerClick(e);
    return true;
}

// The open windows, the one drawn on top first: the front layer before the middle and the back,
// and within a layer the later children over the earlier ones.
std::vector<engine::GameObject*> WindowsTopFirst(const UIManager& ui) {
    // With Map then Stage in the back layer and a tip in the front one, the result is tip, Stage,
    // Map. The list is complete before any window is clicked, so a click that opens or closes
    // windows cannot disturb the walk over the layers' children.
    std::vector<engine::GameObject*> out;
    for (engine::RectTransform* layer : {ui.RootC(), ui.RootB(), ui.RootA()}) {
        if (!layer) continue;
        const auto& kids = layer->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            engine::GameObject& g = (*it)->gameObject();
            // A child counts only when it is the very object the manager has open under that name;
            // other children of the layer and destroyed ones are left out.
            if (!g.destroyed() && ui.FindOpen(g.name()) == &g) out.push_back(&g);
        }
    }
    return out;
}

// Done ends the key press at this window, even when its button could not be clicked; PassOn lets
// the next window down try.
enum class EscResult { Done, PassOn };

// What Esc does to one window.
EscResult LeaveWindow(engine::GameObject& window) {
    const std::string& name = window.name();
    UIManager& ui = UIManager::Instance();
    if (name == UI::UI_QuitConfirm::kWindowName) {
        if (auto* w = window.GetComponent<UI::UI_QuitConfirmLogic>()) ClickAsFinger(w->m_BtnNo);
        return EscResult::Done;
    }
    if (name == UI::UI_LeaveLevel::kWindowName) {
        if (auto* w = window.GetComponent<UI::UI_LeaveLevelLogic>()) ClickAsFinger(w->m_BtnNo);
        return EscResult::Done;
    }
    if (name == "SetUpWnd") {
        // The settings window stays open under every screen; only its panel is a window to leave.
        auto* w = window.GetComponent<UI::UI_SetUpLogic>();
        if (!w || !w->m_DiBan || !w->m_DiBan->gameObject().activeInHierarchy()) return EscResult::PassOn;
        ClickAsFinger(w->m_Close);
        return EscResult::Done;
    }
    if (name == "StageWnd") {
        if (auto* w = window.GetComponent<UI::UI_StageLogic>()) ClickAsFinger(w->m_BtnClose);
        return EscResult::Done;
    }
    if (name == "MapWnd") {
        if (auto* w = window.GetComponent<UI::UI_MapLogic>()) ClickAsFinger(w->m_BtnClose);
        return EscResult::Done;
    }
    if (name == "LevelComWnd") {
        // Its continue button shows at the end of its animations; until then Esc waits with it.
        if (auto* w = window.GetComponent<UI::UI_LevelComLogic>()) ClickAsFinger(w->m_BtnRec);
        return EscResult::Done;
    }
    if (name == UI::UI_WorkshopLogic::kWindowName) {
        if (auto* w = window.GetComponent<UI::UI_WorkshopLogic>()) ClickAsFinger(w->m_BtnReset);
        return EscResult::Done;
    }
    if (name == "LevelEnterWnd") {
        ui.OpenWndBy(UI::UI_QuitConfirm::kWindowName);
        return EscResult::Done;
    }
    return EscResult::PassOn;
}

}  // namespace

DesktopKeys* DesktopKeys::Current() { return TheSlot().keys.get(); }

void DesktopKeys::OnCreate() {
    Slot& slot = TheSlot();
    if (slot.keys && slot.keys.get() != this) {
        // The first scene loaded again: the keys of the first load go on with their overlays.
        engine().Destroy(&gameObject());
        return;
    }
    // Reached only when the slot is free or already holds this object. The other callbacks test
    // mInCharge, so a copy that has been told to go neither answers keys nor touches the sound.
    slot.keys = this;
    mInCharge = true;
}

void DesktopKeys::OnStart() {
    if (!mInCharge) return;
    engine().DontDestroyOnLoad(gameObject());
    if (FPS) engine().DontDestroyOnLoad(*FPS);
}

void DesktopKeys::OnEnable() {
    ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this, &DesktopKeys::HandleNotification);
}

// Undoes OnEnable's registration, which is tied to this object; the two must stay paired, or
// notifications would still be aimed at an object that is off or gone.
void DesktopKeys::OnDisable() { ExNotify::Instance().UnRegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this); }

void DesktopKeys::OnDestroy() {
    if (!mInCharge) return;
    // The mute is set in the audio system, not here, so destroying the keys while the window is
    // away would otherwise leave it on.
    if (mAway) engine().audio().SetMuted(false);
}

void DesktopKeys::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID == CLIENT_NOTIFI_ID::CAMERA_OPENED) mLastOpened = args.Args.AsCameraType();
}

void DesktopKeys::OnFrame(float) {
    if (!mInCharge) return;
    const engine::Input& in = engine().input();
    if (in.GetKeyDown(kHelpKey)) ToggleHelp();
    if (in.GetKeyDown(kFpsKey)) ToggleFps();
    if (in.GetKeyDown(kFullscreenKey)) ToggleFullscreen();
    if (in.GetKeyDown(kDebugCameraKey)) ToggleDebugCamera();
    if (in.GetKeyDown(kLeaveKey)) Leave();
    // Runs after the keys, so a camera engaged in this frame is checked at once. Objects are
    // compared because the debug camera is a component on the shown camera's own object. Another
    // area camera opened later wins in CameraOnScreen, and so releases this one too.
    if (DebugCamera* d = debugCamera()) {
        const RTCamera* shown = CameraOnScreen();
        if (!shown || &shown->gameObject() != &d->gameObject()) ReleaseDebugCamera("its camera left the screen");
    }
}

// --- Help, frame rate, full screen -------------------------------------------------------------

bool DesktopKeys::helpShown() const { return mHelp && mHelp->activeInHierarchy(); }

void DesktopKeys::ToggleHelp() {
    // Only the first successful press loads and instantiates the layout; later ones flip the same
    // object. A failed load leaves mHelp empty, so the next press tries again.
    if (mHelp) {
        mHelp->SetActive(!mHelp->activeSelf());
        return;
    }
    std::shared_ptr<engine::Template> layout;
    try {
        layout = engine().resources().Load<engine::Template>(kHelpLayout);
    } catch (const std::exception& e) {
        engine::log::Error(std::string("the help overlay cannot be shown: ") + e.what());
        return;
    }
    if (!layout) {
        engine::log::Error(std::string("the help overlay cannot be shown: there is no ") + kHelpLayout);
        return;
    }
    engine::GameObject& help = engine::Instantiate(*layout);
    help.SetName("HelpOverlay");
    engine().DontDestroyOnLoad(help);
    mHelp = &help;
}

void DesktopKeys::ToggleFps() {
    if (!FPS) {
        engine::log::Warning("there is no frame-rate overlay to show (the first scene carries it)");
        return;
    }
    FPS->SetActive(!FPS->activeSelf());
}

void DesktopKeys::ToggleFullscreen() {
    engine::Backend& backend = engine().backend();
    const bool want = !backend.fullscreen();
    if (!backend.SetFullscreen(want))
        engine::log::Info(std::string("full screen: the ") + backend.name() + " backend has no window to switch");
}

// --- Esc ---------------------------------------------------------------------------------------

void DesktopKeys::Leave() {
    if (helpShown()) {
        mHelp->SetActive(false);
        return;
    }
    UIManager* ui = UIManager::Existing();
    if (!ui || !ui->IsStarted()) return;
    for (engine::GameObject* window : WindowsTopFirst(*ui))
        if (LeaveWindow(*window) == EscResult::Done) return;
}

// --- Debug camera ------------------------------------------------------------------------------

DebugCamera* DesktopKeys::debugCamera() const {
    DebugCamera* d = mDebug.get();
    return d && d->enabled() ? d : nullptr;
}

RTCamera* DesktopKeys::CameraOnScreen() const {
    auto& dict = RTCamera::CameraDict();
    // The camera opened last wins while it is still shown: with Workshop and LevelCom both on and
    // LevelCom announced last, LevelCom is returned. If the last one is no area or is off, the
    // first shown area in the dictionary's order serves.
    if (auto it = dict.find(mLastOpened); it != dict.end() && IsAreaCamera(it->first) && OnScreen(it->second))
        return it->second;
    for (auto& [kind, rt] : dict)
        if (IsAreaCamera(kind) && OnScreen(rt)) return rt;
    return nullptr;
}

void DesktopKeys::ReleaseDebugCamera(const std::string& why) {
    // Read before mDebug is cleared, since debugCamera() goes through it. When the component is
    // already gone or disabled, the reference is dropped without a Release or a log line.
    DebugCamera* d = debugCamera();
    mDebug = {};
    if (!d) return;
    d->Release();
    engine::log::Info("the debug camera is off (" + why + "): the " +
                      Quillon::Core::RTCameraTypeName(mDebugKind) + " camera is back where it was");
}

void DesktopKeys::ToggleDebugCamera() {
    if (debugCamera()) {
        ReleaseDebugCamera(std::string(kDebugCameraKey) + " pressed");
        return;
    }
    RTCamera* rt = CameraOnScreen();
    if (!rt) {
        engine::log::Info("the debug camera: no 3D area is on screen");
        return;
    }
    engine::GameObject& g = rt->gameObject();
    auto* d = g.GetComponent<DebugCamera>();
    // An object that already carries the component has it engaged again, rather than being given a
    // second one.
    if (!d) d = &g.AddComponent<DebugCamera>();
    d->Engage();
    mDebug = d;
    mDebugKind = rt->CameraType;
    engine::log::Info("the debug camera is on the " + Quillon::Core::RTCameraTypeName(mDebugKind) + " camera (" +
                      kDebugCameraKey + " again gives the view back)");
}

// --- Focus -------------------------------------------------------------------------------------

void DesktopKeys::OnApplicationPause(bool paused) {
    // Reports may repeat, as when a loss of focus is followed by minimising: of true, true, false,
    // the first mutes and pauses, the second is ignored and the third restores the sound.
    if (!mInCharge || paused == mAway) return;
    mAway = paused;
    engine().audio().SetMuted(paused);
    if (paused) PauseRunningLevel();
    engine::log::Info(paused ? "the window is left: the sound goes quiet" : "the window is back: the sound comes back");
}

void DesktopKeys::PauseRunningLevel() {
    UIManager* ui = UIManager::Existing();
    engine::GameObject* window = ui ? ui->FindOpen(UI::UI_WorkshopLogic::kWindowName) : nullptr;
    auto* w = window ? window->GetComponent<UI::UI_WorkshopLogic>() : nullptr;
    // The button toggles, so the test for 1 matters: a click in state 0 would set the level
    // running again.
    if (!w || w->game_state != 1) return;  // no level, or one paused already
    // Through the start/pause button, as the player's own pause; a disabled button (a won level)
    // refuses it.
    ClickAsFinger(w->m_BtnStart);
    // The state is read again because the click may have been refused; only a 0 here shows that
    // the pause took place.
    if (w->game_state == 0) engine::log::Info("the window is left: the level is paused");
}
