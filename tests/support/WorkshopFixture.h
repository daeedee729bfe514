// Test support for the workshop: a small workshop scene ("workshoptest") with the controller, the
// press frame and carriage, both hands, the fall slot and the templates, plus test tables and
// models written to the test's own asset root, so that every timing and length is known here.
//
//   class MyTest : public testing_support::WorkshopTest {};
//   TEST_F(MyTest, ...) { Boards("1,1"); Start(); EnterLevel(); Begin(); HoldGo(); Seconds(1); ... }
//
// The numbers: the press strokes down 0.2 s, up 0.1 s, rests 0.05 s; the board slides at 1 unit/s;
// a punch counts 2 (cube_count); boards are 2.8 long with the plate's left end at x -0.3 and the
// anchors 0.05 in from the ends; "CubeTime" 0.1, "PunchStopTime" 1.5, "NoOperationTime" 5.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/NotifyArgs.h"
#include "support/GameFixture.h"

namespace Quillon::Logic {
class Game;
}
class Punch;
class MouseCube;

namespace testing_support {

class WorkshopTest : public GameTest {
protected:
    WorkshopTest();
    ~WorkshopTest() override;

    // --- Before Start(): what the tables and models say ----------------------------------------
    // The level's stage row: its board list (empty: no row, so the level's boards are drawn).
    void Boards(const std::string& cubeNum, int clickMove = 1);
    void Setting(const std::string& key, const std::string& value);
    void StageGeometry(int maxHor, int maxVer, float stageDis = 0.28f, float verNum = 0.3f);
    void CubeWeights(const std::vector<std::pair<int, int>>& idWeight);
    // A board kind's weights in the bands of drawn levels ("band_weight", with "CubeBands").
    void BandWeights(int id, const std::string& weights) { bandWeights_[id] = weights; }
    // A board model of that id (also one not in the board table), plate length, its special;
    // extra children of the root and extra components of the plate, each starting with ", ".
    void Board(int id, float length = 2.8f, int special = 1, const std::string& extraRoot = "",
               const std::string& plateComponents = "");
    // A board model written whole ("Model/Stage/Stage{id}").
    void BoardModel(int id, const std::string& doc);
    void Write(const std::string& path, const std::string& text) { WriteAsset(path, text); }
    // More components on the controller's object, and more root objects of the scene, each
    // starting with ", " (scene document text).
    void GameComponents(const std::string& components) { gameComponents_ += components; }
    void SceneObjects(const std::string& objects) { sceneObjects_ += objects; }

    // Writes the tables and models, starts the services and loads the workshop scene.
    void Start();

    // --- Driving the level, as the windows would ---------------------------------------------
    void Send(CLIENT_NOTIFI_ID id);
    void Send(CLIENT_NOTIFI_ID id, int value);
    void EnterLevel();             // WORKSHOP_ENTER_GAME
    void Begin();                  // WORKSHOP_START_CAMERA, WORKSHOP_START_GAME
    void HoldGo();                 // what an accepted GO hold does (WORKSHOP_GAME_BEGIN, slide flag)
    void ReleaseGo();              // WORKSHOP_GAME_STOP
    void Seconds(double s);        // frames of 1/60 s for that long (rounded to whole frames)
    // Frames until the condition holds (at most `limit` seconds); false on timeout.
    template <class F>
    bool Until(F condition, double limit = 30.0) {
        for (int i = 0; i < int(limit * 60.0 + 0.5); ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    // --- Looking -----------------------------------------------------------------------------
    Quillon::Logic::Game& game();
    ::Punch* press();
    MouseCube* mover();
    engine::GameObject* Workshop(const std::string& path);  // below the workshop root
    engine::GameObject* Carriage() { return Workshop("PressFrame/Carriage"); }
    // How often each notification was sent since Start (only the ids listed in the fixture).
    int Sent(CLIENT_NOTIFI_ID id) const;
    // The arguments of each send of that id, as text.
    std::vector<std::string> SentArgs(CLIENT_NOTIFI_ID id) const;
    // The game-clock times of each send of that id.
    std::vector<double> SentTimes(CLIENT_NOTIFI_ID id) const;
    void ClearSent();
    // One-shot sounds started since Start, by clip name ("PressUp"), counted once per effect.
    int Played(const std::string& clipFile) const;
    double Now();

private:
    struct Sent_ {
        CLIENT_NOTIFI_ID id;
        std::string arg;
        double time;
    };
    void Record(const ::NotifyArgs& args);
    std::string TablesStage() const;

    std::string cubeNum_ = "1,1";
    int clickMove_ = 1;
    int maxHor_ = 10, maxVer_ = 3;
    float stageDis_ = 0.28f, verNum_ = 0.3f;
    std::vector<std::pair<std::string, std::string>> settings_;
    std::vector<std::pair<int, int>> weights_;
    std::map<int, std::string> bandWeights_;
    std::vector<int> boardsWritten_;
    std::string gameComponents_, sceneObjects_;
    std::vector<Sent_> sent_;
};

}  // namespace testing_support
