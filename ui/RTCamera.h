// RTCamera: sits on each of the three scene cameras (workshop, level-complete, level-enter),
// registers the camera under its kind so that windows and scene controllers find it, and can
// give it a render texture of its own (the window shows the 3D area through it).
//
// A texture it makes itself (none set in the scene) follows the screen at the render scale of
// the quality in use (ui/RenderQuality.h), worked out again each frame as the screen changes.
//
// Only one of the three is live at a time: a window that shows one opens it (enabled, listener
// on, depth -1) and sends CAMERA_OPENED; each scene controller turns its own camera off (depth
// -2, listener off) when another kind is opened.
#pragma once

#include <map>
#include <memory>

#include "core/RTCameraType.h"
#include "ui/RenderQuality.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace Quillon::Core {

class RTCamera : public engine::Behaviour {
public:
    RTCameraType CameraType = RTCameraType::None;
    bool enableRT = false;
    // Set in the scene only to give the size; afterwards the texture this behaviour made.
    std::shared_ptr<engine::RenderTexture> CamRenderTexture;
    engine::Ref<engine::Camera> Camera;

    void VisitFields(engine::FieldVisitor& f) override;

    // The registry of the live cameras by kind (per engine).
    static std::map<RTCameraType, RTCamera*>& CameraDict();
    // The registered camera of that kind; throws std::runtime_error when none is registered.
    static RTCamera& Get(RTCameraType kind);

    // A window showing this camera: enable camera and listener, depth -1, send CAMERA_OPENED.
    static void OpenCamera(RTCameraType kind);
    // A scene controller turning its camera off: camera and listener disabled, depth -2.
    static void TurnOff(RTCameraType kind);

    // The quality the 3D areas are drawn at (Auto until the settings window hands the player's).
    static void SetRenderQuality(RenderQuality quality);
    static RenderQuality renderQuality();

protected:
    void OnCreate() override;
    void OnFrame(float) override;
    void OnDestroy() override;

private:
    void FollowTheScreen();
    bool registered_ = false;
    bool followsScreen_ = false;
};

}  // namespace Quillon::Core
