// The notification bus: registration order, duplicates, removal, the walk by position while
// handlers change the list, nested sends, arguments and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ExNotify.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Subscribers write their names into one shared journal, so the order and number of calls can be
// read from a single vector. A test registers its subscribers, sends through the fixture, and
// compares the journal that comes back. The also hook lets a handler change the list, send again
// or throw while the walk is under way. The bus is one instance reached through Instance(), and
// its argument check is switched off for the length of a test.
constexpr CLIENT_NOTIFI_ID kId = CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER;
constexpr CLIENT_NOTIFI_ID kOther = CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN;

// A subscriber that writes its name into a shared journal; what it does besides is set per test.
struct Subscriber {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void(const NotifyArgs&)> also;

    void HandleNotification(const NotifyArgs& args) {
        // The name is written before the hook runs, so a handler that throws or unregisters itself
        // still shows in the journal.
        journal->push_back(name);
        if (also) also(args);
    }
    void Other(const NotifyArgs&) { journal->push_back(name + ".Other"); }
    void Register(CLIENT_NOTIFI_ID id = kId) {
        // The object's address is also what UnRegisterNotify looks for, so a registered Subscriber
        // must stay where it is; a copy would count as another one.
        ExNotify::Instance().RegisterNotify(id, this, &Subscriber::HandleNotification);
    }
};

// The bus's own mechanics, with any argument: the table's kinds are checked elsewhere
// (NotificationTableTest.cpp).
class Bus : public testing_support::EngineTest {
protected:
    // The old setting is read in the initializer list, before the body switches the check off. The
    // destructor puts it back, because the setting is static and would otherwise carry over to
    // later tests in the process.
    Bus() : checked_(ExNotify::ArgumentKindsChecked()) { ExNotify::CheckArgumentKinds(false); }
    ~Bus() override { ExNotify::CheckArgumentKinds(checked_); }
    bool checked_;
    ExNotify& bus() { return ExNotify::Instance(); }
    Subscriber Make(const std::string& name) { return Subscriber{name, &journal, {}}; }
    std::vector<std::string> Send(CLIENT_NOTIFI_ID id = kId) {
        journal.clear();
        bus().SendNotification(id);
        return journal;
    }
    std::vector<std::string> journal;
};

using Names = std::vector<std::string>;

TEST_F(Bus, HandlersRunInRegistrationOrderAndTheSameOneIsKeptOnce) {
    Subscriber a = Make("A"), b = Make("B");
    a.Register();
    b.Register();
    a.Register();  // no duplicate, and A keeps its first place
    a.Register(kOther);
    EXPECT_EQ(Send(), (Names{"A", "B"}));
    EXPECT_EQ(Send(kOther), (Names{"A"}));
}

TEST_F(Bus, HandlerEqualityIsTheSameOperationOnTheSameObject) {
    Subscriber a = Make("A"), b = Make("B");
    using H = NotificationEventHandler;
    EXPECT_TRUE(H(&a, &Subscriber::HandleNotification) == H(&a, &Subscriber::HandleNotification));
    EXPECT_FALSE(H(&a, &Subscriber::HandleNotification) == H(&b, &Subscriber::HandleNotification));
    EXPECT_FALSE(H(&a, &Subscriber::HandleNotification) == H(&a, &Subscriber::Other));
    // Each lambda has a type of its own, so the name beside the observer decides: Tick equals
    // Tick, Tock does not.
    EXPECT_TRUE(H(&a, "Tick", [](const NotifyArgs&) {}) == H(&a, "Tick", [](const NotifyArgs&) {}));
    EXPECT_FALSE(H(&a, "Tick", [](const NotifyArgs&) {}) == H(&a, "Tock", [](const NotifyArgs&) {}));

    // Two different operations of one observer are two subscriptions; removing it drops both.
    bus().RegisterNotify(kId, H(&a, &Subscriber::HandleNotification), &a);
    bus().RegisterNotify(kId, H(&a, &Subscriber::Other), &a);
    b.Register();
    EXPECT_EQ(Send(), (Names{"A", "A.Other", "B"}));
    bus().UnRegisterNotify(kId, &a);
    EXPECT_EQ(Send(), (Names{"B"}));
    bus().UnRegisterNotify(kId, nullptr);  // no observer: everything for the identifier goes
    EXPECT_EQ(Send(), Names{});
    EXPECT_EQ(bus().SubscriberCount(kId), 0u);
}

// A removes itself at position 0, so B moves to 0 and C to 1; the walk goes on at 1 and calls C.
// The second send finds B, C and calls both.
TEST_F(Bus, AHandlerThatUnregistersItselfMakesTheNextOneBeSkippedInThatSend) {
    Subscriber a = Make("A"), b = Make("B"), c = Make("C");
    a.also = [&](const NotifyArgs&) { bus().UnRegisterNotify(kId, &a); };
    a.Register();
    b.Register();
    c.Register();
    EXPECT_EQ(Send(), (Names{"A", "C"}));
    EXPECT_EQ(Send(), (Names{"B", "C"}));
}

// B, at position 1, removes A at 0. The list becomes B, C, D, so position 2 now holds D and C is
// passed over.
TEST_F(Bus, AHandlerThatRemovesAnEarlierSubscriberAlsoSkipsItsSuccessor) {
    Subscriber a = Make("A"), b = Make("B"), c = Make("C"), d = Make("D");
    b.also = [&](const NotifyArgs&) { bus().UnRegisterNotify(kId, &a); };
    for (Subscriber* s : {&a, &b, &c, &d}) s->Register();
    EXPECT_EQ(Send(), (Names{"A", "B", "D"}));
}

// The walk does not fix its end beforehand: D is appended at position 2 while A runs at 0, and is
// reached after B.
TEST_F(Bus, ASubscriberAppendedDuringTheWalkIsCalledInTheSameSend) {
    Subscriber a = Make("A"), b = Make("B"), d = Make("D");
    a.also = [&](const NotifyArgs&) { d.Register(); };
    a.Register();
    b.Register();
    EXPECT_EQ(Send(), (Names{"A", "B", "D"}));
}

TEST_F(Bus, ANestedSendCompletesBeforeTheOuterWalkGoesOn) {
    Subscriber a = Make("A"), b = Make("B"), x = Make("X");
    a.also = [&](const NotifyArgs&) { bus().SendNotification(kOther); };
    a.Register();
    b.Register();
    x.Register(kOther);
    EXPECT_EQ(Send(), (Names{"A", "X", "B"}));
}

// A is in the journal because it writes its name before throwing; B is missing because the
// exception ends the walk.
TEST_F(Bus, AnExceptionLeavesTheSendAndReachesTheSender) {
    Subscriber a = Make("A"), b = Make("B");
    a.also = [](const NotifyArgs&) { throw std::runtime_error("missing row"); };
    a.Register();
    b.Register();
    journal.clear();
    EXPECT_THROW(bus().SendNotification(kId), std::runtime_error);
    EXPECT_EQ(journal, (Names{"A"}));
}

TEST_F(Bus, SendingToAnIdentifierNobodyRegisteredOrWhoseListIsEmptyCallsNobody) {
    EXPECT_EQ(Send(CLIENT_NOTIFI_ID::TIP_OPEN), Names{});
    Subscriber a = Make("A");
    a.Register();
    bus().UnRegisterNotify(kId, &a);
    bus().UnRegisterNotify(CLIENT_NOTIFI_ID::LEVEL_COM_BOX, &a);  // never registered: harmless
    EXPECT_EQ(Send(), Names{});
}

TEST_F(Bus, ArgumentsReachEveryHandlerInOneRecordAndParamsIsOnlyForArrays) {
    // The addresses in seen are only compared, never followed, since the record need not outlive
    // the send; contents are read from copies.
    std::vector<const NotifyArgs*> seen;
    std::vector<NotifyArgs> copies;
    Subscriber a = Make("A"), b = Make("B");
    a.also = b.also = [&](const NotifyArgs& r) {
        seen.push_back(&r);
        copies.push_back(r);
    };
    a.Register();
    b.Register();

    bus().SendNotification(kId, 5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(copies[0].NotifyID, kId);
    EXPECT_EQ(copies[0].Args.AsInt(), 5);
    EXPECT_EQ(copies[0].Args.ToText(), "5");
    EXPECT_EQ(copies[0].Params(), nullptr);

    engine::GameObject& slot = engine::GameObject::Create("FallSlot");
    copies.clear();
    bus().SendNotification(kId, {&slot, 3});
    const NotifyValue::List* params = copies.at(0).Params();
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->size(), 2u);
    EXPECT_EQ((*params)[0].AsObject(), &slot);
    EXPECT_EQ((*params)[1].AsInt(), 3);

    copies.clear();
    bus().SendNotification(kId);  // no argument: a default record, never an array
    // The identifier that was sent stands on the outer record; the nested default record has
    // identifier 0 and empty Args.
    const NotifyArgs* inner = copies.at(0).Args.AsNotifyArgs();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(static_cast<int>(inner->NotifyID), 0);
    EXPECT_TRUE(inner->Args.IsEmpty());
    EXPECT_EQ(copies[0].Params(), nullptr);
}

TEST_F(Bus, ValuesReadAsTextTheWayHandlersParseThem) {
    struct Case {
        NotifyValue value;
        const char* text;
    };
    const Case cases[] = {
        {NotifyValue(), ""},
        {NotifyValue(12), "12"},
        {NotifyValue(0.1f), "0.1"},
        {NotifyValue(2.0f), "2"},
        {NotifyValue(false), "False"},
        {NotifyValue(Quillon::Core::RTCameraType::LevelCom), "LevelCom"},
        {NotifyValue("冲床等级上限！"), "冲床等级上限！"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), c.text);

    EXPECT_FLOAT_EQ(NotifyValue(0.2).AsFloat(), 0.2f);  // a double literal still boxes a float
    EXPECT_EQ(NotifyValue(0.2).kind(), NotifyValue::Kind::Float);
    // Reading does not parse: the text "5" throws when read as an integer, whereas AsArray answers
    // a non-array with null.
    EXPECT_THROW(NotifyValue("5").AsInt(), std::runtime_error);
    EXPECT_EQ(NotifyValue(7).AsArray(), nullptr);

    engine::GameObject& gone = engine::GameObject::Create("Gone");
    // The value does not keep its object alive. After DestroyImmediate it reads as null, so a
    // reader must be ready for that.
    NotifyValue ref(&gone);
    e().DestroyImmediate(&gone);
    EXPECT_EQ(ref.AsObject(), nullptr);
}

}  // namespace

namespace {

// A window-like pair: the handler is declared in the base and overridden.
struct WindowBase {
    virtual ~WindowBase() = default;
    virtual void HandleNotification(const NotifyArgs&) { calls.push_back("base"); }
    std::vector<std::string> calls;
};
struct TipWindow : WindowBase {
    void HandleNotification(const NotifyArgs&) override { calls.push_back("tip"); }
};

// Both pointers lead to the same object and operation, so the second registration is a duplicate.
// Calling through a pointer to a virtual member selects the override, which gives one "tip" and no
// "base".
TEST_F(Bus, AHandlerDeclaredInABaseClassIsCalledVirtuallyAndKeptOnce) {
    TipWindow tip;
    bus().RegisterNotify(kId, &tip, &WindowBase::HandleNotification);
    bus().RegisterNotify(kId, static_cast<WindowBase*>(&tip), &WindowBase::HandleNotification);
    bus().SendNotification(kId);
    EXPECT_EQ(tip.calls, (Names{"tip"}));
}

}  // namespace
