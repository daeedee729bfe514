/*
 * Sprite paths are folder and name joined by a slash, so "ui" and "coin" load "ui/coin"; a null
 * image is tolerated.
 */
#include "ui/BundleManager.h"

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace Quillon::Core {

void BundleManager::SetAssetBundleSprite(engine::Image* image, const std::string& relatePath, const std::string& loadName) {
    auto sprite = engine().resources().Load<engine::Sprite>(relatePath + "/" + loadName);
    if (sprite && image) image->sprite = sprite;
}

}  // namespace Quillon::Core
