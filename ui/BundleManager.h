// BundleManager: resources by path for the rest of the game: models to instantiate and sprites
// for image widgets. A missing model logs "load null asset, path=" and the path and returns
// absent; a missing sprite leaves the image as it was, quietly.
#pragma once

#include <memory>
#include <string>

#include "core/SingletonForMono.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
class Image;
}

namespace Quillon::Core {

class BundleManager : public SingletonForMono<BundleManager> {
public:
    template <class T>
    std::shared_ptr<T> LoadAssetBundle(const std::string& path) {
        auto r = engine::Engine::Current().resources().Load<T>(path);
        if (!r) engine::log::Info("load null asset, path=" + path);
        return r;
    }
    void SetAssetBundleSprite(engine::Image* image, const std::string& relatePath, const std::string& loadName);
};

}  // namespace Quillon::Core
