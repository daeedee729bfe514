// DesktopKeys: the keys a desktop player expects, and the game's manners when its window is left.
// One object carries it for the whole run: the first scene places it and it survives scene loads
// (with the frame-rate overlay it shows); a copy from the first scene loaded again gives way.
//
//   F1   the help overlay "UI/HelpOverlay" (every key), shown, and gone again
//   F2   the debug camera (workshop/DebugCamera.h) on the camera of the 3D area on screen; F2
//        again takes it off and the camera is back where it was. It also comes off when that
//        camera leaves the screen. No camera carries an engaged one unless F2 was pressed.
//   F3   the frame-rate overlay that start-up hides, shown and hidden
//   F11  full screen and back (the portrait screen stays letter-boxed)
//   Esc  the help overlay goes if it is up; else the topmost window is left by its own close or
//        leave button, clicked as a finger would (refused as a click is while it is disabled):
//        the quit confirmation's No, the leave question's No, the settings panel's close, the
//        stage window's close, the map's close, the level-complete window's continue (once it is
//        shown), the workshop window's home button (which asks first while a level runs). On the level-enter screen it asks first ("QuitWnd"). Windows that
//        cannot be left (hints, tips, the loading window) pass it on to the one below.
// Space and P belong to the workshop window (press/UI_Workshop.h).
//
// When the window loses focus or is minimised, a running workshop level is paused through its
// start/pause button (time scale 0, the button's label) and the sound goes quiet. On return the
// sound comes back; the level stays paused until the player resumes it.
#pragma once

#include <string>

#include "core/NotifyArgs.h"
#include "core/RTCameraType.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Quillon::Logic {
class DebugCamera;
}
namespace Quillon::Core {
class RTCamera;
}

class DesktopKeys : public engine::Behaviour {
public:
    static constexpr const char* kHelpKey = "f1";
    static constexpr const char* kDebugCameraKey = "f2";
    static constexpr const char* kFpsKey = "f3";
    static constexpr const char* kFullscreenKey = "f11";
    static constexpr const char* kLeaveKey = "escape";
    static constexpr const char* kHelpLayout = "UI/HelpOverlay";

    // The frame-rate overlay's text object (as MainEntry's FPS); without it F3 only logs.
    engine::Ref<engine::GameObject> FPS;
    void VisitFields(engine::FieldVisitor& f) override { f.Object("FPS", FPS); }

    // The keys in charge (per engine), or null.
    static DesktopKeys* Current();

    void ToggleHelp();
    void ToggleDebugCamera();
    void ToggleFps();
    void ToggleFullscreen();
    void Leave();

    bool helpShown() const;
    engine::GameObject* helpOverlay() const { return mHelp.get(); }
    // The debug camera that F2 engaged, while it is engaged.
    Quillon::Logic::DebugCamera* debugCamera() const;
    // The window was left (focus lost or minimised) and has not come back.
    bool away() const { return mAway; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame(float dt) override;
    void OnApplicationPause(bool paused) override;

private:
    void HandleNotification(const NotifyArgs& args);
    Quillon::Core::RTCamera* CameraOnScreen() const;
    void ReleaseDebugCamera(const std::string& why);
    void PauseRunningLevel();

    engine::Ref<engine::GameObject> mHelp;
    engine::Ref<Quillon::Logic::DebugCamera> mDebug;
    Quillon::Core::RTCameraType mDebugKind = Quillon::Core::RTCameraType::None;
    Quillon::Core::RTCameraType mLastOpened = Quillon::Core::RTCameraType::None;
    bool mInCharge = false;
    bool mAway = false;
};
