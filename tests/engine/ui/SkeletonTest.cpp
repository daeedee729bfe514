// Skeletal graphics: skeleton documents, animation durations, track playback in scaled game
// time, drawing, and faults in the documents.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/SkeletonGraphic.h"

using namespace engine;

namespace ui_test {
namespace {

// "animation" gives no duration, and its latest key is the rotation at 1.5 s, after the fade ends
// at 1 s. "idle" states 3 s although its one key is at 1 s. The last two digits of an eight-digit
// colour are alpha, so the body goes from opaque to clear.
constexpr const char* kSplash = R"({
    "bones": [ {"name": "root"},
               {"name": "arm", "parent": "root", "x": 100, "rotation": 0} ],
    "slots": [ {"name": "body", "bone": "root", "size": [40, 20], "color": "#FF0000"},
               {"name": "hand", "bone": "arm", "size": [10, 10], "offset": [20, 0]} ],
    "animations": {
        "animation": {
            "bones": { "arm": { "rotate": [ {"time": 0, "angle": 0}, {"time": 1.5, "angle": 90} ] } },
            "slots": { "body": { "color": [ {"time": 0, "color": "#FF0000FF"}, {"time": 1, "color": "#FF000000"} ] } } },
        "idle": { "duration": 3, "bones": { "arm": { "translate": [ {"time": 1, "x": 0, "y": 50} ] } } }
    } })";

// Plays a small skeleton document and checks the resulting poses and quads. SetUp writes the
// document as an asset, MakeGraphic loads it into a graphic on the canvas, and the tests step
// frames and then read track times, bone matrices or overlay items. Frames run at 60 to the
// second, so frame counts convert directly into animation time.
class SkeletonTest : public UITest {
protected:
    void SetUp() override {
        MakeCanvas();
        WriteAsset("Skeletons/Splash.json", kSplash);
    }
    SkeletonGraphic& MakeGraphic() {
        auto& g = AddRect(*canvasObject, "Skeleton", {100, 100}).gameObject().AddComponent<SkeletonGraphic>();
        g.SetSkeletonData(e().resources().Load<SkeletonData>("Skeletons/Splash"));
        return g;
    }
    // Bone 1 is the arm and (20, 0) the hand slot's offset; the third component, 1, makes the
    // bone's translation count. At rest this gives (120, 0), in skeleton units before the canvas
    // scale.
    static glm::vec2 HandCentre(SkeletonGraphic& g) { return glm::vec2(g.BoneMatrix(1) * glm::vec3(20, 0, 1)); }
};

TEST_F(SkeletonTest, AnimationsKnowTheirDurations) {
    auto data = e().resources().Load<SkeletonData>("Skeletons/Splash");
    ASSERT_TRUE(data);
    const SkeletonAnimation* a = data->FindAnimation("animation");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->duration, 1.5f);  // its last key
    ASSERT_TRUE(data->FindAnimation("idle"));
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 3.0f);  // given
    // Names are matched by case, and an unknown one gives null.
    EXPECT_EQ(data->FindAnimation("Animation"), nullptr);
}

TEST_F(SkeletonTest, TrackZeroPlaysInScaledGameTimeAndHoldsItsLastPose) {
    SkeletonGraphic& g = MakeGraphic();
    TrackEntry* entry = g.animationState().SetAnimation(0, "animation", false);
    ASSERT_TRUE(entry);
    EXPECT_EQ(g.animationState().GetCurrent(0), entry);
    EXPECT_EQ(entry->animation->name, "animation");
    Frames(45);  // 0.75 s: halfway
    EXPECT_NEAR(entry->time, 0.75f, 1e-4f);
    glm::vec2 hand = HandCentre(g);
    // Halfway to the 1.5 s key the arm stands at 45 degrees, so the hand is about 14.14 right of
    // and above the arm's origin at (100, 0).
    EXPECT_NEAR(hand.x, 100 + 20 * std::cos(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(hand.y, 20 * std::sin(glm::radians(45.0f)), 1e-3f);
    // With game time stopped, 30 more frames must leave the track where it was.
    e().time().SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(entry->time, 0.75f, 1e-4f);
    e().time().SetTimeScale(1);
    // 0.75 s plus 1 s is 1.75 s, past the 1.5 s end, so the track is complete and the pose stays
    // at its last key.
    Frames(60);
    EXPECT_TRUE(entry->isComplete());
    EXPECT_NEAR(HandCentre(g).y, 20.0f, 1e-3f);  // held at 90 degrees
    // The body fades out over its first second.
    EXPECT_NEAR(g.pose().slotColors[0].a, 0.0f, 1e-5f);
}

TEST_F(SkeletonTest, LoopingTracksWrapAndLaterTracksOverride) {
    SkeletonGraphic& g = MakeGraphic();
    g.timeScale = 2.0f;
    TrackEntry* entry = g.animationState().SetAnimation(0, "animation", true);
    Frames(120);  // 2 s of game time at twice the speed: 4 s, one loop is 1.5 s
    // 4 s is two full loops of 1.5 s and 1 s into the third. A looping track does not count as
    // complete, however long it has run.
    EXPECT_NEAR(entry->animationTime(), std::fmod(4.0f, 1.5f), 1e-3f);
    EXPECT_FALSE(entry->isComplete());
    g.animationState().SetAnimation(1, "idle", false);
    // 30 frames are 0.5 s of game time, doubled to 1 s by the graphic's timeScale.
    Frames(30);  // 1 s at twice the speed: the idle track has reached its key
    // Track 0 only rotates the arm, so a y of 50 can come from the idle track alone.
    EXPECT_NEAR(g.pose().bones[1].y, 50.0f, 1e-4f);
    // An unknown name is reported by a null entry and a log line, not by an exception, so callers
    // need to check the result.
    EXPECT_EQ(g.animationState().SetAnimation(0, "missing", false), nullptr);
    EXPECT_TRUE(log::Contains("has no animation \"missing\""));
}

TEST_F(SkeletonTest, TheStartingAnimationPlaysFromTheLayout) {
    WriteAsset("UI/Windows/EntryWnd.json", R"({"name": "EntryWnd", "rect": {},
        "children": [ {"name": "Skeleton", "rect": {"size": [200, 200]},
            "components": [ {"type": "SkeletonGraphic", "skeletonData": "Skeletons/Splash",
                             "startingAnimation": "animation", "startingLoop": false} ] } ] })");
    auto t = e().resources().Load<Template>("UI/Windows/EntryWnd");
    ASSERT_TRUE(t);
    GameObject& wnd = Instantiate(*t, &canvasObject->transform());
    auto* g = wnd.transform().Find("Skeleton")->gameObject().GetComponent<SkeletonGraphic>();
    ASSERT_TRUE(g && g->skeletonData());
    EXPECT_FLOAT_EQ(g->skeletonData()->FindAnimation("animation")->duration, 1.5f);
    // No frame has run since Instantiate, so the document's startingAnimation is already on track
    // 0 by the time the copy is returned.
    TrackEntry* entry = g->animationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animation->name, "animation");
    Frames(2);
    EXPECT_GT(entry->time, 0.0f);
}

TEST_F(SkeletonTest, SlotsDrawAsQuadsAroundThePivot) {
    SkeletonGraphic& g = MakeGraphic();
    auto items = OverlayItems();
    // One item per slot, in the document's slot order: body first, then hand.
    ASSERT_EQ(items.size(), 2u);
    const UIQuad& body = std::get<UIQuad>(items[0]);
    // 40x20 skeleton units around the rectangle's pivot, at the canvas's half-pixel scale.
    EXPECT_NEAR(body.corners[0].x, 270 - 10, 1e-3f);
    // Half the height of 20 units is 10, or 5 pixels. Corner 0 is the lower left and corner 2 the
    // upper right.
    EXPECT_NEAR(body.corners[2].y, 480 + 5, 1e-3f);
    EXPECT_EQ(body.color, Color(1, 0, 0, 1));
    const UIQuad& hand = std::get<UIQuad>(items[1]);
    // The hand's centre is 100 + 20 = 120 units out and its left edge 5 less, so 115 units or 57.5
    // pixels right of the pivot.
    EXPECT_NEAR(hand.corners[0].x, 270 + (120 - 5) * 0.5f, 1e-3f);
    g.color = Color(1, 1, 1, 0.5f);
    // The graphic's colour multiplies the slot's, here 1 * 0.5. The items are fetched again
    // because the earlier list was built before the change.
    EXPECT_NEAR(std::get<UIQuad>(OverlayItems()[0]).color.a, 0.5f, 1e-6f);
}

TEST_F(SkeletonTest, DamagedDocumentsNameTheFileAndTheFault) {
    WriteAsset("Skeletons/Bad.json", R"({"bones": [ {"name": "arm", "parent": "body"} ]})");
    try {
        e().resources().Load<SkeletonData>("Skeletons/Bad");
        // FAIL returns from the test and does not throw, so the catch below sees errors from the
        // load alone.
        FAIL() << "a bone with an unknown parent was accepted";
    } catch (const ResourceError& err) {
        EXPECT_NE(std::string(err.what()).find("Bad.json"), std::string::npos) << err.what();
        EXPECT_NE(std::string(err.what()).find("\"body\""), std::string::npos) << err.what();
    }
    // A missing picture is logged; the rest of the skeleton stands and draws.
    e().resources().Put("Textures/UI/ok", typeid(Sprite),
                        std::make_shared<Sprite>(std::make_shared<Texture>(4, 4, std::vector<uint8_t>(64, 255)),
                                                 glm::vec4(0, 0, 4, 4)));
    // Neither slot gives a size, so the one with a picture takes the sprite's 4x4.
    WriteAsset("Skeletons/Partial.json", R"({"slots": [ {"name": "gone", "sprite": "Textures/UI/none"},
                                                   {"name": "ok", "sprite": "Textures/UI/ok"} ]})");
    auto data = e().resources().Load<SkeletonData>("Skeletons/Partial");
    ASSERT_TRUE(data);
    EXPECT_TRUE(log::Contains("Partial.json: slot \"gone\": there is no sprite \"Textures/UI/none\""));
    auto& g = AddRect(*canvasObject, "S", {10, 10}).gameObject().AddComponent<SkeletonGraphic>();
    g.SetSkeletonData(data);
    auto quads = OverlayItems();
    // The slot without its picture yields no quad at all, not an empty one.
    ASSERT_EQ(quads.size(), 1u);
    // 4 units at half a pixel each are 2 pixels wide.
    EXPECT_NEAR(std::get<UIQuad>(quads[0]).corners[2].x - std::get<UIQuad>(quads[0]).corners[0].x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace ui_test
