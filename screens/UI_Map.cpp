/*
 * Fills the map's slots from the stage table and scrolls toward the player's furthest stage.
 * InitMap hands each row to its slot's UI_MapItemCtrl and notes the height of the MaxStage slot,
 * which ScrollToSlot turns into a scroll position once the frame has ended. An item keeps a
 * pointer to its row; a click passes the row's id to StageProxy before the stage window opens,
 * because that window reads it there.
 */
#include "screens/UI_Map.h"

#include <algorithm>

#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_Map::Init() {
    engine::GameObject* view = UIHelper::GetObject(&gameObject(), "m_ScrollView");
    m_ScrollView = view ? view->GetComponent<engine::ScrollRect>() : nullptr;
    m_BtnClose = UIHelper::GetButton(&gameObject(), "m_BtnClose");
    // Optional: a layout without the line still makes a map.
    if (engine::Transform* t = gameObject().transform().Find("Top/m_Subtitle")) m_Subtitle = t->gameObject().GetComponent<engine::Text>();
}

void UI_MapLogic::Ready() {
    UIHelper::AddButtonClick(m_BtnClose, [this] { OnCloseClick(); });
    if (m_Subtitle) m_Subtitle->SetText(Core::Texts::Format("map.subtitle", Core::UserManager::Instance().Owner().Level));
    InitMap();
}

void UI_MapLogic::OnCloseClick() { Core::UIManager::Instance().CloseWndBy("MapWnd"); }

void UI_MapLogic::InitMap() {
    const auto* rows = Core::TableManager::Instance().GetPStageData();
    engine::RectTransform* content = m_ScrollView ? m_ScrollView->content.get() : nullptr;
    if (!rows || !content) {
        engine::log::Error("the map window has no stage table or no scroll content");
        return;
    }
    int maxStage = Core::UserManager::Instance().Owner().MaxStage;
    auto* list = content->gameObject().GetComponent<engine::VerticalLayoutGroup>();
    float height = 0.0f;
    for (size_t i = 0; i < rows->size(); ++i) {
        const PStage& row = *(*rows)[i];
        // Slots are numbered by the row's position in the table, not by its id: row 0 fills
        // Slot_1. A row without a slot is skipped and the rest still fill.
        engine::RectTransform* slot = UIHelper::GetRectTransform(&content->gameObject(), "Slots/Slot_" + std::to_string(i + 1));
        if (!slot) continue;
        auto* item = slot->gameObject().GetComponent<UI_MapItemCtrl>();
        if (!item) {
            engine::log::Error("the map slot \"" + slot->gameObject().name() + "\" carries no UI_MapItemCtrl");
            continue;
        }
        item->UpdateItem(row);
        // This match is by id, unlike the slot's name. If no filled slot matches, height stays 0
        // and the list shows its bottom end.
        if (row.id == maxStage) height = slot->anchoredPosition().y + float(list ? list->padding.bottom : 0);
    }
    StartSequence(ScrollToSlot(height));
}

engine::Sequence UI_MapLogic::ScrollToSlot(float height) {
    co_await engine::EndOfFrame();  // the content's size is final at the end of the frame
    engine::RectTransform* content = m_ScrollView ? m_ScrollView->content.get() : nullptr;
    if (!content) co_return;
    float contentHeight = content->rect().height;
    float ratio = contentHeight > 0.0f ? height / contentHeight : 0.0f;
    // With a content height of 1600, a height of 1000 gives 0.625 and is used, while 700 gives
    // 0.4375 and becomes 0.
    m_ScrollView->SetVerticalNormalizedPosition(ratio > 0.5f ? ratio : 0.0f);
}

void UI_MapItemCtrl::OnCreate() {
    StageBtn = UIHelper::GetButton(&gameObject(), "StageBtn");
    mapName = UIHelper::GetText(&gameObject(), "MapName");
    LockImage = UIHelper::GetImage(&gameObject(), "LockImage");
    UIHelper::AddButtonClick(StageBtn, [this] { OnStageClick(); });
}

void UI_MapItemCtrl::UpdateItem(const PStage& stage) {
    // Only the address is kept, so the row must outlive this slot's use of it.
    pStage = &stage;
    if (mapName) mapName->SetText(Core::Texts::Format("map.stage", stage.id));
    const auto& list = Core::UserManager::Instance().Owner().StageList;
    auto entry = std::find_if(list.begin(), list.end(), [&](const UStage& s) { return s.Id == stage.id; });
    // A stage missing from the player's StageList counts as locked, just like one whose IsUnlock
    // is false.
    bool unlocked = entry != list.end() && entry->IsUnlock;
    UIHelper::SetActive(unlocked, {StageBtn});
    UIHelper::SetActive(!unlocked, {LockImage});
}

void UI_MapItemCtrl::OnStageClick() {
    // pStage is null until UpdateItem has run.
    if (!pStage) return;
    StageProxy::Instance().SetStage(pStage->id);
    Core::UIManager::Instance().OpenWndBy("StageWnd");
}

}  // namespace Quillon::UI
