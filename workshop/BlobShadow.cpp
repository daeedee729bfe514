/*
 * Puts the picture of the owner's current press on the shadow projector. Each WORKSHOP_ENTER_GAME
 * heard while enabled leads from usedPunchId to a table row, from the row to a picture path, and
 * from there to the projector's material. A missing row, projector or picture throws before the
 * material is touched, so the earlier picture stays.
 */
#include "workshop/BlobShadow.h"

#include <stdexcept>

#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/NotifyList.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace {
// What it hears, subscribed while it is enabled.
const NotifyList kHeard{CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME};
}  // namespace

void BlobShadow::OnEnable() { kHeard.Subscribe(this, &BlobShadow::HandleNotification); }

void BlobShadow::OnDisable() { kHeard.Unsubscribe(this); }

void BlobShadow::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID != CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME) return;
    // Read anew at each notification, so a press changed between levels shows its own shadow at
    // the next entry.
    int id = Quillon::Core::UserManager::Instance().Owner().usedPunchId;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the press shadow: there is no press row " + std::to_string(id));
    auto* projector = gameObject().GetComponent<engine::Projector>();
    if (!projector) throw std::runtime_error("the press shadow \"" + gameObject().Path() + "\" has no projector");
    std::string path = std::string(Quillon::Core::Const::SPRITE_TOUYING) + "/" + row->Image_touying;
    auto picture = engine().resources().Load<engine::Texture>(path);
    if (!picture) throw std::runtime_error("the press shadow: there is no picture " + path);
    projector->material()->SetTexture("_ShadowTex", std::move(picture));
}
