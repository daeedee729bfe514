/*
 * Create checks the layout and makes one lasting instance; from then on OnFrame polls the player
 * record and shows or hides the pill. The component sits on the root and switches only the child,
 * and mHideAt holds the hiding time, negative while nothing is due.
 */
#include "screens/SaveFailedNotice.h"

#include <stdexcept>

#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace Quillon {

void SaveFailedNotice::Create() {
    engine::Resources& resources = engine::Engine::Current().resources();
    // The watch has to exist before the load to collect its faults: a layout that loads but
    // reports a fault is refused too.
    engine::Resources::FaultWatch watch(resources);
    auto layout = resources.Load<engine::Template>(kLayout);
    if (!layout) throw std::runtime_error(std::string("there is no layout ") + kLayout + " for the save notice");
    if (!watch.faults().empty()) throw std::runtime_error(std::string(kLayout) + ": " + watch.faults().front());
    if (!layout->root().GetComponent<SaveFailedNotice>() || !layout->root().transform().Find(kPill))
        throw std::runtime_error(std::string(kLayout) + " must carry SaveFailedNotice on its root and a child \"" + kPill + "\"");
    engine::GameObject& notice = engine::Instantiate(*layout);
    notice.SetName("SaveFailedNotice");
    engine::DontDestroyOnLoad(notice);
}

engine::GameObject* SaveFailedNotice::Pill() {
    engine::Transform* t = gameObject().transform().Find(kPill);
    return t ? &t->gameObject() : nullptr;
}

void SaveFailedNotice::OnStart() {
    if (auto* pill = Pill()) pill->SetActive(false);
}

void SaveFailedNotice::OnFrame(float) {
    auto* users = Core::UserManager::Existing();
    const double now = engine().time().unscaledTime();
    if (users && users->TakeSaveFailedNotice()) {
        // A notice raised while the pill is showing extends it: shown at 10 s it would hide at 14
        // s, but raised again at 12 s it hides at 16 s.
        mHideAt = now + kShown;
        if (auto* pill = Pill()) pill->SetActive(true);
        engine::log::Info("save notice shown: 进度未能保存");
    }
    if (mHideAt >= 0 && now >= mHideAt) {
        mHideAt = -1.0;
        if (auto* pill = Pill()) pill->SetActive(false);
    }
}

}  // namespace Quillon
