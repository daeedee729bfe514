/*
 * Binding is repeated each frame because the camera may register or go away after this view is
 * enabled.
 */
#include "ui/RTCameraView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "ui/RTCamera.h"

namespace Quillon::Core {

void RTCameraView::Bind() {
    auto* image = gameObject().GetComponent<engine::RawImage>();
    if (!image) return;
    auto& dict = RTCamera::CameraDict();
    auto it = dict.find(CameraType);
    // Stays null without a camera or texture, which clears the image.
    std::shared_ptr<engine::Texture> texture;
    if (it != dict.end() && it->second->CamRenderTexture) texture = it->second->CamRenderTexture;
    if (image->texture != texture) image->texture = texture;
}

}  // namespace Quillon::Core
