// The map and stage windows, and the level-enter screen's way to the map: the slots filled from
// the stage rows and the record, the scroll toward the player's stage, the stage window's Enter
// taking the lobby road, the map button, and the settings button staying on top of it all.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ExNotify.h"
#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/UI_Map.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

using Id = CLIENT_NOTIFI_ID;

// Only the level-enter camera: what the level-enter window shows.
const char* kScene = R"({"objects": [
  {"name": "LevelEnterCamera", "components": [{"type": "Camera", "enabled": false, "depth": -2},
     {"type": "RTCamera", "CameraType": 3}, {"type": "AudioListener", "enabled": false}]}]})";

// Opens the map, stage, level-enter, lobby and settings windows through the UI manager and checks
// what a player would see and could tap. A test first writes any assets of its own, then calls
// Begin, which starts the services and loads the scene, then Progress if it needs a certain
// record, and only then opens windows. Clicks carry the flow from map slot to stage window to
// workshop, while a recorder object notes in heard_ which windows were open when a notification
// arrived. PlayersStage and Slots reuse the same fixture with parameters, for a player's stage and
// for a small map with known heights.
class MapWindow : public testing_support::GameTest {
protected:
    MapWindow() {
        WriteAsset("Scenes/maptest.json", kScene);
        // A stand-in for the workshop window, which belongs to a layer above this one.
        WriteAsset("UI/Windows/WorkshopWnd.json", R"({"name": "WorkshopWnd",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"type": "UI_TipLogic"}]})");
    }
    // Kept apart from the constructor so that a test can replace the stage rows or the map layout
    // before the services start. It also has to return void, because ASSERT_TRUE returns from the
    // function it stands in; that ends Begin only, not the test that called it.
    void Begin() {
        e().platform().SetScreenSize({540, 960});
        StartServices();
        ASSERT_TRUE(e().scenes().LoadSceneNow("maptest"));
        struct Recorder : Behaviour {
            std::vector<std::string>* out = nullptr;
            void OnEnable() override {
                // Both notifications go to one handler, so heard_ keeps them in the order they
                // arrived.
                for (Id id : {Id::WORKSHOP_ENTER_GAME, Id::LEVEL_ENTER_CLOSR_BUBBLE})
                    ExNotify::Instance().RegisterNotify(id, this, &Recorder::On);
            }
            void On(const NotifyArgs& a) {
                // What is open when it is heard, in opening order.
                std::string line = a.NotifyID == Id::WORKSHOP_ENTER_GAME ? "enter:" : "bubble:";
                // A line is the kind followed by the open windows, for example "enter: SetUpWnd
                // LobbyWnd". With nothing open it is just the prefix.
                for (const auto& w : Quillon::Core::UIManager::Instance().OpenWindows()) line += " " + w;
                out->push_back(line);
            }
        };
        GameObject& r = GameObject::Create("Recorder");
        r.AddComponent<Recorder>().out = &heard_;
        // Keeps the recorder alive if a step of the test loads another scene.
        e().DontDestroyOnLoad(r);
        // Messages from starting up are dropped, so later counts of log lines cover only what the
        // test itself causes.
        log::ClearCaptured();
    }
    Quillon::Core::UPlayer& owner() { return Quillon::Core::UserManager::Instance().Owner(); }
    // Stages up to `last` open, MaxStage `maxStage`.
    void Progress(int last, int maxStage) {
        // The open stages and MaxStage are set separately and may disagree: Progress(2, 3) opens
        // stages 1 and 2 while MaxStage is 3. Call it after Begin and before the map opens.
        for (auto& s : owner().StageList) s.IsUnlock = s.Id <= last;
        owner().MaxStage = maxStage;
    }
    GameObject& Map(const std::string& path) {
        GameObject* g = At("Canvas/RootA/MapWnd/" + path);
        // Throwing names the wrong path in the test's failure, where a null pointer would only
        // crash at some later use. The map window has to be open by then.
        if (!g) throw std::runtime_error("no " + path + " in the map window");
        return *g;
    }
    GameObject& Slot(int n) { return Map("m_ScrollView/Viewport/Content/Slots/Slot_" + std::to_string(n)); }
    ScrollRect& Scroll() { return *Map("m_ScrollView").GetComponent<ScrollRect>(); }
    std::string TextOf(GameObject& g) { return g.GetComponent<Text>()->text(); }
    // Whether a finger at the centre of the element touches it (on screen, nothing over it).
    bool Reachable(GameObject& g) {
        GameObject* hit = e().ui().Raycast(CenterOf(g));
        // A hit on a child counts too, since a picture or label inside a button may be what the
        // ray meets first.
        return hit && (hit == &g || hit->transform().IsChildOf(g.transform()));
    }
    void OpenMap() {
        ASSERT_NE(ui().OpenWndBy("MapWnd"), nullptr);
        Frames(2);  // the scroll waits for the end of a frame
    }

    std::vector<std::string> heard_;
};

// --- The shipped map ---------------------------------------------------------------------------

TEST_F(MapWindow, TheShippedMapHasTwentyFourSlotsAndFillsOnePerStageRow) {
    Begin();
    // This test writes no rows of its own, so the count comes from the loaded table and the checks
    // below adapt to it.
    const size_t rows = Quillon::Core::TableManager::Instance().GetPStageData()->size();
    OpenMap();
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE("slot " + std::to_string(n));
        GameObject& slot = Slot(n);
        auto* item = slot.GetComponent<Quillon::UI::UI_MapItemCtrl>();
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->StageBtn, nullptr);
        EXPECT_NE(item->mapName, nullptr);
        EXPECT_NE(item->LockImage, nullptr);
        // Slots beyond the last row are not filled, so only their parts are checked and not their
        // names.
        if (size_t(n) <= rows) {
            EXPECT_EQ(TextOf(slot.transform().Find("MapName")->gameObject()), "第" + std::to_string(n) + "关");
        }
    }
    // With more than 24 rows the extra ones have no slot and are logged, so an empty log can be
    // demanded only up to 24.
    if (rows <= 24) {
        EXPECT_TRUE(log::Matching("不存在请检查").empty()) << "every stage row has its slot";
    }
    // A new player: the first stage is open, the second locked.
    EXPECT_TRUE(Slot(1).transform().Find("StageBtn")->gameObject().activeSelf());
    EXPECT_FALSE(Slot(1).transform().Find("LockImage")->gameObject().activeSelf());
    EXPECT_FALSE(Slot(2).transform().Find("StageBtn")->gameObject().activeSelf());
    EXPECT_TRUE(Slot(2).transform().Find("LockImage")->gameObject().activeSelf());
    Click(Map("m_BtnClose"));
    EXPECT_FALSE(ui().CheckWndOpened("MapWnd"));
}

// Builds n stage rows with ids from 1 to n that differ only in id and in unlock_default, which is
// 1 for the first row and 0 for the rest. The comma goes before each row but the first, and n = 0
// gives an empty list.
std::string StageRows(int n) {
    std::string rows = "[";
    for (int id = 1; id <= n; ++id)
        rows += std::string(id > 1 ? "," : "") + R"({"id": )" + std::to_string(id) + R"(, "cube_num": "1,1", "click_move": 1,
            "star_count": "6,10,14", "unlock_default": )" + (id == 1 ? "1" : "0") +
                R"(, "stage_dis": 0.28, "max_hor": 10, "max_ver": 2, "ver_num": 0.3})";
    return rows + "]";
}

// The map opens with whole rows below its title bar: no slot is drawn under the bar or cut by
// the list's edges, at the bottom end of the list (a new player) as at its top end.
TEST_F(MapWindow, TheMapShowsWholeSlotsBelowItsTitleBar) {
    // Written before Begin so that the table is loaded from it. With 24 rows every slot of the
    // shipped map has a stage.
    WriteAsset("Config/cfg_pstage.json", StageRows(24));
    Begin();
    OpenMap();
    auto box = [](GameObject& g) {  // {bottom, top} in canvas units
        glm::vec3 c[4];
        // Corners 0 and 1 are the lower and upper left ones, so their y values give the vertical
        // extent.
        g.GetComponent<RectTransform>()->GetWorldCorners(c);
        return std::pair<float, float>{c[0].y, c[1].y};
    };
    const auto [viewBottom, viewTop] = box(Map("m_ScrollView/Viewport"));
    EXPECT_LE(viewTop, box(Map("Top")).first + 0.5f) << "the list ends at the title bar instead of running under it";
    const float barBottom = box(Map("Top/Edge")).first;  // the bar's lower edge line hangs below it
    // 0 is the bottom end of the list and 1 the top end.
    for (float position : {0.0f, 1.0f}) {
        Scroll().SetVerticalNormalizedPosition(position);
        Frames(1);
        int whole = 0;
        for (int n = 1; n <= 24; ++n) {
            SCOPED_TRACE("slot " + std::to_string(n) + " at scroll " + std::to_string(position));
            const auto [bottom, top] = box(Slot(n));
            const bool outside = top <= viewBottom || bottom >= viewTop;
            // The upper limit is barBottom and not viewTop: the bar's edge line hangs into the
            // view, so a slot could be inside the viewport and still be partly covered.
            const bool inside = bottom >= viewBottom && top <= barBottom;
            // At the bottom end each slot must be wholly in or wholly out. At the top end a row
            // may be cut by the lower edge of the screen, so only the side toward the bar is
            // checked.
            if (position == 0.0f) {
                EXPECT_TRUE(outside || inside) << bottom << ".." << top << " against " << viewBottom << ".." << barBottom;
            } else if (!outside) {
                EXPECT_LE(top, barBottom) << "the top end of the list is whole below the bar";
            }
            whole += inside;
        }
        EXPECT_GE(whole, 12) << "at least four rows of three on screen";
    }
}

class PlayersStage : public MapWindow, public ::testing::WithParamInterface<int> {};

// Wherever the player has got to, the map opens with that stage on screen and tappable.
TEST_P(PlayersStage, TheMapOpensWithThePlayersStageInReach) {
    WriteAsset("Config/cfg_pstage.json", StageRows(24));
    Begin();
    const int stage = GetParam();
    // The player's stage is both the last open one and MaxStage, so its button must be active and
    // the list must have moved to it.
    Progress(stage, stage);
    OpenMap();
    GameObject& button = Slot(stage).transform().Find("StageBtn")->gameObject();
    ASSERT_TRUE(button.activeInHierarchy());
    // Checked before the click, so a slot that is off screen or covered fails here and not as a
    // puzzling stage number further down.
    EXPECT_TRUE(Reachable(button));
    Click(button);
    EXPECT_EQ(StageProxy::Instance().Stage(), stage);
    EXPECT_TRUE(ui().CheckWndOpened("StageWnd"));
}

// Range leaves out its end, so this runs stages 1 to 24, one for each slot.
INSTANTIATE_TEST_SUITE_P(Stages, PlayersStage, ::testing::Range(1, 25));

// --- Slots and scrolling, on a small map of known sizes ------------------------------------------

// Three slots 150, 950 and 1350 units above the bottom of a 1900-unit list, with margins of 50
// above and below: the slots stand at 200, 1000 and 1400 of a 2000-unit content.
std::string SmallMap() {
    std::string slots;
    const int heights[] = {150, 950, 1350};
    for (int i = 0; i < 3; ++i) {
        if (i) slots += ",";
        // The slots hang from the bottom edge of their parent, so the heights count upward. The
        // names start at Slot_1 because rows are matched to slots by that number.
        slots += R"({"name": "Slot_)" + std::to_string(i + 1) + R"(", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
            "size": [200, 200], "pos": [0, )" + std::to_string(heights[i]) + R"(]}, "components": [{"type": "UI_MapItemCtrl"}],
          "children": [
            {"name": "StageBtn", "rect": {"size": [160, 160]}, "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "MapName", "rect": {"size": [200, 60]}, "components": [{"type": "Text", "text": "layout"}]},
            {"name": "LockImage", "rect": {"size": [160, 160]}, "components": [{"type": "Image"}]}]})";
    }
    // The object names repeat those of the shipped window, since Slot and Scroll look them up by
    // path. Content's own height of 100 does not last: the layout group and the fitter make it 50
    // + 1900 + 50 = 2000.
    return R"({"name": "MapWnd", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "components": [{"type": "UI_MapLogic"}],
      "children": [
        {"name": "m_ScrollView", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Image"}, {"type": "ScrollRect", "content": {"ref": "m_ScrollView/Viewport/Content"},
                         "viewport": {"ref": "m_ScrollView/Viewport"}, "horizontal": false}],
         "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
           "components": [{"type": "RectMask2D"}],
           "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 100]},
             "components": [{"type": "VerticalLayoutGroup", "padding": {"top": 50, "bottom": 50}, "childControlWidth": true},
                            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
             "children": [{"name": "Slots", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 1900]},
               "children": [)" + slots + R"(]}]}]}]},
        {"name": "m_BtnClose", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]}]})";
}

// One case for the small map: how many stage rows exist, how far the player has got, and what the
// list and the log should show afterwards.
struct ScrollCase {
    const char* name;
    int rows;
    int maxStage;
    float position;  // the list's normalised position afterwards (1 is where it opens)
    std::vector<int> skipped;  // rows without a slot
};
// GoogleTest finds this by its name and prints the case's name in messages; without it the struct
// would be shown as raw bytes.
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class Slots : public MapWindow, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Slots, RowsFillTheirSlotsAndTheListScrollsOnlyPastHalfWay) {
    const ScrollCase& c = GetParam();
    WriteAsset("UI/Windows/MapWnd.json", SmallMap());
    WriteAsset("Config/cfg_pstage.json", StageRows(c.rows));
    Begin();
    // Stages 1 and 2 are open in every case, and only MaxStage varies. That is why the lock checks
    // below compare with 2 and not with a value from the case.
    Progress(2, c.maxStage);
    OpenMap();
    EXPECT_NEAR(Scroll().verticalNormalizedPosition(), c.position, 1e-3f);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("slot " + std::to_string(n));
        GameObject& slot = Slot(n);
        GameObject& button = slot.transform().Find("StageBtn")->gameObject();
        GameObject& lock = slot.transform().Find("LockImage")->gameObject();
        // The layout leaves both the button and the lock active, a mix that a filled slot never
        // shows, so an untouched slot is easy to tell from a filled one.
        if (n > c.rows) {  // no row: the slot stays as laid out
            EXPECT_EQ(TextOf(slot.transform().Find("MapName")->gameObject()), "layout");
            EXPECT_TRUE(button.activeSelf());
            EXPECT_TRUE(lock.activeSelf());
            continue;
        }
        EXPECT_EQ(TextOf(slot.transform().Find("MapName")->gameObject()), "第" + std::to_string(n) + "关");
        EXPECT_EQ(button.activeSelf(), n <= 2);
        EXPECT_EQ(lock.activeSelf(), n > 2);
    }
    // The total together with one match for each listed row proves that exactly those rows were
    // reported. With 5 rows and 3 slots, these are rows 4 and 5.
    EXPECT_EQ(log::Matching("不存在请检查").size(), c.skipped.size());
    for (int row : c.skipped)
        EXPECT_EQ(log::Matching("Slots/Slot_" + std::to_string(row)).size(), 1u) << "row " << row << " is skipped";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Slots,
    ::testing::Values(ScrollCase{"BelowHalfWayStaysAtTheBottom", 3, 1, 0.0f, {}},
                      ScrollCase{"ExactlyHalfWayStaysAtTheBottom", 3, 2, 0.0f, {}},
                      ScrollCase{"PastHalfWayScrollsToTheSlot", 3, 3, 0.7f, {}},
                      ScrollCase{"MoreRowsThanSlots", 5, 3, 0.7f, {4, 5}},
                      ScrollCase{"MaxStageMatchesNoSlot", 5, 5, 0.0f, {4, 5}},
                      ScrollCase{"FewerRowsThanSlots", 2, 2, 0.0f, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The stage window ----------------------------------------------------------------------------

TEST_F(MapWindow, ASlotOpensItsStageAndCloseGoesBackToTheMap) {
    Begin();
    Progress(3, 3);
    // The level is chosen to differ from the stage tapped, so the texts below show which of the
    // two numbers they use.
    owner().Level = 11;  // ten orders done: stage 2 is a board layout, the orders go on at 11
    OpenMap();
    EXPECT_EQ(TextOf(Map("Top/m_Subtitle")), "每关是一种板子摆法，订单接着从第 11 单算");
    Click(Slot(2).transform().Find("StageBtn")->gameObject());
    EXPECT_EQ(StageProxy::Instance().Stage(), 2);
    ASSERT_TRUE(ui().CheckWndOpened("StageWnd"));
    auto text = [&](const char* path) { return TextOf(*At(std::string("Canvas/RootA/StageWnd/root/") + path)); };
    EXPECT_EQ(text("m_txtStageName"), "第2关");
    EXPECT_EQ(text("Info"), "用这一关的板子摆法接单，\n订单照旧算第 11 单。");
    EXPECT_EQ(text("m_txtTarget"), "0");
    EXPECT_EQ(text("m_txtTime"), "0");
    EXPECT_TRUE(log::Matching("不存在请检查").empty());
    Click(*At("Canvas/RootA/StageWnd/root/m_BtnClose"));
    EXPECT_FALSE(ui().CheckWndOpened("StageWnd"));
    EXPECT_TRUE(ui().CheckWndOpened("MapWnd"));
    EXPECT_EQ(StageProxy::Instance().Stage(), 2) << "the selection stays";
}

TEST_F(MapWindow, EnterClosesTheStageAndTheMapThenTakesTheLobbyRoadToTheWorkshop) {
    Begin();
    Progress(3, 3);
    ui().OpenWndBy("LevelEnterWnd");
    ui().OpenWndBy("SetUpWnd");
    Frames(1);
    // The map button stays inactive until the arrival has ended, so this signal has to come before
    // the click on it.
    ExNotify::Instance().SendNotification(Id::LEVEL_ENTER_ANIME_END);
    Click(*At("Canvas/RootA/LevelEnterWnd/m_MapBtn"));
    Frames(1);
    Click(Slot(3).transform().Find("StageBtn")->gameObject());
    Click(*At("Canvas/RootA/StageWnd/root/m_BtnEnter"));
    // The two lines fix the order of the steps. The bubble is closed while the level-enter window
    // is still open, and the workshop is told once the lobby is open but before its own window is.
    EXPECT_EQ(heard_, (std::vector<std::string>{"bubble: LevelEnterWnd SetUpWnd", "enter: SetUpWnd LobbyWnd"}))
        << "the stage, map and level-enter windows are closed before the workshop hears of it";
    EXPECT_EQ(ui().OpenWindows(), (std::vector<std::string>{"SetUpWnd", "LobbyWnd", "WorkshopWnd"}));
    EXPECT_EQ(StageProxy::Instance().Stage(), 3)
        << "the stage picked is the one selected when the workshop is entered (its board geometry)";
}

// --- The level-enter screen's map button, and the settings button over everything -------------

TEST_F(MapWindow, TheMapButtonShowsWithTheOrderPanelAndTheMapClosesBackToTheOrder) {
    Begin();
    ui().OpenWndBy("LevelEnterWnd");
    Frames(1);
    GameObject& button = *At("Canvas/RootA/LevelEnterWnd/m_MapBtn");
    EXPECT_FALSE(button.activeSelf()) << "not while the minibus arrives";
    ExNotify::Instance().SendNotification(Id::LEVEL_ENTER_ANIME_END);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(At("Canvas/RootA/LevelEnterWnd/m_ButtonPanel")->activeSelf());
    // The second round shows that closing the map leaves the button and the order usable for
    // opening it again.
    for (int round = 0; round < 2; ++round) {
        Click(button);
        ASSERT_TRUE(ui().CheckWndOpened("MapWnd"));
        // The last child of a root is drawn over its siblings, so the map has to be at the end of
        // RootA to cover the order.
        EXPECT_EQ(ui().RootA()->transform().children().back(), &ui().FindOpen("MapWnd")->transform()) << "over the order";
        Frames(1);
        Click(Map("m_BtnClose"));
        Frames(1);
        EXPECT_FALSE(ui().CheckWndOpened("MapWnd"));
        EXPECT_TRUE(ui().CheckWndOpened("LevelEnterWnd"));
        EXPECT_TRUE(Reachable(*At("Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn"))) << "the order is back";
    }
}

TEST_F(MapWindow, TheSettingsButtonStaysOnTopAndWorksAfterAnyNumberOfLevels) {
    Begin();
    ui().OpenWndBy("LevelEnterWnd");  // as the loading window leaves it
    ui().OpenWndBy("SetUpWnd");
    Frames(1);
    // Looked up once and kept through the loop, which is possible because the settings window is
    // never closed there.
    GameObject& gear = *At("Canvas/RootC/SetUpWnd/m_SetUpButton");
    GameObject& panel = *At("Canvas/RootC/SetUpWnd/m_DiBan");
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("after level " + std::to_string(level));
        // The level-complete window's continue button opens the level-enter window again.
        ui().CloseWndBy("LevelEnterWnd");
        // Reopening makes the level-enter window the most recently opened one. It goes under RootA
        // while the settings window sits under RootC, so the gear must still be the first thing a
        // tap meets.
        ui().OpenWndBy("LevelEnterWnd");
        Frames(1);
        EXPECT_EQ(e().ui().Raycast(CenterOf(gear)), &gear);
        Click(gear);
        EXPECT_TRUE(panel.activeSelf());
        // Closing the panel brings each round back to the same state, so the next one again proves
        // that the gear opens it.
        Click(*At("Canvas/RootC/SetUpWnd/m_DiBan/m_Close"));
        EXPECT_FALSE(panel.activeSelf());
    }
    ExNotify::Instance().SendNotification(Id::LEVEL_ENTER_ANIME_END);
    Click(*At("Canvas/RootA/LevelEnterWnd/m_MapBtn"));
    Frames(1);
    EXPECT_EQ(e().ui().Raycast(CenterOf(gear)), &gear) << "over the map too";
}

}  // namespace
