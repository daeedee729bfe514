// Trigger contacts between volumes: begin once, end on separation, dropped contacts, geometry.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Volume.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Places boxes in a real engine, runs frames and checks which contact hooks fire and what the
// physics system reports. Box gives each object a volume and a ContactLog, and the logs write to
// one static list, so a contact heard by both sides leaves two entries in call order. Take hands
// over that list and empties it, so an expectation covers what happened since the last Take or
// clear. Table tests build a new engine for each case and clear the list as well, because the list
// lives outside the engine.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Writes "Self+Other" on a begin and "Self-Other" on an end.
class ContactLog : public Behaviour {
public:
    // Runs after the entry is written, so a hook that throws or switches a volume off still leaves
    // its own side in the list.
    std::function<void(Volume&)> onBegin;

protected:
    void OnContactBegin(Volume& other) override {
        Events().push_back(name() + "+" + other.name());
        if (onBegin) onBegin(other);
    }
    void OnContactEnd(Volume& other) override { Events().push_back(name() + "-" + other.name()); }
};

class Contacts : public testing_support::EngineTest {
protected:
    // The list is static and outlives each fixture; without this, entries of one test would leak
    // into the next.
    Contacts() { Events().clear(); }

    BoxVolume& Box(const std::string& name, glm::vec3 position, bool trigger, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        auto& v = g.AddComponent<BoxVolume>();
        // The flag and size are set after the volume is added but before a frame runs, so the
        // first contact step already sees them.
        v.isTrigger = trigger;
        v.size = size;
        g.AddComponent<ContactLog>();
        return v;
    }
    std::vector<std::string> Take() {
        auto e = Events();
        Events().clear();
        return e;
    }
};

TEST_F(Contacts, HelloWorld_BeginsOnceWhileOverlappingAndEndsOnSeparation) {
    BoxVolume& press = Box("Press", {0, 3, 0}, true);
    Box("Board", {0, 0, 0}, false);
    // Unit boxes reach 0.5 each, so they meet along y below a distance of 1. At 3 they are apart;
    // at 0.8 and 0.5 they overlap.
    Frames(1);
    EXPECT_TRUE(Take().empty());

    press.transform().SetPosition({0, 0.8f, 0});
    Frames(1);
    // One contact gives one entry per side. Press was created first and hears first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Press+Board", "Board+Press"}));
    Frames(3);
    EXPECT_TRUE(Take().empty()) << "a lasting contact begins only once";

    press.transform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Press-Board", "Board-Press"}));
    press.transform().SetPosition({0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Press+Board", "Board+Press"}));
}

TEST_F(Contacts, OnlyPairsWithATriggerMeet) {
    struct Case {
        bool aTrigger, bTrigger, contact;
    };
    const Case cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a trigger " << c.aTrigger << ", b trigger " << c.bTrigger);
        MakeEngine();
        Events().clear();
        BoxVolume& a = Box("A", {0, 0, 0}, c.aTrigger);
        // At 0.5 apart the boxes overlap in all four cases, so the trigger flags alone decide the
        // result.
        BoxVolume& b = Box("B", {0.5f, 0, 0}, c.bTrigger);
        Frames(1);
        EXPECT_EQ(e().physics().InContact(a, b), c.contact);
        EXPECT_EQ(Take().size(), c.contact ? 2u : 0u);
    }
}

// A volume that stops taking part drops its contacts silently; back while still overlapping, it
// begins a new one.
TEST_F(Contacts, DroppedVolumesGiveNoEndAndBeginAgainWhenBack) {
    struct Case {
        const char* what;
        std::function<void(BoxVolume&)> drop, restore;
    };
    const Case cases[] = {
        {"volume disabled", [](BoxVolume& v) { v.SetEnabled(false); }, [](BoxVolume& v) { v.SetEnabled(true); }},
        {"object deactivated", [](BoxVolume& v) { v.gameObject().SetActive(false); },
         [](BoxVolume& v) { v.gameObject().SetActive(true); }},
        {"parent deactivated", [](BoxVolume& v) { v.transform().parent()->gameObject().SetActive(false); },
         [](BoxVolume& v) { v.transform().parent()->gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        Events().clear();
        GameObject& holder = GameObject::Create("Holder");
        BoxVolume& hand = Box("Hand", {0, 0, 0}, false);
        hand.transform().SetParent(&holder.transform());
        BoxVolume& press = Box("Press", {0, 0.5f, 0}, true);
        Frames(1);
        ASSERT_EQ(Take().size(), 2u);

        c.drop(hand);
        // Two frames, so that an end event arriving one frame late would be caught too.
        Frames(2);
        EXPECT_TRUE(Take().empty()) << "no end event for a dropped contact";
        EXPECT_FALSE(e().physics().InContact(hand, press));

        c.restore(hand);
        Frames(1);
        // The order is now Press first: the hand was created earlier, but it was switched on again
        // after the press.
        EXPECT_EQ(Take(), (std::vector<std::string>{"Press+Hand", "Hand+Press"}));
        EXPECT_TRUE(e().physics().InContact(hand, press));
    }
}

TEST_F(Contacts, DestroyedVolumeDropsItsContactsSilently) {
    struct Case {
        const char* what;
        std::function<void(Engine&, BoxVolume&)> destroy;
    };
    const Case cases[] = {
        {"object destroyed", [](Engine& en, BoxVolume& v) { en.Destroy(&v.gameObject()); }},
        {"volume destroyed", [](Engine& en, BoxVolume& v) { en.Destroy(&v); }},
        {"destroyed at once", [](Engine& en, BoxVolume& v) { en.DestroyImmediate(&v.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        Events().clear();
        BoxVolume& marker = Box("Marker", {0, 0, 0}, true);
        Box("Press", {0, 0.5f, 0}, true);
        Frames(1);
        ASSERT_EQ(Take().size(), 2u);
        // The marker reference must not be used after this call, since its volume may already be
        // gone.
        c.destroy(e(), marker);
        Frames(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(e().physics().contactCount(), 0u);
        // Just the press is left, which also shows that nothing from the engine of an earlier case
        // is counted.
        EXPECT_EQ(e().physics().volumeCount(), 1u);
    }
}

// The press switches its own volume off in its begin hook and on again later (at the top of its
// stroke): no end event follows. A side whose contact was dropped before its turn hears nothing.
TEST_F(Contacts, HookThatSwitchesAVolumeOffDropsTheContact) {
    BoxVolume& board = Box("Board", {0, 0, 0}, false);
    BoxVolume& press = Box("Press", {0, 0.5f, 0}, true);
    // Board was enabled first and has already heard by the time the press switches itself off, so
    // both begin entries appear and the contact is then gone.
    press.GetComponent<ContactLog>()->onBegin = [&](Volume&) { press.SetEnabled(false); };
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Board+Press", "Press+Board"})) << "the side enabled first hears first";
    EXPECT_FALSE(e().physics().InContact(board, press));
    Frames(1);
    EXPECT_TRUE(Take().empty());

    press.GetComponent<ContactLog>()->onBegin = nullptr;
    // Now the first side to hear switches the other off. The press has not had its turn yet, so
    // its begin hook is skipped.
    board.GetComponent<ContactLog>()->onBegin = [&](Volume&) { press.SetEnabled(false); };
    // Switching the press on while it still overlaps the board starts a new contact, which gives
    // the board's hook something to react to.
    press.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Board+Press"})) << "the press's side was dropped before its turn";
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Contacts, HookExceptionIsLoggedAndTheOtherBehavioursStillHear) {
    BoxVolume& a = Box("A", {0, 0, 0}, true);
    Box("B", {0.5f, 0, 0}, false);
    a.GetComponent<ContactLog>()->onBegin = [](Volume&) { throw std::runtime_error("boom"); };
    // A second log on the same object writes the second \"A+B\". The first writes its entry and
    // then throws, so three entries prove that the exception stopped neither this one nor B.
    auto& second = a.gameObject().AddComponent<ContactLog>();
    (void)second;
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A+B", "A+B", "B+A"}));
    EXPECT_TRUE(log::Contains("OnContactBegin of"));
    EXPECT_TRUE(log::Contains("boom"));
}

TEST_F(Contacts, DisabledBehavioursAndOtherObjectsDoNotHear) {
    BoxVolume& a = Box("A", {0, 0, 0}, true);
    // This switches off the listener, not the volume: A still takes part in the contact, so B
    // hears about it.
    a.GetComponent<ContactLog>()->SetEnabled(false);
    Box("B", {0.5f, 0, 0}, false);
    // Far is a trigger too, but at x = 5 it touches neither box, so it must add no entry.
    Box("Far", {5, 0, 0}, true);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B+A"}));
}

TEST_F(Contacts, VolumesOnOneObjectDoNotMeet) {
    BoxVolume& a = Box("A", {0, 0, 0}, true);
    // Both volumes are triggers in the same place and would meet if they sat on two objects.
    a.gameObject().AddComponent<BoxVolume>().isTrigger = true;
    Frames(1);
    EXPECT_EQ(e().physics().contactCount(), 0u);
}

// Contacts come after the frame step: a volume moved in OnFrame meets in the same frame.
TEST_F(Contacts, VolumeMovedInTheFrameStepMeetsInTheSameFrame) {
    struct Mover : Behaviour {
        void OnFrame(float) override { transform().SetPosition({0, 0.5f, 0}); }
    };
    BoxVolume& press = Box("Press", {0, 5, 0}, true);
    Box("Board", {0, 0, 0}, false);
    press.gameObject().AddComponent<Mover>();
    // A single frame has to do both: the mover brings the press from y = 5 to 0.5, and the contact
    // step then finds the overlap.
    Frames(1);
    EXPECT_EQ(Take().size(), 2u);
}

// Oriented boxes: object rotation and scale (its own and its parents') apply.
TEST_F(Contacts, RotatedAndScaledBoxesOverlapByTheirRealShape) {
    struct Case {
        const char* what;
        glm::vec3 bPosition, bEuler, bScale;
        glm::vec3 parentScale;
        bool overlap;
    };
    // A reaches 0.5 along each axis, and B's reach along the line between them is added. Turned 45
    // degrees, B reaches about 0.707, so the limit is 1.207: 1.15 meets and 1.25 does not.
    // Stretched to 3 it reaches 1.5, so the limit is 2.0 and 1.9 meets; turned to lie along z it
    // reaches 0.5 again. The thin box reaches 0.05, and 0.55 is less than 0.6; tilted 30 degrees,
    // it reaches about 0.54 downwards. Touching at exactly 1.0 does not count.
    const Case cases[] = {
        {"side by side, apart", {1.3f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, false},
        {"turned 45 degrees reaches further", {1.15f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, true},
        {"turned 45 degrees, still apart", {1.25f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, false},
        {"stretched along x", {1.9f, 0, 0}, {0, 0, 0}, {3, 1, 1}, {1, 1, 1}, true},
        {"stretched, then turned to lie along z", {1.9f, 0, 0}, {0, 90, 0}, {3, 1, 1}, {1, 1, 1}, false},
        {"a scaled parent stretches it", {1.9f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {3, 1, 1}, true},
        {"thin along y above", {0, 0.6f, 0}, {0, 0, 0}, {1, 0.1f, 1}, {1, 1, 1}, false},
        {"thin along y, tilted down into it", {0, 0.6f, 0}, {0, 0, 30}, {2, 0.1f, 1}, {1, 1, 1}, true},
        {"exactly touching faces", {1.0f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        BoxVolume& a = Box("A", {0, 0, 0}, true);
        GameObject& parent = GameObject::Create("Parent");
        parent.transform().SetLocalScale(c.parentScale);
        BoxVolume& b = Box("B", {0, 0, 0}, false);
        b.transform().SetParent(&parent.transform(), false);
        // The world position is set after parenting, so a parent scale of 3 stretches B while its
        // centre stays at the x given in the table.
        b.transform().SetPosition(c.bPosition);
        b.transform().SetLocalEulerAngles(c.bEuler);
        b.transform().SetLocalScale(c.bScale);
        Frames(1);
        EXPECT_EQ(e().physics().InContact(a, b), c.overlap);
    }
}

// Two diamonds whose axis-aligned bounds overlap but whose shapes do not.
TEST_F(Contacts, BoundsOverlapAloneIsNoContact) {
    // Turned 45 degrees, each box spans 0.707 either way on x and z, so bounds 1 apart on both
    // axes overlap. Along the diagonal the centres are 1.414 apart while the two half widths sum
    // to 1.0, so the shapes are separate. At 0.65 the diagonal distance is about 0.92 and they
    // meet.
    BoxVolume& a = Box("A", {0, 0, 0}, true);
    BoxVolume& b = Box("B", {1, 0, 1}, true);
    a.transform().SetEulerAngles({0, 45, 0});
    b.transform().SetEulerAngles({0, 45, 0});
    Frames(1);
    EXPECT_FALSE(e().physics().InContact(a, b));
    b.transform().SetPosition({0.65f, 0, 0.65f});
    Frames(1);
    EXPECT_TRUE(e().physics().InContact(a, b));
}

TEST_F(Contacts, BoxCentreOffsetAndMeshVolumeBounds) {
    BoxVolume& a = Box("A", {0, 0, 0}, true);
    // The offset moves the box to y 1.5 to 2.5, around the plate at 2.4, while the object stays at
    // the origin. Set back to zero, the box ends at 0.5 and the plate is out of reach.
    a.center = {0, 2, 0};
    GameObject& plate = GameObject::Create("Plate");
    plate.transform().SetPosition({0, 2.4f, 0});
    plate.transform().SetLocalScale({4, 1, 4});
    // The mesh volume has no size field set here; it takes its box from the mesh on the same
    // object.
    plate.AddComponent<MeshFilter>().mesh = Mesh::Builtin("Plane");
    auto& mv = plate.AddComponent<MeshVolume>();
    Frames(1);
    EXPECT_TRUE(e().physics().InContact(a, mv)) << "a flat plane still meets a box through it";
    a.center = {0, 0, 0};
    Frames(1);
    EXPECT_FALSE(e().physics().InContact(a, mv));

    GameObject& bare = GameObject::Create("Bare");
    auto& none = bare.AddComponent<MeshVolume>();
    // It is a trigger, so if it had a box the flags would allow a contact with A.
    none.isTrigger = true;
    Frames(1);
    EXPECT_FALSE(e().physics().InContact(a, none)) << "a mesh volume without a mesh has no box";
}

TEST_F(Contacts, VolumesFromATemplateDocumentMeet) {
    // Head spans y 0.25 to 0.75 and the plate's unit box ends at 0.5, so the two overlap. Off sits
    // on the plate and would add a contact if the enabled field were ignored.
    WriteAsset("Model/Pair.json", R"({
      "name": "Pair",
      "children": [
        { "name": "Head", "position": [0, 0.5, 0],
          "components": [ { "type": "BoxVolume", "isTrigger": true, "size": [0.5, 0.5, 0.5] } ] },
        { "name": "Plate", "components": [ { "type": "MeshFilter", "mesh": "Box" }, { "type": "MeshVolume" } ] },
        { "name": "Off", "components": [ { "type": "BoxVolume", "isTrigger": true, "enabled": false } ] }
      ]
    })");
    // The template is loaded by its asset path without the .json ending.
    auto t = e().resources().Load<Template>("Model/Pair");
    ASSERT_TRUE(t);
    GameObject& copy = Instantiate(*t);
    Frames(1);
    auto* head = copy.transform().Find("Head")->gameObject().GetComponent<BoxVolume>();
    auto* plate = copy.transform().Find("Plate")->gameObject().GetComponent<MeshVolume>();
    auto* off = copy.transform().Find("Off")->gameObject().GetComponent<BoxVolume>();
    EXPECT_TRUE(e().physics().InContact(*head, *plate));
    EXPECT_FALSE(off->enabled()) << "the copy keeps the template's switched-off volume";
    EXPECT_EQ(e().physics().contactCount(), 1u);
}

}  // namespace
