/*
 * Keeps one RTCamera per kind in a registry held by the engine; the static calls look a camera up
 * there for windows and scene controllers. OnCreate registers the camera and, with enableRT set,
 * gives it a texture, which FollowTheScreen refits each frame unless the scene fixed its size.
 * OpenCamera and TurnOff switch a registered camera together with its listener, and of the two
 * only OpenCamera tells the bus.
 */
#include "ui/RTCamera.h"

#include <stdexcept>

#include "core/ExNotify.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace Quillon::Core {

namespace {
struct Registry {
    std::map<RTCameraType, RTCamera*> cameras;
    RenderQuality quality = RenderQuality::Auto;
};

Registry& TheRegistry() { return engine::Engine::Current().ClassData<Registry>(); }
}  // namespace

void RTCamera::VisitFields(engine::FieldVisitor& f) {
    f.Enum("CameraType", CameraType);
    f.Bool("enableRT", enableRT);
    f.Asset("CamRenderTexture", CamRenderTexture);
}

std::map<RTCameraType, RTCamera*>& RTCamera::CameraDict() { return TheRegistry().cameras; }

void RTCamera::SetRenderQuality(RenderQuality quality) {
    // The quality is stored first because FollowTheScreen reads it back; the loop then applies it
    // at once to cameras already registered, and later ones pick it up in OnCreate.
    TheRegistry().quality = quality;
    for (auto& [kind, camera] : CameraDict()) camera->FollowTheScreen();
}

RenderQuality RTCamera::renderQuality() { return TheRegistry().quality; }

RTCamera& RTCamera::Get(RTCameraType kind) {
    auto& dict = CameraDict();
    auto it = dict.find(kind);
    if (it == dict.end())
        throw std::runtime_error("no render-texture camera of kind " + RTCameraTypeName(kind) + " is registered");
    return *it->second;
}

void RTCamera::OnCreate() {
    Camera = gameObject().GetComponent<engine::Camera>();
    auto& dict = CameraDict();
    // This check comes before registered_ is set, so a refused camera's OnDestroy does not remove
    // the entry of the first one.
    if (dict.count(CameraType))
        throw std::runtime_error("a second camera of kind " + RTCameraTypeName(CameraType) + " on " +
                                 gameObject().DebugName() + " is refused");
    dict[CameraType] = this;
    registered_ = true;
    // The camera is already registered here, so one without a texture can still be opened and
    // turned off by kind.
    if (!enableRT) return;
    int w = engine().platform().screenWidth(), h = engine().platform().screenHeight();
    const bool sized = CamRenderTexture != nullptr;
    if (sized) {
        w = CamRenderTexture->width();
        h = CamRenderTexture->height();
    }
    // 24-bit depth, 8 bits each of colour and alpha (the texture set in the scene only sized it).
    CamRenderTexture = std::make_shared<engine::RenderTexture>(w, h, 24);
    // Set before the call below, which returns at once while this is false; a texture sized by the
    // scene, say 512 by 512, keeps that size on any screen.
    followsScreen_ = !sized;
    FollowTheScreen();
    if (Camera) Camera->targetTexture = CamRenderTexture;
}

void RTCamera::FollowTheScreen() {
    if (!followsScreen_ || !CamRenderTexture) return;
    const glm::ivec2 screen(engine().platform().screenWidth(), engine().platform().screenHeight());
    float scale = RenderScale(renderQuality(), screen);
    CamRenderTexture->FollowScreen(scale);
    CamRenderTexture->FitScreen(screen);
}

void RTCamera::OnFrame(float) { FollowTheScreen(); }

void RTCamera::OnDestroy() {
    if (registered_) {
        auto& dict = CameraDict();
        if (auto it = dict.find(CameraType); it != dict.end() && it->second == this) dict.erase(it);
        registered_ = false;
    }
    if (CamRenderTexture) CamRenderTexture->Release();
}

void RTCamera::OpenCamera(RTCameraType kind) {
    RTCamera& rt = Get(kind);
    if (rt.Camera) {
        rt.Camera->SetEnabled(true);
        rt.Camera->depth = -1.0f;
    }
    if (auto* listener = rt.gameObject().GetComponent<engine::AudioListener>()) listener->SetEnabled(true);
    // Sent last, so that handlers find the camera already enabled.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::CAMERA_OPENED, kind);
}

void RTCamera::TurnOff(RTCameraType kind) {
    RTCamera& rt = Get(kind);
    if (rt.Camera) {
        rt.Camera->SetEnabled(false);
        rt.Camera->depth = -2.0f;
    }
    if (auto* listener = rt.gameObject().GetComponent<engine::AudioListener>()) listener->SetEnabled(false);
}

}  // namespace Quillon::Core
