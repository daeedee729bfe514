// Exact-type tests of components, whichever way a component reached its object, and the class
// data of engines: the look-ups that the frame loop and the layout pass make many times a frame.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Known to no registry: its exact type must still be told apart from its base's.
class LocalImage final : public Image {};

class ComponentTypeTest : public testing_support::EngineTest {};

TEST_F(ComponentTypeTest, ExactTypeHoldsForEveryWayOfAdding) {
    struct Case {
        const char* what;
        Component& (*add)(GameObject&);
        bool rect, group, image, local;
    };
    const Case cases[] = {
        {"AddComponent", [](GameObject& g) -> Component& { return g.AddComponent<RectTransform>(); }, true, false, false, false},
        {"by registered name", [](GameObject& g) -> Component& { return g.AddComponentByName("CanvasGroup"); }, false, true, false, false},
        {"registry instance", [](GameObject& g) -> Component& {
             return g.AddComponentInstance(ComponentRegistry::Global().Create(*ComponentRegistry::Global().Find("Image")));
         }, false, false, true, false},
        {"unregistered subclass, made elsewhere", [](GameObject& g) -> Component& {
             return g.AddComponentInstance(std::make_unique<LocalImage>());
         }, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& g = GameObject::Create(c.what);
        Component& comp = c.add(g);
        EXPECT_EQ(comp.IsExactly<RectTransform>(), c.rect);
        EXPECT_EQ(comp.IsExactly<CanvasGroup>(), c.group);
        EXPECT_EQ(comp.IsExactly<Image>(), c.image);
        EXPECT_EQ(comp.IsExactly<LocalImage>(), c.local);
        EXPECT_FALSE(comp.IsExactly<Transform>());
        EXPECT_TRUE(g.transform().IsExactly<Transform>());
        EXPECT_EQ(g.GetComponent<RectTransform>() == &comp, c.rect);
        EXPECT_EQ(g.GetComponent<CanvasGroup>() == &comp, c.group);
        EXPECT_EQ(g.GetComponent<Image>() == &comp, c.image || c.local) << "a subclass is still found as its base";
    }
}

}  // namespace

namespace {

struct Tally {
    int count = 0;
};

// Class data is per engine, whichever engine asked last: nested engines keep theirs apart, and an
// engine made where an old one was starts afresh (the look-up is remembered between calls).
TEST(ClassData, EachEngineHasItsOwnAndANewOneStartsAfresh) {
    testing_support::TempDir data("classdata");
    EngineConfig config;
    config.dataDir = data.path();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Engine outer(config);
        EXPECT_EQ(outer.ClassData<Tally>().count, 0) << "a new engine starts afresh";
        outer.ClassData<Tally>().count = 5;
        {
            Engine inner(config);
            EXPECT_EQ(inner.ClassData<Tally>().count, 0);
            inner.ClassData<Tally>().count = 7;
            EXPECT_EQ(outer.ClassData<Tally>().count, 5);
            EXPECT_EQ(inner.ClassData<Tally>().count, 7);
        }
        EXPECT_EQ(outer.ClassData<Tally>().count, 5);
    }
}

}  // namespace
