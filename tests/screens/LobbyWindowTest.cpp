// The lobby window: a step on the road of play that enters the workshop once per fresh opening.
#include <gtest/gtest.h>

#include "core/ExNotify.h"
#include "engine/core/Log.h"
#include "screens/UI_Lobby.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

class LobbyWindow : public testing_support::GameTest {
protected:
    LobbyWindow() {
        StartServices();
        // A stand-in for the workshop window, which belongs to a layer above this one.
        WriteAsset("UI/Windows/WorkshopWnd.json", R"({"name": "WorkshopWnd",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"type": "UI_TipLogic"}]})");
        struct Counter : Behaviour {
            std::vector<std::string>* out = nullptr;
            void OnEnable() override {
                ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME, this, &Counter::On);
            }
            void On(const NotifyArgs&) {
                // What is open when the workshop hears of it: the workshop window is not yet.
                out->push_back(Quillon::Core::UIManager::Instance().CheckWndOpened("WorkshopWnd") ? "enter, workshop open"
                                                                                                 : "enter");
            }
        };
        GameObject::Create("Counter").AddComponent<Counter>().out = &sent_;
        log::ClearCaptured();
    }
    std::vector<std::string> sent_;
};

TEST_F(LobbyWindow, EachFreshOpeningEntersTheWorkshopOnceThenOpensTheWorkshopWindow) {
    GameObject* lobby = ui().OpenWndBy("LobbyWnd");
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(sent_, std::vector<std::string>{"enter"});
    EXPECT_TRUE(ui().CheckWndOpened("WorkshopWnd"));
    EXPECT_EQ(ui().OpenWindows(), (std::vector<std::string>{"LobbyWnd", "WorkshopWnd"}));  // the workshop lies over it
    auto* logic = lobby->GetComponent<Quillon::UI::UI_LobbyLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_NE(logic->m_SettingBtn, nullptr);
    EXPECT_TRUE(log::Matching("m_SettingBtn").empty());
    Frames(1);

    ui().OpenWndBy("LobbyWnd");  // opened again while open: brought to the top, nothing entered
    EXPECT_EQ(sent_.size(), 1u);

    ui().CloseWndBy("LobbyWnd");
    ui().CloseWndBy("WorkshopWnd");
    Frames(1);
    ui().OpenWndBy("LobbyWnd");
    EXPECT_EQ(sent_, (std::vector<std::string>{"enter", "enter"}));
}

}  // namespace
