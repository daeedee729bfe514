// RTCameraView: shows a render-texture camera's picture in a raw image: each frame it puts the
// texture of the registered camera of its kind into the raw image on its object (or clears it
// when no such camera is registered). Window layouts place it on their full-screen 3D area.
#pragma once

#include "core/RTCameraType.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace Quillon::Core {

class RTCameraView : public engine::Behaviour {
public:
    RTCameraType CameraType = RTCameraType::None;
    void VisitFields(engine::FieldVisitor& f) override { f.Enum("CameraType", CameraType); }

protected:
    void OnEnable() override { Bind(); }
    void OnFrame(float) override { Bind(); }

private:
    void Bind();
};

}  // namespace Quillon::Core
