// The notification table (core/CLIENT_NOTIFI_ID.h): one row per notification, each with the kind
// of its argument, which the bus holds every send to while the check is on; and NotifyList, the
// one way a behaviour subscribes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ExNotify.h"
#include "core/NotifyList.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using Quillon::Core::RTCameraType;

// Checks the notification table against itself, then the bus against the table. The fixture turns
// the argument check on for each test and restores the earlier setting afterwards, since that
// setting is static and shared with other tests. With it on, a send looks up the identifier's row
// and throws std::logic_error before a handler runs if the argument's kind does not fit. The last
// test covers NotifyList, which subscribes one handler to several identifiers and takes it off
// again by its owner.
class NotificationTable : public testing_support::EngineTest {
protected:
    NotificationTable() : checked_(ExNotify::ArgumentKindsChecked()) { ExNotify::CheckArgumentKinds(true); }
    ~NotificationTable() override { ExNotify::CheckArgumentKinds(checked_); }
    bool checked_;
};

// Insertion into a set reports a repeat through .second. The identifiers must also rise strictly
// from above 0, so a new row has to go at its numeric place, and the expected count below must
// grow with it.
TEST_F(NotificationTable, HoldsEachNotificationOnceInOrderWithItsOwnSpelling) {
    std::set<int> values;
    std::set<std::string> names;
    int last = 0;
    for (const NotificationInfo& row : kNotifications) {
        EXPECT_TRUE(values.insert(int(row.id)).second) << row.name;
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
        EXPECT_GT(int(row.id), last) << row.name << " is out of order";
        last = int(row.id);
        // The addresses are compared: the lookup has to return the table's own row, not a copy of
        // it.
        EXPECT_EQ(FindNotification(row.id), &row);
    }
    // The 55 of the game's plan and the game's own board announcement.
    EXPECT_EQ(std::size(kNotifications), 56u);
    EXPECT_EQ(FindNotification(CLIENT_NOTIFI_ID::WORKSHOP_HORIZONTAL_M0VE)->name, "WORKSHOP_HORIZONTAL_M0VE");
    EXPECT_EQ(int(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR), 107004);
    EXPECT_EQ(int(CLIENT_NOTIFI_ID::WORKSHOP_BOARD_SET_UP), 108000);
    // A number without a row gives null, so the result must be tested before use when the
    // identifier may be unknown.
    EXPECT_EQ(FindNotification(static_cast<CLIENT_NOTIFI_ID>(103041)), nullptr);
}

TEST_F(NotificationTable, ASendIsHeldToTheKindItsRowDeclares) {
    engine::GameObject& slot = engine::GameObject::Create("FallSlot");
    struct Case {
        const char* what;
        CLIENT_NOTIFI_ID id;
        std::optional<NotifyValue> arg;  // none: sent without an argument
        bool fits;
    };
    // The one widening here is an integer for a float: 1 fits WORKSHOP_UP_M0VE, but true does not.
    // Otherwise the kind must match, so "1" is no integer and 3 is no camera type. The last three
    // identifiers are refused even without an argument.
    const std::vector<Case> cases = {
        {"none, none", CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER, std::nullopt, true},
        {"none, an integer", CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER, NotifyValue(5), false},
        {"an integer", CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, NotifyValue(1), true},
        {"an integer, as text", CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, NotifyValue("1"), false},
        {"an integer, none", CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, std::nullopt, false},
        {"a float", CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE, NotifyValue(0.3f), true},
        {"a float, as a whole number", CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE, NotifyValue(1), true},
        {"a float, as a boolean", CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE, NotifyValue(true), false},
        {"a camera type", CLIENT_NOTIFI_ID::CAMERA_OPENED, NotifyValue(RTCameraType::Workshop), true},
        {"a camera type, as its number", CLIENT_NOTIFI_ID::CAMERA_OPENED, NotifyValue(3), false},
        {"a text", CLIENT_NOTIFI_ID::TIP_OPEN, NotifyValue("tip"), true},
        {"a boolean", CLIENT_NOTIFI_ID::LEVEL_COM_BOX, NotifyValue(false), true},
        {"an array", CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT, NotifyValue(NotifyValue::List{&slot, 3}), true},
        {"an array, as one value", CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT, NotifyValue(3), false},
        {"never sent", CLIENT_NOTIFI_ID::WORKSHOP_LOSE, std::nullopt, false},
        {"the range's bound", CLIENT_NOTIFI_ID::MIN, std::nullopt, false},
        {"a number the table lacks", static_cast<CLIENT_NOTIFI_ID>(999), std::nullopt, false},
    };
    for (const Case& c : cases) {
        int heard = 0;
        struct Ear {
            int* heard;
            void Hear(const NotifyArgs&) { ++*heard; }
        } ear{&heard};
        // Registering is not held to the table: this succeeds for 999 too, and only the send
        // throws.
        ExNotify::Instance().RegisterNotify(c.id, &ear, &Ear::Hear);
        auto send = [&] {
            // The two overloads are kept apart, because leaving the argument out is a case of its
            // own and not the same as passing some value.
            if (c.arg) ExNotify::Instance().SendNotification(c.id, *c.arg);
            else ExNotify::Instance().SendNotification(c.id);
        };
        if (c.fits) {
            EXPECT_NO_THROW(send()) << c.what;
            EXPECT_EQ(heard, 1) << c.what;
        } else {
            EXPECT_THROW(send(), std::logic_error) << c.what;
            // A count of 0 shows that the check comes before the walk, so a refused send has no
            // partial effect.
            EXPECT_EQ(heard, 0) << c.what << ": a handler ran before the check";
        }
        // The ear lives for one pass of the loop, and several cases share an identifier; left
        // registered, it would be called by a later case after its end.
        ExNotify::Instance().UnRegisterNotify(c.id, &ear);
    }
}

TEST_F(NotificationTable, TheFaultNamesTheNotificationAndBothKinds) {
    try {
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, NotifyValue("1"));
        // Reached only if the send did not throw; FAIL also leaves the test, so the part below is
        // not run then.
        FAIL() << "no fault";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "notification WORKSHOP_GAME_REFRESH (103035) takes an integer, but was sent with a text");
    }
    ExNotify::CheckArgumentKinds(false);  // a release game: no check, the send goes through
    // The same send as above, now with the check off, so the throw came from the check and not
    // from delivery. The fixture's destructor restores the setting.
    EXPECT_NO_THROW(ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, NotifyValue("1")));
}

TEST_F(NotificationTable, ANotifyListSubscribesInItsOrderAndUnsubscribesOnlyItsOwner) {
    std::vector<std::string> journal;
    struct Ear {
        std::string name;
        std::vector<std::string>* journal;
        void Hear(const NotifyArgs& a) { journal->push_back(name + ":" + std::string(FindNotification(a.NotifyID)->name)); }
    } a{"A", &journal}, b{"B", &journal};
    const NotifyList heard{CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN, CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP};
    heard.Subscribe(&a, &Ear::Hear);
    heard.Subscribe(&a, &Ear::Hear);  // again: kept once
    // B joins the second identifier after A, so A is called first there and B hears nothing of the
    // first one.
    ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP, &b, &Ear::Hear);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:WORKSHOP_GAME_BEGIN", "A:WORKSHOP_GAME_STOP", "B:WORKSHOP_GAME_STOP"}));

    // Removal goes by owner: A leaves both lists, while B stays on WORKSHOP_GAME_STOP although it
    // uses the same member function.
    heard.Unsubscribe(&a);
    journal.clear();
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP);
    EXPECT_EQ(journal, (std::vector<std::string>{"B:WORKSHOP_GAME_STOP"}));
}

}  // namespace
