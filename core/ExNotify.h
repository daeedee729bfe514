// ExNotify: the notification bus. A send calls every handler registered for the identifier,
// synchronously, in registration order, all with the same NotifyArgs record.
//
// The walk is by position: before each call the position is compared with the list's current
// length. So a handler appended during a send is called in that send; a handler that removes a
// subscription at or before its own position makes the next subscriber slide into the position
// already passed, and that subscriber is skipped in this send (the loading window relies on
// this when it unregisters itself inside C_SCENE_LOAD_FINISHED). An exception thrown by a
// handler leaves the send at once and reaches the sender. Main thread only; no lock.
//
// Where CheckArgumentKinds is on (builds without NDEBUG, and the tests), every send is held to
// the kind of argument its row of CLIENT_NOTIFI_ID.h declares: a send of another kind, of a
// number the table lacks or of a notification never to be sent throws std::logic_error naming
// the notification, before any handler runs. A behaviour lists what it hears once (NotifyList.h).
#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/NotificationEventHandler.h"
#include "core/NotifyArgs.h"
#include "core/Singleton.h"

// One subscription. The observer is compared by identity only and never dereferenced.
struct NotifyContext {
    NotifyContext(NotificationEventHandler callback, const void* observer)
        : Observer(observer), Callback(std::move(callback)) {}
    const void* Observer;
    NotificationEventHandler Callback;
};

class ExNotify : public Singleton<ExNotify> {
public:
    using NotificationEventHandler = ::NotificationEventHandler;

    // Subscribes; the same handler with the same observer is kept once, in its first place.
    void RegisterNotify(CLIENT_NOTIFI_ID notifyID, NotificationEventHandler callback, const void* observer);
    // Shorthand: observer->operation, with the observer as the subscriber.
    template <class C, class M, class = std::enable_if_t<std::is_base_of_v<M, C>>>
    void RegisterNotify(CLIENT_NOTIFI_ID notifyID, C* observer, void (M::*operation)(const NotifyArgs&)) {
        RegisterNotify(notifyID, NotificationEventHandler(observer, operation), observer);
    }
    // Removes every subscription of observer for the identifier; a null observer removes all.
    void UnRegisterNotify(CLIENT_NOTIFI_ID notifyID, const void* observer);

    // Sends with a default record as the argument (NotifyID 0, empty Args).
    void SendNotification(CLIENT_NOTIFI_ID notifyID);
    void SendNotification(CLIENT_NOTIFI_ID notifyID, NotifyValue arg);
    // Sends the array itself as the one argument; handlers read it through Params().
    void SendNotification(CLIENT_NOTIFI_ID notifyID, NotifyValue::List args);

    // Subscriptions for the identifier now (0 when it was never registered).
    size_t SubscriberCount(CLIENT_NOTIFI_ID notifyID) const;

    // Whether sends are checked against the table's kinds (for the whole process).
    static void CheckArgumentKinds(bool on);
    static bool ArgumentKindsChecked();
    // Throws std::logic_error unless the table lets notifyID be sent with arg (null: none).
    static void CheckArgumentKind(CLIENT_NOTIFI_ID notifyID, const NotifyValue* arg);

private:
    void Walk(CLIENT_NOTIFI_ID notifyID, NotifyValue arg);

    // A list is made on the first registration of its identifier and never removed.
    std::unordered_map<CLIENT_NOTIFI_ID, std::vector<NotifyContext>> mClientNotifyDict;
};
