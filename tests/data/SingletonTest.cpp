// Singleton bases: one instance per class and engine, scene search, the made object's name and
// survival, destroyed services counting as absent, and the proxies' Ready/OnClear hooks.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/ProxyBase.h"
#include "data/SaveExcelManager.h"
#include "data/StageProxy.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using Quillon::Core::SaveExcelManager;

namespace core_tests {

// Checks how an instance is made, found again and given up for plain singletons, for services that
// live as components on scene objects, and for proxies with hooks. Two small proxies record what
// their hooks see. The count of OnClear calls is kept here, outside the proxy, because the proxy
// is already destroyed when a test reads it; the fixture sets it back to 0 for each test.
int gCleared = 0;

// Counts its hooks.
class CountingProxy : public ProxyBase<CountingProxy> {
public:
    int readyCalls = 0;
    void Ready() override { ++readyCalls; }
    void OnClear() override { ++gCleared; }
};

// Asks for its own instance while Ready is still running and keeps the answer, so the test can
// compare it with the finished proxy.
class ReentrantProxy : public ProxyBase<ReentrantProxy> {
public:
    ReentrantProxy* seenInReady = nullptr;
    void Ready() override { seenInReady = &Instance(); }
};

}  // namespace core_tests

namespace {

using core_tests::CountingProxy;

class Singletons : public testing_support::EngineTest {
protected:
    // Two scenes are needed, since loading the second is what unloads the first. The counter is a
    // global and would otherwise carry over from an earlier test.
    Singletons() {
        WriteAsset("Scenes/first.json", R"({"objects": [{"name": "Placed"}]})");
        WriteAsset("Scenes/second.json", R"({"objects": [{"name": "Other"}]})");
        core_tests::gCleared = 0;
    }
    size_t Count(const std::string& fragment) { return engine::log::Matching(fragment).size(); }
};

TEST_F(Singletons, PlainSingletonIsMadeOnceAndDeleteInstanceStartsAFreshOne) {
    CommonData& first = CommonData::Instance();
    EXPECT_EQ(&first, &CommonData::Instance());
    first.cur_addsp = 4;
    first.DeleteInstance();
    CommonData& second = CommonData::Instance();
    // The comparison of addresses means something because the first object still exists; a freed
    // one could have had its address reused.
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.cur_addsp, 1);
    EXPECT_EQ(first.cur_addsp, 4);  // the old object is still there for whoever holds it
}

TEST_F(Singletons, EveryEngineStartsWithoutInstances) {
    CommonData::Instance().Special_count = 9;
    // A new engine replaces the old one, and the 9 set above must go with it.
    MakeEngine();
    EXPECT_EQ(CommonData::Instance().Special_count, 1);
}

TEST_F(Singletons, ServiceIsMadeOnItsOwnNamedObjectThatSurvivesSceneLoads) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("first"));
    // Counted after the scene is loaded, so that the service's own object is the one difference.
    const size_t before = e().objectCount();
    SaveExcelManager& service = SaveExcelManager::Instance();
    EXPECT_EQ(service.gameObject().name(), "Quillon.Core.SaveExcelManager(SingletonForMono)");
    EXPECT_EQ(e().objectCount(), before + 1);
    EXPECT_EQ(&SaveExcelManager::Instance(), &service);
    EXPECT_EQ(e().objectCount(), before + 1);

    // A Ref turns false once its target is destroyed, so survival can be tested without touching a
    // dangling reference.
    engine::Ref<SaveExcelManager> held(&service);
    ASSERT_TRUE(e().scenes().LoadSceneNow("second"));
    EXPECT_TRUE(held);
    EXPECT_EQ(&SaveExcelManager::Instance(), &service);
    EXPECT_EQ(Count("Using instance already created"), 0u);
}

TEST_F(Singletons, ServiceAlreadyInTheSceneIsUsedAndLoggedOnce) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("first"));
    engine::GameObject* placed = engine::GameObject::Find("Placed");
    ASSERT_NE(placed, nullptr);
    // Added before the first Instance() call; otherwise the service would already have an object
    // of its own and the scene would not be searched.
    SaveExcelManager& inScene = placed->AddComponent<SaveExcelManager>();
    const size_t before = e().objectCount();

    EXPECT_EQ(&SaveExcelManager::Instance(), &inScene);
    EXPECT_EQ(&SaveExcelManager::Instance(), &inScene);
    EXPECT_EQ(e().objectCount(), before);
    EXPECT_EQ(engine::log::Matching("[SingletonForMono] Using instance already created: Placed").size(), 1u);

    // Unloading its scene destroys it; the next access must not hand it out.
    engine::Ref<SaveExcelManager> old(&inScene);
    ASSERT_TRUE(e().scenes().LoadSceneNow("second"));
    EXPECT_FALSE(old);
    SaveExcelManager& made = SaveExcelManager::Instance();
    EXPECT_EQ(made.gameObject().name(), "Quillon.Core.SaveExcelManager(SingletonForMono)");
    // Still the one line from the first scene: this time the service was made, not found.
    EXPECT_EQ(Count("Using instance already created"), 1u);
}

TEST_F(Singletons, DeleteInstanceDestroysTheBehaviourAtOnceButKeepsItsObject) {
    SaveExcelManager& service = SaveExcelManager::Instance();
    // Object and component are watched separately, because DeleteInstance must end one and spare
    // the other. No frame runs in between, so a destruction put off to the frame's end would fail
    // here.
    engine::Ref<engine::GameObject> holder(&service.gameObject());
    engine::Ref<SaveExcelManager> ref(&service);
    service.DeleteInstance();
    EXPECT_FALSE(ref);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetComponent<SaveExcelManager>(), nullptr);
    // The emptied object is not taken up again; the new service gets another one.
    EXPECT_NE(&SaveExcelManager::Instance().gameObject(), holder.get());
}

TEST_F(Singletons, ProxyGetsReadyOnceAtCreationAndOnClearWhenDestroyed) {
    CountingProxy& proxy = CountingProxy::Instance();
    EXPECT_EQ(proxy.gameObject().name(), "core_tests.CountingProxy(ProxyBase)");
    CountingProxy::Instance();
    EXPECT_EQ(proxy.readyCalls, 1);
    EXPECT_EQ(core_tests::gCleared, 0);
    // The proxy reference is dead from here on, which is why the next check reads the global
    // counter.
    proxy.DeleteInstance();
    EXPECT_EQ(core_tests::gCleared, 1);
    EXPECT_EQ(CountingProxy::Instance().readyCalls, 1);  // a new proxy, readied once
}

TEST_F(Singletons, GameProxiesAreNamedWithTheirNamespaces) {
    // StageProxy stands in no namespace and so has no prefix, unlike "core_tests." above.
    EXPECT_EQ(StageProxy::Instance().gameObject().name(), "StageProxy(ProxyBase)");
}

TEST_F(Singletons, ReadyThatReadsItsOwnInstanceFindsTheHalfMadeProxyWithoutDeadlock) {
    // The outer call has already made the object and its component when Ready runs. The inner call
    // finds them by the scene search, which accounts for the one log line below.
    core_tests::ReentrantProxy& proxy = core_tests::ReentrantProxy::Instance();
    EXPECT_EQ(proxy.seenInReady, &proxy);
    EXPECT_EQ(engine::log::Matching("[ProxyBase] Using instance already created: core_tests.ReentrantProxy(ProxyBase)")
                  .size(),
              1u);
}


}  // namespace
