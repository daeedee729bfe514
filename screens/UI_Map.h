// The map window "MapWnd": a scroll list of stage slots ("Slots/Slot_{n}" in the scroll content,
// each with a UI_MapItemCtrl showing the stage number and its button or lock); it scrolls toward
// the slot of the player's MaxStage. A slot's button selects that stage (StageProxy.Stage, which
// gives the workshop its board geometry) and opens the stage window.
//
// The map's own close button ("m_BtnClose") leaves it for the screen it was opened from.
//
// The scroll position: the slot's anchored height plus the list's bottom margin over the content's
// height, used only above 0.5 (else the list shows its bottom end); the game has always placed it
// this way.
#pragma once

#include "core/ProxyBase.h"
#include "engine/core/Sequence.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
struct PStage;

namespace Quillon::UI {

class MapProxy : public ProxyBase<MapProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class UI_Map : public UIBase {
public:
    void Init() override;
    engine::ScrollRect* m_ScrollView = nullptr;
    engine::Button* m_BtnClose = nullptr;
    // Under the title: what a stage is (a board layout) and that the orders go on from 第 N 单.
    engine::Text* m_Subtitle = nullptr;
};

class UI_MapLogic : public UI_Map {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;

    void InitMap();
    void OnCloseClick();

private:
    engine::Sequence ScrollToSlot(float height);
};

// One slot of the map.
class UI_MapItemCtrl : public engine::Behaviour {
public:
    engine::Button* StageBtn = nullptr;
    engine::Text* mapName = nullptr;
    engine::Image* LockImage = nullptr;
    const PStage* pStage = nullptr;

    void UpdateItem(const PStage& stage);

protected:
    void OnCreate() override;

private:
    void OnStageClick();
};

}  // namespace Quillon::UI
