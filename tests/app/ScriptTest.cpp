// The automation script language: parsing, and the runner against a fake app.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace app;

namespace {

// Checks the script language in two halves. A table of texts goes through ParseScript, which must
// either accept each one or throw an error carrying the right line and wording, and one test looks
// inside the parsed commands. The other half runs whole scripts on the fixture's engine: Run steps
// the runner around each engine frame while FakeHost answers for the app from plain containers.
// Probe components on game objects note the frame at which input or pause calls reach them, so
// expectations can name exact frame numbers. FakeHost's state outlives a single Run, so later
// scripts in a test see what earlier ones left behind.
struct ParseCase {
    const char* text;
    int line;        // 0: parses
    const char* says;
};

class ScriptParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScriptParse, ReportsTheLineOfAnyFault) {
    const ParseCase& c = GetParam();
    if (c.line == 0) {
        EXPECT_NO_THROW(ParseScript(c.text));
        return;
    }
    try {
        ParseScript(c.text);
        // Reached only when nothing was thrown, so a script that wrongly parses cannot pass
        // unnoticed. An exception of another type escapes the catch below and fails the test as
        // well.
        FAIL() << "expected a parse error";
    } catch (const ScriptParseError& e) {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(std::string(e.what()).find("script:" + std::to_string(c.line) + ": "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParse,
    ::testing::Values(
        ParseCase{"# comment\n\nwait 1.5s\nwait 30f\nclick @10,20\nhold Canvas/A 2.5s\nkey down space\n"
                  "timescale 0\nwait-log \"a b\" 10s\nexpect-text P \"x y\"\nbackground\nforeground\nquit\n", 0, ""},
        ParseCase{"wait 1s\nfly away\n", 2, "unknown command \"fly\""},
        ParseCase{"wait soon\n", 1, "not a duration"},
        ParseCase{"\n\nclick\n", 3, "takes 1"},
        ParseCase{"expect-log \"open\n", 1, "not closed"},
        ParseCase{"key left a\n", 1, "down or up"},
        ParseCase{"timescale -1\n", 1, "time scale"},
        ParseCase{"timescale inf\n", 1, "\"inf\" is not a finite time scale"},
        ParseCase{"wait 1f\ntimescale nan\n", 2, "\"nan\" is not a finite time scale"},
        ParseCase{"timescale 1e50\n", 1, "is not a time scale (a number of 0 or more)"},
        ParseCase{"hold A soon\n", 1, "\"soon\" is not a duration like 2.5s or 30f"},
        ParseCase{"quit now\n", 1, "\"quit\" takes 0 argument(s), not 1"},
        ParseCase{"wait 1f\nbackground 5s\n", 2, "\"background\" takes 0 argument(s), not 1"},
        ParseCase{"expect-text P \"a\"b\n", 1, "a quoted word must be followed by a space"},
        ParseCase{"repeat 2\n  until-active P 5s\n    wait 1f\n  end\nend\n", 0, ""},
        ParseCase{"wait 1f\nrepeat 2\nuntil-active P 5s\nend\n", 2, "this block has no \"end\""},
        ParseCase{"repeat 1\nend\nend\n", 3, "\"end\" closes no repeat or until-active"},
        ParseCase{"repeat -1\nend\n", 1, "\"-1\" is not a count of rounds"},
        ParseCase{"repeat 2x\nend\n", 1, "\"2x\" is not a count of rounds"},
        ParseCase{"until-active P soon\nend\n", 1, "\"soon\" is not a duration like 60s"},
        ParseCase{"wait 1f\nkey down nosuchkey\n", 2, "\"nosuchkey\" is no key"},
        ParseCase{"key up F1\n", 1, "\"F1\" is no key"},
        ParseCase{"key up f13\n", 1, "\"f13\" is no key"},
        ParseCase{"key down \"\"\n", 1, "\"\" is no key"},
        ParseCase{"key down f1\nkey up f12\nkey down \"page up\"\nkey down [5]\nkey down w\nkey up left\n", 0, ""},
        // An editor's byte-order mark before the first command, and only there.
        ParseCase{"\xEF\xBB\xBFwait 1f\n", 0, ""},
        ParseCase{"wait 1f\n\xEF\xBB\xBFwait 1f\n", 2, "unknown command"}));

TEST(ScriptParseResult, EachLineBecomesItsCommandWithItsLine) {
    auto c = ParseScript("# tour\n\nhold Canvas/A 2.5s\n  key up escape\nexpect-inactive Panel\nwait-log \"a b\" 30f\n");
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].line, 3);
    // get_if gives null when the variant holds another type, hence the assertion before each
    // pointer is used.
    auto* hold = std::get_if<script::Pointer>(&c[0].action);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->act, script::Pointer::Act::Hold);
    EXPECT_EQ(hold->target, "Canvas/A");
    EXPECT_FALSE(hold->hold.inFrames);
    EXPECT_DOUBLE_EQ(hold->hold.seconds, 2.5);

    // The leading spaces on this script line are skipped and do not become part of the command.
    EXPECT_EQ(c[1].line, 4);
    auto* key = std::get_if<script::Key>(&c[1].action);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->act, script::Key::Act::Up);
    EXPECT_EQ(key->name, "escape");

    // expect-inactive has no type of its own: it is an ExpectActive with the flag false.
    auto* inactive = std::get_if<script::ExpectActive>(&c[2].action);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(inactive->active);

    auto* waitLog = std::get_if<script::WaitLog>(&c[3].action);
    ASSERT_NE(waitLog, nullptr);
    EXPECT_EQ(waitLog->text, "a b");
    EXPECT_TRUE(waitLog->timeout.inFrames);
    EXPECT_EQ(waitLog->timeout.frames, 30);
}

// A fake app: targets are named points; texts and active objects are a map.
class FakeHost : public ScriptHost {
public:
    explicit FakeHost(engine::Engine& e) : e_(e) {}
    engine::Engine& engine() override { return e_; }
    // "Button" is the only target that resolves. Anything else fills in the error, which the
    // runner reports behind its line prefix.
    std::optional<glm::vec2> Locate(const std::string& target, std::string& error) override {
        if (target == "Button") return glm::vec2(100, 200);
        error = "no target \"" + target + "\"";
        return std::nullopt;
    }
    // A path that was never inserted counts as inactive, so expect-inactive passes for unknown
    // names.
    bool IsActive(const std::string& path) override { return active.count(path) > 0; }
    std::optional<std::string> TextOf(const std::string& path, std::string& error) override {
        auto it = texts.find(path);
        if (it == texts.end()) { error = "no text at " + path; return std::nullopt; }
        return it->second;
    }
    bool Screenshot(const std::string&, std::string& error) override { error = "no renderer"; return false; }
    // Writes no file. The recorded names serve the tests as an ordered trace of which commands the
    // runner reached.
    bool Dump(const std::string& file, std::string&) override { dumps.push_back(file); return true; }
    std::set<std::string> active;
    std::map<std::string, std::string> texts;
    std::vector<std::string> dumps;

private:
    engine::Engine& e_;
};

class ScriptRun : public testing_support::EngineTest {
protected:
    // Runs the script until it ends or fails (at most `limit` frames); returns the frames run.
    int Run(const std::string& text, int limit = 2000) {
        // Replaces the runner of any earlier Run, and keeps the new one after returning so that
        // tests can read its failure or quit state.
        runner_ = std::make_unique<ScriptRunner>(ParseScript(text), host_);
        int n = 0;
        while (n < limit) {
            runner_->BeforeFrame();
            // Checked between BeforeFrame and the engine's frame, so a script that ends on instant
            // commands returns without spending another frame, and 0 is a valid result.
            if (runner_->failed() || runner_->quitRequested() || runner_->finished()) break;
            e().Frame();
            // The runner is given unscaled time, so a script's waits still run out after
            // "timescale 0".
            runner_->AfterFrame(e().time().unscaledDeltaTime());
            ++n;
        }
        return n;
    }
    // Initialised while the fixture is being constructed, so e() must already work then and not
    // only from SetUp on. Declared before runner_, it is also destroyed after the runner that uses
    // it.
    FakeHost host_{e()};
    std::unique_ptr<ScriptRunner> runner_;
};

// Records what the mouse and the space key did, frame by frame.
struct MouseProbe : engine::Behaviour {
    std::vector<std::string> seen;
    void OnFrame(float) override {
        auto& in = engine().input();
        if (in.GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(engine().frame()));
        if (in.GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(engine().frame()));
        if (in.GetKeyDown("space")) seen.push_back("space down@" + std::to_string(engine().frame()));
        if (in.GetKeyUp("space")) seen.push_back("space up@" + std::to_string(engine().frame()));
    }
};

TEST_F(ScriptRun, ClickIsADownThenAnUpOnTheNextFrame) {
    auto& probe = engine::GameObject::Create("Probe").AddComponent<MouseProbe>();
    Frames(1);  // the probe starts
    Run("click Button\n");
    // Frame 1 went to starting the probe, so the script's first frame is number 2.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"down@2", "up@3"}));
    EXPECT_EQ(e().input().mousePosition(), glm::vec2(100, 200));
}

TEST_F(ScriptRun, HoldKeepsThePointerDownForItsDuration) {
    auto& probe = engine::GameObject::Create("Probe").AddComponent<MouseProbe>();
    Frames(1);
    Run("hold Button 0.5s\n");
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0], "down@2");
    EXPECT_EQ(probe.seen[1], "up@32");  // 30 frames of 1/60 s held
}

TEST_F(ScriptRun, KeysGoDownAndUpAFrameApart) {
    auto& probe = engine::GameObject::Create("Probe").AddComponent<MouseProbe>();
    Frames(1);
    Run("key down space\nkey up space\n");
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"space down@2", "space up@3"}));
}

TEST_F(ScriptRun, WaitsCountFramesAndSeconds) {
    EXPECT_EQ(Run("wait 30f\n"), 30);
    // At 1/60 s a frame, 1.5 s is 90 frames, with no extra one for starting or finishing.
    EXPECT_EQ(Run("wait 1.5s\n"), 90);
}

TEST_F(ScriptRun, ExpectationsFailWithTheirLine) {
    host_.texts["Title"] = "LEVEL 1";
    host_.active.insert("Panel");
    Run("expect-active Panel\nexpect-text Title \"LEVEL 1\"\nexpect-inactive Gone\nexpect-log \"never logged\"\nquit\n");
    ASSERT_TRUE(runner_->failed());
    EXPECT_EQ(runner_->failure(), "script:4: no log line contains \"never logged\"");
}

TEST_F(ScriptRun, WaitLogTimesOutAfterItsFramesAndSucceedsWhenTheLineAppears) {
    int frames = Run("wait-log \"the door opens\" 1s\n");
    EXPECT_TRUE(runner_->failed());
    EXPECT_EQ(frames, 60);
    EXPECT_NE(runner_->failure().find("script:1:"), std::string::npos);

    // Logged before the second Run creates its runner, so wait-log has to accept a line that is
    // already captured. The wanted text sits in the middle, as a match needs only to contain it.
    engine::log::Info("now the door opens wide");
    Run("wait-log \"the door opens\" 1s\ndump out.json\n");
    EXPECT_FALSE(runner_->failed());
    EXPECT_EQ(host_.dumps, (std::vector<std::string>{"out.json"}));
}

TEST_F(ScriptRun, WaitActiveCountsATimeoutInFramesAndCostsNoFrameWhenAlreadyMet) {
    EXPECT_EQ(Run("wait-active Panel 30f\n"), 30);
    EXPECT_EQ(runner_->failure(), "script:1: \"Panel\" did not become active within 30 frames");

    host_.active.insert("Panel");
    // Zero frames means a single BeforeFrame call found the panel active, went on to the dump and
    // finished the script.
    EXPECT_EQ(Run("wait-active Panel 30f\ndump out.json\n"), 0);
    EXPECT_FALSE(runner_->failed());
    EXPECT_EQ(host_.dumps, (std::vector<std::string>{"out.json"}));
}

TEST_F(ScriptRun, UnknownTargetFailsTheCommand) {
    Run("wait 2f\nclick Nowhere\n");
    EXPECT_EQ(runner_->failure(), "script:2: no target \"Nowhere\"");
}

// Counts the pause handling's calls, frame by frame.
struct PauseProbe : engine::Behaviour {
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override {
        seen.push_back(std::string(paused ? "away@" : "back@") + std::to_string(engine().frame()));
    }
};

TEST_F(ScriptRun, BackgroundAndForegroundRunThePauseHandlingOnceEachAFrameApart) {
    auto& probe = engine::GameObject::Create("Probe").AddComponent<PauseProbe>();
    Frames(1);
    EXPECT_EQ(Run("background\nforeground\nwait 1f\n"), 3);
    // The pause call comes before the engine advances its counter, so the first one reads 1, where
    // input from a script's first frame is seen at 2.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"away@1", "back@2"}));
}

TEST_F(ScriptRun, TimescaleAndQuit) {
    Run("timescale 0\nquit\nwait 10f\n");
    EXPECT_EQ(e().time().timeScale(), 0.0f);
    EXPECT_TRUE(runner_->quitRequested());
}

// Counts the space key's presses and, from the given one on, makes the fake app's "Panel" active.
struct PanelAfterPresses : engine::Behaviour {
    // Not owned, and must be set before the press that reaches activateAt, because OnFrame uses it
    // unchecked.
    FakeHost* host = nullptr;
    int presses = 0, activateAt = 0;
    void OnFrame(float) override {
        if (!engine().input().GetKeyDown("space")) return;
        if (++presses >= activateAt) host->active.insert("Panel");
    }
};

TEST_F(ScriptRun, RepeatRunsItsLinesThatManyTimesNestedOrNot) {
    auto& probe = engine::GameObject::Create("Probe").AddComponent<MouseProbe>();
    Frames(1);
    // Three outer rounds of two inner ones give 3 x 2 = 6 presses and three dumps of d.json. A
    // count of 0 skips its body, so never.json must not show up.
    Run("repeat 3\n  repeat 2\n    key down space\n    key up space\n  end\n  dump d.json\nend\n"
        "repeat 0\n  dump never.json\nend\ndump last.json\n");
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    size_t downs = 0;
    // rfind from position 0 is a prefix test, and its true or false adds 1 or 0, so "space up"
    // entries are not counted.
    for (const auto& s : probe.seen) downs += s.rfind("space down", 0) == 0;
    EXPECT_EQ(downs, 6u);
    EXPECT_EQ(host_.dumps, (std::vector<std::string>{"d.json", "d.json", "d.json", "last.json"}));
}

// Rounds of nothing but instant commands: each still costs a frame, so the run's frame limit
// ends them (before this, nested rounds of logs grew the log within one frame for ever).
TEST_F(ScriptRun, ARepeatRoundAlwaysCostsAFrame) {
    // Drops lines captured earlier, so the count below covers only this run's rounds.
    engine::log::ClearCaptured();
    // Getting back the full limit of 30 shows that the frame limit stopped the run and the script
    // did not end by itself.
    EXPECT_EQ(Run("repeat 100000\n  repeat 100000\n    log \"round\"\n  end\nend\n", 30), 30);
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    const size_t rounds = engine::log::Matching("script: round").size();
    EXPECT_GE(rounds, 29u);
    EXPECT_LE(rounds, 31u);

    // A round that waits already pays its frames and is not made longer.
    EXPECT_EQ(Run("repeat 3\n  wait 2f\nend\n"), 6);
}

TEST_F(ScriptRun, UntilActiveRunsRoundsTillTheObjectIsActiveAndTimesOutOtherwise) {
    auto& probe = engine::GameObject::Create("Probe").AddComponent<PanelAfterPresses>();
    probe.host = &host_;
    probe.activateAt = 3;
    Frames(1);
    Run("until-active Panel 10s\n  key down space\n  key up space\nend\ndump after.json\n");
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    // The third press activates the panel in the middle of a round. That round still finishes with
    // its key up, and the condition then prevents a fourth.
    EXPECT_EQ(probe.presses, 3) << "no round after the panel turned active";
    EXPECT_EQ(host_.dumps, (std::vector<std::string>{"after.json"}));

    // Already active: no round at all, and no frame spent.
    EXPECT_EQ(Run("until-active Panel 10s\n  dump never.json\nend\n"), 0);
    EXPECT_EQ(host_.dumps.size(), 1u);

    // Never active, and a round that waits for nothing: it still ends, on its timeout, a frame a round.
    host_.active.clear();
    probe.activateAt = 1000;
    int frames = Run("wait 2f\nuntil-active Panel 20f\n  log \"round\"\nend\n");
    EXPECT_EQ(runner_->failure(), "script:2: \"Panel\" did not become active within 20 frames");
    // Two frames of waiting plus the 20 of the timeout make 22, so the timeout starts with the
    // block and not with the script. The upper bound leaves two frames of slack.
    EXPECT_GE(frames, 22);
    EXPECT_LE(frames, 24);
}

}  // namespace
