// Templates and scenes as documents, deep copies, and what bad documents report.
#include <gtest/gtest.h>

#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::Sample;

namespace {

// References are paths from the template's root: "" is the root itself and "Body/Wheel" its
// grandchild. They may name objects that appear later in the text, as the root's components come
// before its children here. "range" gives only MinCount, so that the test can see what happens to
// the member left out.
const char* kCar = R"({
  "name": "Car", "tag": "planetag", "layer": "OriginPanel", "position": [1, 2, 3],
  "components": [
    {"type": "Sample", "flag": true, "count": 7, "speed": 2, "text": "hi", "offset": [0, 1, 0],
     "tint": "#FF000080", "target": {"ref": "Body/Wheel"}, "recorder": {"ref": "Body"},
     "numbers": [3, 1, 2], "targets": [{"ref": ""}, {"ref": "Body"}], "range": {"MinCount": 1}}
  ],
  "children": [
    {"name": "Body", "active": false, "components": [{"type": "Recorder", "label": "body"}],
     "children": [{"name": "Wheel", "rotation": [0, 90, 0]}]}
  ]
})";

class Documents : public testing_support::EngineTest {};

TEST_F(Documents, TemplateReadsEveryFieldKindAndReferencesByPath) {
    WriteAsset("Model/Car.json", kCar);
    auto t = e().resources().Load<Template>("Model/Car");
    ASSERT_TRUE(t);
    GameObject& root = t->root();
    // The template's objects are real ones, but they sit in a scene that is not live.
    EXPECT_FALSE(root.scene()->live());
    auto* s = root.GetComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, 7);
    EXPECT_FLOAT_EQ(s->speed, 2.0f);
    EXPECT_EQ(s->text, "hi");
    EXPECT_EQ(s->offset, glm::vec3(0, 1, 0));
    // The last pair of digits is alpha: 80 in hex is 128, and 128/255 is about 0.502.
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s->target.get(), &root.transform().Find("Body/Wheel")->gameObject());
    // The document names only the object "Body"; the field's type decides that the Recorder on
    // that object is what gets stored.
    EXPECT_EQ(s->recorder.get(), root.transform().Find("Body")->gameObject().GetComponent<Recorder>());
    EXPECT_EQ(s->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(s->targets.size(), 2u);
    EXPECT_EQ(s->targets[0].get(), &root);
    EXPECT_EQ(s->range.MinCount, 1);
    EXPECT_EQ(s->range.MaxCount, 3);  // missing from the document: keeps its value
    EXPECT_EQ(root.tag(), "planetag");
    EXPECT_EQ(root.layer(), e().layers().NameToLayer("OriginPanel"));
    EXPECT_EQ(e().resources().Load<Template>("Model/Car"), t);  // cached
}

TEST_F(Documents, InstantiateDeepCopiesAndMovesInnerReferencesToTheCopy) {
    WriteAsset("Model/Car.json", kCar);
    GameObject& outside = GameObject::Create("Outside");
    auto t = e().resources().Load<Template>("Model/Car");
    // This reference pointed at Body inside the template. Aiming it at an object outside the
    // template lets the test tell the references that must move to the copy from those that must
    // stay.
    t->root().GetComponent<Sample>()->targets[1] = Ref<GameObject>(&outside);
    GameObject& parent = GameObject::Create("Parent");
    // The parent is moved so that local and world positions differ: the copy keeps its local (1,
    // 2, 3), and the parent's x of 10 makes the world position (11, 2, 3).
    parent.transform().SetPosition({10, 0, 0});
    GameObject& copy = Instantiate(*t, &parent.transform());
    EXPECT_EQ(copy.name(), "Car(Clone)");
    EXPECT_TRUE(copy.scene()->live());
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.transform().position(), glm::vec3(11, 2, 3));
    auto* s = copy.GetComponent<Sample>();
    // The target is compared with the copy's own wheel, so a reference still aimed at the
    // template's wheel would fail here.
    EXPECT_EQ(s->target.get(), &copy.transform().Find("Body/Wheel")->gameObject());
    EXPECT_EQ(s->targets[0].get(), &copy);
    // The outside object was not part of what was copied, so the copy refers to the very same
    // object.
    EXPECT_EQ(s->targets[1].get(), &outside);
    EXPECT_EQ(s->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(copy.transform().Find("Body")->gameObject().activeSelf());
    auto* wheel = copy.transform().Find("Body/Wheel");
    EXPECT_NEAR(wheel->localEulerAngles().y, 90.0f, 1e-3);
    // The template itself is untouched and stays out of the scenes.
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
    EXPECT_EQ(t->root().name(), "Car");
}

TEST_F(Documents, InstantiatedBehavioursComeToLifeAtOnceAndStartNextFrame) {
    // The journal is shared by the tests, so entries left by an earlier one would upset the exact
    // comparisons below.
    testing_support::Journal().clear();
    WriteAsset("Model/Live.json", R"({"name": "Live", "components": [{"type": "Recorder", "label": "L"}]})");
    auto t = e().resources().Load<Template>("Model/Live");
    EXPECT_TRUE(testing_support::Journal().empty());  // templates never come to life
    Instantiate(*t);
    // Create and Enable have already run when Instantiate returns, with no frame in between;
    // OnFrame has to wait for the next frame.
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"L:Create", "L:Enable"}));
    Frames(1);
    EXPECT_EQ(testing_support::Journal().back(), "L:Frame");
}

TEST_F(Documents, TemplateInstancesInsideADocument) {
    WriteAsset("Model/Wheel.json", R"({"name": "Wheel", "components": [{"type": "Recorder", "label": "w"}]})");
    // A child with "template" is built from that document, and the fields beside it replace the
    // template's own: both children come from Model/Wheel but get their own name and position.
    WriteAsset("Model/Bike.json", R"({"name": "Bike", "children": [
        {"template": "Model/Wheel", "name": "Front", "position": [1, 0, 0]},
        {"template": "Model/Wheel", "name": "Back", "position": [-1, 0, 0]}]})");
    auto bike = e().resources().Load<Template>("Model/Bike");
    ASSERT_TRUE(bike);
    // The lookup works by the overriding name "Front", not by the name "Wheel" in the template's
    // document.
    auto* front = bike->root().transform().Find("Front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->localPosition().x, 1.0f);
    EXPECT_NE(front->gameObject().GetComponent<Recorder>(), nullptr);
}

// The name serves both as the asset's file name and as the suffix of the test's name, so it must
// be unique and hold only letters, digits and underscores. Each string in mentions must occur
// somewhere in the error message, in no particular order.
struct BadCase {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;
};

class BadDocuments : public testing_support::EngineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDocuments, FailWithAMessageNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    std::string file = WriteAsset(std::string("Model/") + c.name + ".json", c.text);
    try {
        e().resources().Load<Template>(std::string("Model/") + c.name);
        // FAIL returns from the test at once, so the check of the staging scene below runs only
        // after the expected error was caught.
        FAIL() << "expected an error";
    } catch (const ResourceError& err) {
        std::string msg = err.what();
        EXPECT_NE(msg.find(file), std::string::npos) << msg;
        for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << "missing '" << m << "' in " << msg;
    }
    EXPECT_EQ(EngineInternals::StagingScene(e()).roots().size(), 0u);  // nothing half-built is left behind
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocuments,
    ::testing::Values(
        BadCase{"syntax", "{\n  \"name\": \"A\",\n  \"children\": [ }\n}", {"line 3", "column"}},
        BadCase{"unknown_type", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
                {"A/B", "unknown component type \"Nope\""}},
        BadCase{"wrong_kind", R"({"name": "A", "components": [{"type": "Sample", "count": "three"}]})",
                {"\"A\"", "Sample", "\"count\"", "whole number"}},
        BadCase{"fraction_for_int", R"({"name": "A", "components": [{"type": "Sample", "count": 2.5}]})",
                {"\"count\"", "whole number"}},
        BadCase{"missing_ref", R"({"name": "A", "components": [{"type": "Sample", "target": {"ref": "Nope/X"}}]})",
                {"\"target\"", "Nope/X"}},
        BadCase{"bad_colour", R"({"name": "A", "components": [{"type": "Sample", "tint": "red"}]})", {"\"tint\"", "colour"}},
        BadCase{"bad_record", R"({"name": "A", "components": [{"type": "Sample", "range": {"MinCount": true}}]})",
                {"\"range\"", "\"MinCount\""}}),
    [](const auto& p) { return std::string(p.param.name); });

// Children nested this deep used to overflow the stack of the recursive reader.
std::string DeepChildren(int depth) {
    // Each level opens an object and an array, and an empty object sits in the middle. A depth of
    // 1 gives {"name": "N", "children": [{}]}, which is three brackets deep, so depth n nests 2n +
    // 1 brackets.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// The JSON reader's own limits, for templates and scenes alike: each fails naming the file and
// what is wrong, and nothing half-built stays behind.
TEST_F(Documents, DocumentsPastTheReadersLimitsFailNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> mentions;
    };
    // The numbers fail at different sizes. 1e400 is too large even for a double; 1e39 fits a
    // double but passes the largest float, about 3.4e38; 4294967296 is 2 to the 32nd, one more
    // than 32 bits can hold. In the UTF-8 case the byte C3 announces a two-byte character, but 28
    // cannot be its second byte.
    const Case cases[] = {
        {"deep", DeepChildren(50000), {"line 1, column", "nest deeper than 100 levels"}},
        {"huge_number", R"({"name": "A", "position": [1e400, 0, 0]})", {"line 1, column", "1e400"}},
        {"beyond_float", R"({"name": "A", "components": [{"type": "Sample", "speed": 1e39}]})",
         {"1e39", "32-bit float"}},
        {"wide_int", R"({"name": "A", "components": [{"type": "Sample", "count": 4294967296}]})",
         {"\"count\"", "outside the 32-bit range"}},
        {"bad_utf8", "{\"name\": \"A\xC3\x28\"}", {"line 1, column", "UTF-8"}},
        {"truncated", R"({"name": "A", "children": [{"name": "B")", {"line 1, column", "unexpected end of input"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteAsset(std::string("Model/") + c.name + ".json", c.text);
        try {
            e().resources().Load<Template>(std::string("Model/") + c.name);
            // Unlike FAIL, ADD_FAILURE does not leave the test, so the remaining cases still run;
            // SCOPED_TRACE adds the case's name to each failure.
            ADD_FAILURE() << "expected an error";
        } catch (const ResourceError& err) {
            const std::string msg = err.what();
            EXPECT_NE(msg.find(file), std::string::npos) << msg;
            for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << "missing '" << m << "' in " << msg;
        }
        EXPECT_EQ(EngineInternals::StagingScene(e()).roots().size(), 0u);
    }
    // A scene: the load is refused with the scene's file named, and the game goes on.
    const std::string scene = WriteAsset("Scenes/deep.json", R"({"objects": [)" + DeepChildren(50000) + "]}");
    // A template that cannot be read throws ResourceError to the caller, but a scene reports the
    // same kind of trouble by returning false and writing to the log.
    EXPECT_FALSE(e().scenes().LoadSceneNow("deep"));
    const auto lines = log::Matching("scene 'deep' cannot be loaded");
    // Exactly one line is wanted, so a failure logged twice would also fail the test.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(scene), std::string::npos) << lines[0];
    Frames(1);
}

TEST_F(Documents, DuplicateMembersTakeTheLastAndNestingWithinTheLimitReads) {
    WriteAsset("Model/Twice.json", R"({"name": "A", "name": "B", "children": [{"name": "C"}]})");
    auto t = e().resources().Load<Template>("Model/Twice");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->root().name(), "B");
    // Depth 40 nests 81 brackets, which stays under the limit of 100 levels; the depth of 50000
    // used above is far past it.
    WriteAsset("Model/Deep.json", DeepChildren(40));
    EXPECT_TRUE(e().resources().Load<Template>("Model/Deep"));
}

TEST_F(Documents, UnknownFieldsAreIgnoredWithAWarning) {
    WriteAsset("Model/Typo.json", R"({"name": "A", "components": [{"type": "Sample", "cuont": 3}]})");
    // The misspelt "cuont" does not stop the load, which is why the warning in the log is the only
    // sign of it.
    ASSERT_TRUE(e().resources().Load<Template>("Model/Typo"));
    EXPECT_TRUE(log::Contains("unknown field \"cuont\""));
}

TEST_F(Documents, MissingResourceIsAbsentAndPathsStayInsideTheAssets) {
    // A resource that does not exist gives null, whereas one that exists but is broken throws, as
    // the bad documents above do.
    EXPECT_EQ(e().resources().Load<Template>("Model/DoesNotExist"), nullptr);
    // A path that climbs out with ".." and an absolute path both give the same null as a missing
    // resource.
    EXPECT_EQ(e().resources().Load<TextAsset>("../../etc/passwd"), nullptr);
    EXPECT_EQ(e().resources().Load<TextAsset>("/etc/passwd"), nullptr);
}

TEST_F(Documents, ReleaseUnusedDropsWhatNothingHolds) {
    WriteAsset("Config/a.json", "[1]");
    WriteAsset("Config/b.json", "[2]");
    auto a = e().resources().Load<TextAsset>("Config/a");
    // The returned handle is dropped at once, so only the cache still holds b, while a is also
    // held by the test.
    e().resources().Load<TextAsset>("Config/b");
    EXPECT_EQ(e().resources().cachedCount(), 2u);
    // Just b is released. The handle obtained for a afterwards equals the first one, so a stayed
    // in the cache and was not read again.
    EXPECT_EQ(e().resources().ReleaseUnused(), 1u);
    EXPECT_EQ(e().resources().Load<TextAsset>("Config/a"), a);
}

}  // namespace
