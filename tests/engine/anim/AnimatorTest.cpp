// The animator: integer and trigger transitions, Play, a disabled animator holding its pose,
// the frozen clock, clip lengths, clip events, and broken controller documents.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A box with a lid: rests, arrives (State 1), goes back (State 0), jolts on the trigger "zhong".
const char* kArriveClip = R"({
  "kind": "AnimationClip",
  "curves": [
    { "path": "Lid", "property": "position", "keys": [[0, [0, 0, 0]], [2, [2, 0, 0]]] },
    { "path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 90, 0]]] },
    { "path": "Lid/Tag", "property": "active", "keys": [[0, false], [1, true]] }
  ],
  "events": [ { "time": 1.0, "name": "Halfway" } ]
})";

// Rest keys the lid's position and scale with one key each, so entering it puts back what Arrive
// and Jolt changed in them. Arrive has no transition for the end of its clip and stays until State
// is 0 again, while Jolt leaves by its exit time. Again names the same clip as Arrive, which the
// clip list test relies on.
const char* kBoxController = R"({
  "kind": "AnimatorController",
  "parameters": [ { "name": "State", "type": "Int", "default": 0 },
                  { "name": "zhong", "type": "Trigger" },
                  { "name": "Speed", "type": "Float", "default": 0.5 } ],
  "layers": [ {
    "name": "Base Layer", "defaultState": "Rest",
    "states": [
      { "name": "Rest", "loop": true, "clip": { "length": 1, "curves": [
          { "path": "Lid", "property": "position", "keys": [[0, [0, 0, 0]]] },
          { "path": "Lid", "property": "scale", "keys": [[0, 1]] } ] } },
      { "name": "Arrive", "clip": "Anim/Arrive" },
      { "name": "Jolt", "clip": { "length": 0.5, "curves": [
          { "path": "Lid", "property": "scale", "keys": [[0, 1], [0.5, 2]] } ] } },
      { "name": "Again", "clip": "Anim/Arrive" }
    ],
    "transitions": [
      { "from": "Rest", "to": "Arrive", "conditions": [ { "parameter": "State", "mode": "Equals", "threshold": 1 } ] },
      { "from": "Arrive", "to": "Rest", "conditions": [ { "parameter": "State", "mode": "Equals", "threshold": 0 } ] },
      { "from": "Any", "to": "Jolt", "conditions": [ { "parameter": "zhong", "mode": "If" } ] },
      { "from": "Jolt", "to": "Rest", "exitTime": 1.0 }
    ] } ]
})";

// The driver: one layer written without "layers", one state.
const char* kDriverController = R"({
  "kind": "AnimatorController",
  "states": [ { "name": "Take 001", "clip": { "length": 1, "curves": [
      { "path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]] } ] } } ]
})";

// Writes the three documents before each test, so that a test can load them by path. Box and
// Driver build an object whose hierarchy matches the curve paths of its controller.
class Animation : public testing_support::EngineTest {
protected:
    Animation() {
        WriteAsset("Anim/Arrive.json", kArriveClip);
        WriteAsset("Anim/Box.json", kBoxController);
        WriteAsset("Anim/Driver.json", kDriverController);
    }
    // The children must be called Lid and Tag, nested in that way, because the curves find them by
    // the paths "Lid" and "Lid/Tag". Tag starts inactive so that the change made by the "active"
    // curve can be seen.
    Animator& Box() {
        GameObject& box = GameObject::Create("Box");
        GameObject& lid = GameObject::Create("Lid");
        lid.transform().SetParent(&box.transform());
        GameObject& tag = GameObject::Create("Tag");
        tag.transform().SetParent(&lid.transform());
        tag.SetActive(false);
        lidRef = Ref<GameObject>(&lid);
        tagRef = Ref<GameObject>(&tag);
        auto& a = box.AddComponent<Animator>();
        a.controller = e().resources().Load<AnimatorController>("Anim/Box");
        return a;
    }
    // The driver's curve has an empty path, so it moves the animator's own object and needs no
    // children.
    Animator& Driver() {
        GameObject& d = GameObject::Create("Driver");
        auto& a = d.AddComponent<Animator>();
        a.controller = e().resources().Load<AnimatorController>("Anim/Driver");
        return a;
    }
    // Valid only after Box has been called, since that is what sets lidRef.
    Transform& lid() { return lidRef->transform(); }
    Ref<GameObject> lidRef, tagRef;
};

TEST_F(Animation, IntegerStateDrivesArrivalAndRest) {
    Animator& a = Box();
    Frames(2);
    EXPECT_EQ(a.currentStateName(), "Rest");
    a.SetInteger("State", 1);
    EXPECT_EQ(a.GetInteger("State"), 1);
    // This frame takes the transition and spends no time in the new state, so the 60 frames that
    // follow make exactly one second of Arrive.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Arrive");
    Frames(60);  // one second into the two-second arrival
    EXPECT_NEAR(lid().localPosition().x, 1.0f, 1e-4f);
    // Half of the two-second clip gives half of the 90 degree turn.
    EXPECT_NEAR(lid().localEulerAngles().y, 45.0f, 1e-2f);
    // The "active" curve turns true at its key at 1 s, which is the moment reached here.
    EXPECT_TRUE(tagRef->activeSelf());
    EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4f);
    // Three seconds in all, one past the end of the clip.
    Frames(120);  // held at the end; it does not loop
    EXPECT_NEAR(lid().localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(a.currentStateName(), "Arrive");
    a.SetInteger("State", 0);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Rest");
    // The position key of Rest brings the lid back from x = 2.
    EXPECT_NEAR(lid().localPosition().x, 0.0f, 1e-6f);
}

TEST_F(Animation, ATriggerIsConsumedByTheTransitionItFires) {
    Animator& a = Box();
    Frames(2);
    a.SetTrigger("zhong");
    a.SetTrigger("zhong");  // set twice, still fires once
    EXPECT_TRUE(a.IsTriggerSet("zhong"));
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Jolt");
    EXPECT_FALSE(a.IsTriggerSet("zhong"));
    // 15 frames are 0.25 s, half of the 0.5 s clip, so the scale is halfway from 1 to 2.
    Frames(15);
    EXPECT_NEAR(lid().localScale().x, 1.5f, 1e-3f);
    Frames(15);  // the jolt's exit time takes it back to rest, and it stays there
    EXPECT_EQ(a.currentStateName(), "Rest");
    // A trigger still pending would start another jolt in these frames.
    Frames(30);
    EXPECT_EQ(a.currentStateName(), "Rest");
    EXPECT_FLOAT_EQ(lid().localScale().x, 1.0f);

    a.SetTrigger("zhong");
    // Taken back before a frame has run, so no transition gets to see it.
    a.ResetTrigger("zhong");
    Frames(5);
    EXPECT_EQ(a.currentStateName(), "Rest");
}

TEST_F(Animation, AnAnyStateTransitionTakesATriggerFromEveryState) {
    Animator& a = Box();
    Frames(2);
    a.SetInteger("State", 1);
    // Moves the box into Arrive first. Its only transition by name leads to Rest, so the jump to
    // Jolt below must come from the "Any" transition.
    Frames(1);
    a.SetTrigger("zhong");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Jolt");
}

TEST_F(Animation, PlayFromTheStartRestartsAndPlayWithoutTimeKeepsPosition) {
    Animator& d = Driver();
    // The driver enters its state without a transition, so all 30 frames count and x is 30/60.
    Frames(30);  // time advances from the first frame on
    EXPECT_NEAR(d.transform().localPosition().x, 0.5f, 1e-4f);
    d.Play("Take 001");  // already playing: stays where it is
    Frames(1);
    // Frame 31 follows on from frame 30; a restart would have given 1/60.
    EXPECT_NEAR(d.transform().localPosition().x, 31.0f / 60.0f, 1e-4f);
    d.Play("Take 001", 0, 0.0f);
    // Giving a time takes effect at once, before the next frame.
    EXPECT_EQ(d.normalizedTime(), 0.0f);
    Frames(1);
    EXPECT_NEAR(d.transform().localPosition().x, 1.0f / 60.0f, 1e-4f);
    // The time is a fraction of the clip, here 0.5 of one second. Layer -1 finds the state in the
    // driver's single layer just as layer 0 did.
    d.Play("Take 001", -1, 0.5f);
    Frames(1);
    EXPECT_NEAR(d.transform().localPosition().x, 0.5f + 1.0f / 60.0f, 1e-4f);

    // An unknown state name is logged rather than thrown, and the current state plays on.
    d.Play("Take 002", 0, 0.0f);
    EXPECT_TRUE(log::Contains("no state \"Take 002\""));
    EXPECT_EQ(d.currentStateName(), "Take 001");
}

TEST_F(Animation, ADisabledAnimatorHoldsThePoseAndItsState) {
    // The driver's arrival: play from the start, switch on, switch off 0.3 s later.
    Animator& d = Driver();
    // Switched off before its first frame, so no time has passed when Play sets the start
    // position.
    d.SetEnabled(false);
    Frames(1);
    // Play works on a disabled animator too: the state and time set here are where it begins once
    // enabled.
    d.Play("Take 001", 0, 0.0f);
    d.SetEnabled(true);
    // 18 frames at 60 a second are 0.3 s, and the clip moves one unit a second, so x is 0.3.
    Frames(18);
    float held = d.transform().localPosition().x;
    EXPECT_NEAR(held, 0.3f, 1e-4f);
    d.SetEnabled(false);
    Frames(120);
    EXPECT_FLOAT_EQ(d.transform().localPosition().x, held);
    EXPECT_NEAR(d.normalizedTime(), 0.3f, 1e-4f);
    d.SetEnabled(true);
    Frames(1);
    // Goes on from frame 18 to 19; the 120 frames spent disabled are not caught up.
    EXPECT_NEAR(d.transform().localPosition().x, 19.0f / 60.0f, 1e-4f);
}

TEST_F(Animation, TimeScaleZeroFreezesStatesAndPose) {
    Animator& a = Box();
    Frames(2);
    a.SetInteger("State", 1);
    // One frame for the transition and 30 in Arrive put the lid near x = 0.5, in mid-movement,
    // where a clock that still ran would show.
    Frames(31);
    float x = lid().localPosition().x;
    float t = a.normalizedTime();
    e().time().SetTimeScale(0.0f);
    Frames(100);
    EXPECT_EQ(lid().localPosition().x, x);
    EXPECT_EQ(a.normalizedTime(), t);
    e().time().SetTimeScale(2.0f);
    Frames(1);
    // At double scale one frame is worth 2/60 s, and the lid moves one unit a second.
    EXPECT_NEAR(lid().localPosition().x, x + 2.0f / 60.0f, 1e-4f);
}

// A time that is no number used to read past the end of the key list.
TEST_F(Animation, ACurveAtATimeThatIsNoNumberHoldsItsFirstKey) {
    AnimCurve curve;
    curve.property = AnimProperty::Position;
    // Each key holds its time in seconds and a value in all four components. The times rise by 1,
    // so at 1.5 the result is midway between 2 and 3.
    curve.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(2.0f)}, {2.0f, glm::vec4(3.0f)}};
    EXPECT_EQ(curve.Evaluate(std::nanf("")), glm::vec4(1.0f));
    // Times beyond either end hold the nearest key, infinite ones included.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), glm::vec4(3.0f));
    EXPECT_EQ(curve.Evaluate(-std::numeric_limits<float>::infinity()), glm::vec4(1.0f));
    EXPECT_EQ(curve.Evaluate(1.5f), glm::vec4(2.5f));
}

TEST_F(Animation, NonFiniteTimeScalesAndSpeedsAreRefusedWhereTheyComeIn) {
    EXPECT_THROW(e().time().SetTimeScale(std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(e().time().SetTimeScale(std::nanf("")), std::invalid_argument);
    // The check comes before the value is stored, so a refused call leaves the old scale in place.
    EXPECT_EQ(e().time().timeScale(), 1.0f);  // unchanged
    // A state speed beyond a float (it used to read as infinity) fails the document.
    WriteAsset("Anim/Fast.json", R"({"kind": "AnimatorController", "states": [
        {"name": "Go", "speed": 1e39, "clip": {"length": 1, "curves": [
          {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]}}]})");
    // 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38. The message must
    // name both the file and the number, so that an author can find it.
    try {
        e().resources().Load<AnimatorController>("Anim/Fast");
        ADD_FAILURE() << "expected an error";
    } catch (const ResourceError& err) {
        EXPECT_NE(std::string(err.what()).find("Fast.json"), std::string::npos) << err.what();
        EXPECT_NE(std::string(err.what()).find("1e39"), std::string::npos) << err.what();
    }
    // Set from code, an infinite speed holds the pose instead of making it NaN.
    Animator& a = Driver();
    // Stops at about x = 31/60, well inside the clip, so that a jump to either end would show as a
    // change.
    Frames(31);
    const float x = a.transform().localPosition().x;
    a.speed = std::numeric_limits<float>::infinity();
    Frames(5);
    EXPECT_EQ(a.transform().localPosition().x, x);
}

TEST_F(Animation, ClipsAreListedOnceInOrderWithTheirLengths) {
    Animator& a = Box();
    auto clips = a.clips();
    // The four states use three clips, listed in the order in which the states first name them:
    // Rest, Arrive, Jolt.
    ASSERT_EQ(clips.size(), 3u);  // "Again" shares the arrival clip
    EXPECT_FLOAT_EQ(clips[0]->length, 1.0f);
    EXPECT_FLOAT_EQ(clips[1]->length, 2.0f);  // from its last key
    EXPECT_EQ(clips[1]->name, "Arrive");
    EXPECT_FLOAT_EQ(clips[2]->length, 0.5f);
    // Without a controller the queries return empty results instead of failing.
    Animator& none = GameObject::Create("Bare").AddComponent<Animator>();
    EXPECT_TRUE(none.clips().empty());
    EXPECT_EQ(none.currentStateName(), "");
}

TEST_F(Animation, ClipEventsFireOnceWhenReached) {
    Animator& a = Box();
    std::vector<std::string> heard;
    a.eventFired.AddListener([&](Animator&, const std::string& name) { heard.push_back(name); });
    Frames(2);
    a.SetInteger("State", 1);
    // One frame for the transition and 59 in the clip, just short of the event at 1.0 s; the next
    // frame reaches it.
    Frames(60);
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"Halfway"});
    // Runs past the end at 2 s and on. Arrive does not loop, so the event's time is not passed
    // again.
    Frames(120);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Animation, ColourCurvesReachTheRegisteredColourSetters) {
    // Renderers and images register setters like this one; it handles only its own objects.
    static std::vector<Color> seen;
    // The static flag keeps a repeated run in the same process from registering the setter twice.
    // The list is static too, because the lambda captures nothing and stays registered after this
    // test returns.
    static bool registered = false;
    if (!registered) {
        registered = true;
        AnimationClip::AddColourSetter([](GameObject& g, const Color& c) {
            if (g.name() != "Tinted") return false;
            seen.push_back(c);
            return true;
        });
    }
    // Drops colours left over from an earlier run in the same process.
    seen.clear();
    // Both ways of writing a colour are used: a hex string, whose alpha is 1, and an array of four
    // numbers. The clip states no length, so it comes from the last key at 1 s.
    WriteAsset("Anim/Tint.json", R"({ "states": [ { "name": "Fade", "clip": { "curves": [
        { "path": "Tinted", "property": "color", "keys": [[0, "#FF0000"], [1, [0, 0, 1, 0]]] } ] } } ] })");
    GameObject& root = GameObject::Create("Root");
    GameObject::Create("Tinted").transform().SetParent(&root.transform());
    auto& a = root.AddComponent<Animator>();
    a.controller = e().resources().Load<AnimatorController>("Anim/Tint");
    Frames(30);
    // The setter is called once per frame. The last call is at 0.5 s, halfway from opaque red to
    // transparent blue, which makes red, blue and alpha 0.5 each.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen.back().r, 0.5f, 1e-4f);
    EXPECT_NEAR(seen.back().b, 0.5f, 1e-4f);
    EXPECT_NEAR(seen.back().a, 0.5f, 1e-4f);
}

TEST_F(Animation, ParametersOfTheWrongNameOrTypeAreWarnedAndIgnored) {
    Animator& a = Box();
    a.SetInteger("Missing", 3);
    EXPECT_TRUE(log::Contains("parameter \"Missing\" does not exist"));
    // The name exists but its type is Float, so the integer is refused and the default of 0.5
    // remains.
    a.SetInteger("Speed", 3);
    EXPECT_TRUE(log::Contains("parameter \"Speed\" is Float"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    // Reading a parameter that does not exist gives 0.
    EXPECT_EQ(a.GetInteger("Missing"), 0);
}

TEST_F(Animation, AnAnimatorPlacedByADocumentRunsItsController) {
    // The names and nesting repeat what Box builds in code, because the controller's curves look
    // for the same paths.
    WriteAsset("Model/Box.json", R"({ "name": "Box",
        "components": [ { "type": "Animator", "controller": "Anim/Box" } ],
        "children": [ { "name": "Lid", "children": [ { "name": "Tag", "active": false } ] } ] })");
    auto tpl = e().resources().Load<Template>("Model/Box");
    ASSERT_TRUE(tpl);
    GameObject& copy = Instantiate(*tpl);
    Animator* a = copy.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    Frames(2);
    a->SetInteger("State", 1);
    // One frame for the transition and 60 in the clip, so the lid is halfway along its two units.
    Frames(61);
    EXPECT_NEAR(copy.transform().Find("Lid")->localPosition().x, 1.0f, 1e-4f);
}

// A faulty document and a piece of text that the error message must contain. The name becomes part
// of the test's name, so it has to be unique and made of letters, digits and underscores.
struct BrokenCase {
    const char* name;
    const char* document;
    const char* fault;
};

// Combines the engine fixture with a test parameter, so that every document is loaded in a fresh
// fixture.
class BrokenController : public testing_support::EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenController, LoadingFailsNamingTheFileAndTheFault) {
    const BrokenCase& c = GetParam();
    // WriteAsset returns the file's path, which the message must contain along with the fault.
    std::string file = WriteAsset("Anim/Broken.json", c.document);
    try {
        e().resources().Load<AnimatorController>("Anim/Broken");
        FAIL() << "no error";
    } catch (const ResourceError& err) {
        std::string msg = err.what();
        EXPECT_NE(msg.find(file), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
    }
}

// The cases range from text that is not JSON, through references to missing states, parameters and
// clips, to bad curve data. Each expects only a fragment of the message, so the rest of the
// wording can change freely. A transition with neither conditions nor an exit time is refused as
// well, since nothing would hold it back from firing in every frame.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenController,
    ::testing::Values(
        BrokenCase{"not_json", "{ \"states\": [ ", "line"},
        BrokenCase{"wrong_kind", R"({ "kind": "VideoClip", "duration": 1 })", "expected \"kind\": \"AnimatorController\""},
        BrokenCase{"no_states", R"({ "parameters": [] })", "states"},
        BrokenCase{"unknown_target_state", R"({ "states": [ { "name": "A" } ],
            "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })", "no state \"B\""},
        BrokenCase{"unknown_parameter", R"({ "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "X", "mode": "If" } ] } ] })",
                   "no parameter \"X\""},
        BrokenCase{"mode_unfit_for_type", R"({ "parameters": [ { "name": "T", "type": "Trigger" } ],
            "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "T", "mode": "Greater" } ] } ] })",
                   "does not suit"},
        BrokenCase{"fires_every_frame", R"({ "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B" } ] })", "needs conditions or an exit time"},
        BrokenCase{"missing_clip", R"({ "states": [ { "name": "A", "clip": "Anim/Nowhere" } ] })",
                   "no animation clip \"Anim/Nowhere\""},
        BrokenCase{"bad_key", R"({ "states": [ { "name": "A", "clip": { "curves": [
            { "path": "", "property": "position", "keys": [[0, [1, 2]]] } ] } } ] })", "[x, y, z]"},
        BrokenCase{"unknown_property", R"({ "states": [ { "name": "A", "clip": { "curves": [
            { "path": "", "property": "wobble", "keys": [[0, 1]] } ] } } ] })", "unknown property \"wobble\""},
        BrokenCase{"unknown_default", R"({ "defaultState": "Z", "states": [ { "name": "A" } ] })",
                   "default state \"Z\""}),
    [](const ::testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

}  // namespace
