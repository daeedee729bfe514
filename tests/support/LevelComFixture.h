// Test support for the level-complete window and scene: a small scene ("levelcomtest") with the
// level-complete area (LevelCom on "LevelComArea", its "Box" with the integer "State", "ItemSlot",
// a light, a looping sound, a shelf for toPosition and the LevelCom camera) and the other two
// cameras, plus tables of its own written to the test's asset root, so that every number is
// known here. The window is the shipped layout.
//
//   class MyTest : public testing_support::LevelComTest {};
//   TEST_F(MyTest, ...) { Start(); Win(25); PlayOut(); ... Continue(); }
//
// The numbers: stage rows 1 to 3 with thresholds "10,20,30"; presses in table order 1, 2, 3, 7,
// 13, 14, 15 (7 and 15 count two pieces a punch), looks Star, Heart, Square, Moon, Circle, Clover
// and Sun (picture "Textures/JinDu/<look>", packed piece "Exhibition_<look>"); a new player owns
// 1 (in use) and 13.
// "PackingCubeTimes" 3, "PackingAnimTime" 0.5, "LevelComAddCountTime" 1, "LockPunchLevelTimes" 3.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/NotifyArgs.h"
#include "data/PlayerRecord.h"
#include "support/GameFixture.h"

class LevelCom;
namespace Quillon::UI {
class UI_LevelComLogic;
}

namespace testing_support {

class LevelComTest : public GameTest {
protected:
    LevelComTest();
    ~LevelComTest() override;

    // --- Before Start() ------------------------------------------------------------------------
    void Setting(const std::string& key, const std::string& value);
    void Write(const std::string& path, const std::string& text) { WriteAsset(path, text); }

    // Writes the settings, starts the services (as start-up does) and loads the scene.
    void Start();

    // --- Driving -------------------------------------------------------------------------------
    void Send(CLIENT_NOTIFI_ID id);
    void Send(CLIENT_NOTIFI_ID id, int value);
    // What the workshop window does when a level is won: opens the window, sends LEVEL_COM_INIT.
    void Win(int count);
    // Frames until the continue button shows (at most `limit` seconds); false on timeout.
    bool PlayOut(double limit = 20.0);
    // Clicks the continue button as a finger would.
    void Continue();
    // Win, PlayOut and Continue, then a frame for the closed window to go.
    void WinThrough(int count);
    void Seconds(double s);  // frames of 1/60 s for that long

    // --- Looking -------------------------------------------------------------------------------
    Quillon::Core::UPlayer& owner();
    // The save file as written ("player.dt" in the data directory).
    nlohmann::json Saved();
    Quillon::UI::UI_LevelComLogic& window();
    engine::GameObject& W(const std::string& path);  // below the open window
    ::LevelCom& scene();
    engine::GameObject& Area(const std::string& path);  // below "LevelComArea"
    std::string TextOf(const std::string& path);
    // The sprite path of the image at a path below the window ("" without a sprite).
    std::string SpriteOf(const std::string& path);
    // The presses in use in the record (User 1).
    std::vector<int> InUse();
    int Sent(CLIENT_NOTIFI_ID id) const;
    std::vector<std::string> SentArgs(CLIENT_NOTIFI_ID id) const;
    std::vector<double> SentTimes(CLIENT_NOTIFI_ID id) const;
    double Now();

private:
    struct Sent_ {
        CLIENT_NOTIFI_ID id;
        std::string arg;
        double time;
    };
    void Record(const ::NotifyArgs& args);

    std::vector<std::pair<std::string, std::string>> settings_;
    std::vector<Sent_> sent_;
};

}  // namespace testing_support
