/*
 * Delivers notifications synchronously: a send looks up the list kept for its id and calls the
 * handlers in registration order before it returns. Handlers compare by identity rather than by
 * the callable they hold, which lets registration drop duplicates. When argument checking is on, a
 * send first compares its value with the table's row for the id and throws on a mismatch, so no
 * handler has run by then. Nothing here takes a lock.
 */
#include "core/ExNotify.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// --- NotificationEventHandler -----------------------------------------------------------------

struct NotificationEventHandler::FunctionKey final : Key {
    // Identity of a plain function is its address. A key of the other type fails the cast and
    // compares unequal, so a function never matches a named operation.
    explicit FunctionKey(void (*f)(const NotifyArgs&)) : function(f) {}
    void (*function)(const NotifyArgs&);
    bool Same(const Key& other) const override {
        auto* o = dynamic_cast<const FunctionKey*>(&other);
        return o && o->function == function;
    }
};

// A std::function cannot be compared with another, so a handler bound to an object is identified
// by the operation's name instead.
struct NotificationEventHandler::NameKey final : Key {
    explicit NameKey(std::string n) : name(std::move(n)) {}
    std::string name;
    bool Same(const Key& other) const override {
        auto* o = dynamic_cast<const NameKey*>(&other);
        return o && o->name == name;
    }
};

NotificationEventHandler::NotificationEventHandler(void (*function)(const NotifyArgs&))
    : impl_(std::make_shared<const Impl>(Impl{nullptr, std::make_shared<const FunctionKey>(function), function})) {}

NotificationEventHandler::NotificationEventHandler(const void* target, std::string operationName, Function function)
    : impl_(std::make_shared<const Impl>(
          Impl{target, std::make_shared<const NameKey>(std::move(operationName)), std::move(function)})) {}

// Copies share one Impl and match at once. Otherwise target and key decide, and the callable is
// not looked at: two different lambdas given the same target and name count as equal.
bool NotificationEventHandler::operator==(const NotificationEventHandler& other) const {
    if (impl_ == other.impl_) return true;
    return impl_->target == other.impl_->target && impl_->key->Same(*other.impl_->key);
}

// --- ExNotify ----------------------------------------------------------------------------------

void ExNotify::RegisterNotify(CLIENT_NOTIFI_ID notifyID, NotificationEventHandler callback, const void* observer) {
    std::vector<NotifyContext>& list = mClientNotifyDict[notifyID];
    // A repeat of the same observer and callback keeps the first entry and its place in the order.
    // The same callback under another observer is added as a separate entry and is called again.
    for (const NotifyContext& c : list)
        if (c.Observer == observer && c.Callback == callback) return;
    list.emplace_back(std::move(callback), observer);
}

void ExNotify::UnRegisterNotify(CLIENT_NOTIFI_ID notifyID, const void* observer) {
    auto it = mClientNotifyDict.find(notifyID);
    if (it == mClientNotifyDict.end()) return;
    std::vector<NotifyContext>& list = it->second;
    // A null observer removes every subscription of this id, including those registered with an
    // observer. The emptied list stays in the map, so a walk in progress keeps a valid reference
    // and ends at its next size test.
    if (!observer) {
        list.clear();
        return;
    }
    list.erase(std::remove_if(list.begin(), list.end(), [&](const NotifyContext& c) { return c.Observer == observer; }),
               list.end());
}

void ExNotify::SendNotification(CLIENT_NOTIFI_ID notifyID) {
    if (ArgumentKindsChecked()) CheckArgumentKind(notifyID, nullptr);
    Walk(notifyID, NotifyValue(NotifyArgs()));
}

void ExNotify::SendNotification(CLIENT_NOTIFI_ID notifyID, NotifyValue arg) {
    // The check must come before the move below, which gives the value away.
    if (ArgumentKindsChecked()) CheckArgumentKind(notifyID, &arg);
    Walk(notifyID, std::move(arg));
}

void ExNotify::SendNotification(CLIENT_NOTIFI_ID notifyID, NotifyValue::List args) {
    NotifyValue arg(std::move(args));
    if (ArgumentKindsChecked()) CheckArgumentKind(notifyID, &arg);
    Walk(notifyID, std::move(arg));
}

// --- The table's kinds -------------------------------------------------------------------------

namespace {
#ifdef NDEBUG
bool gCheckKinds = false;
#else
bool gCheckKinds = true;
#endif

// Whether a value of this kind is what the table's kind asks for. An empty value, or the default
// record a send without argument carries, is "none"; a whole number serves as a float (it reads
// as one).
bool Fits(NotifyArgKind wanted, NotifyValue::Kind sent) {
    using K = NotifyValue::Kind;
    switch (wanted) {
        case NotifyArgKind::None: return sent == K::Empty || sent == K::Args;
        case NotifyArgKind::Integer: return sent == K::Integer;
        // The widening goes one way: 2 is accepted where a float is wanted, but 2.0 is refused
        // where an integer is wanted.
        case NotifyArgKind::Float: return sent == K::Float || sent == K::Integer;
        case NotifyArgKind::Boolean: return sent == K::Boolean;
        case NotifyArgKind::CameraType: return sent == K::CameraType;
        case NotifyArgKind::Text: return sent == K::Text;
        case NotifyArgKind::Array: return sent == K::Array;
        case NotifyArgKind::NeverSent: return false;
    }
    return false;
}
}  // namespace

// The wording completes the exception text, as in "takes an integer, but was sent without one".
const char* NotifyArgKindName(NotifyArgKind kind) {
    switch (kind) {
        case NotifyArgKind::None: return "no argument";
        case NotifyArgKind::Integer: return "an integer";
        case NotifyArgKind::Float: return "a float";
        case NotifyArgKind::Boolean: return "a boolean";
        case NotifyArgKind::CameraType: return "a camera type";
        case NotifyArgKind::Text: return "a text";
        case NotifyArgKind::Array: return "an array";
        case NotifyArgKind::NeverSent: return "nothing (it is never sent)";
    }
    return "?";
}

// Switches the check for the whole process at run time, overriding the build's default: on without
// NDEBUG, off with it.
void ExNotify::CheckArgumentKinds(bool on) { gCheckKinds = on; }

bool ExNotify::ArgumentKindsChecked() { return gCheckKinds; }

void ExNotify::CheckArgumentKind(CLIENT_NOTIFI_ID notifyID, const NotifyValue* arg) {
    const NotificationInfo* row = FindNotification(notifyID);
    if (!row)
        throw std::logic_error("notification " + std::to_string(int(notifyID)) +
                               " is not in the table (core/CLIENT_NOTIFI_ID.h)");
    // A null pointer means a send without argument and is treated as an empty value, which only a
    // row of kind None accepts.
    const NotifyValue::Kind sent = arg ? arg->kind() : NotifyValue::Kind::Empty;
    if (Fits(row->kind, sent)) return;
    throw std::logic_error("notification " + std::string(row->name) + " (" + std::to_string(int(notifyID)) +
                           ") takes " + NotifyArgKindName(row->kind) + ", but was sent " +
                           (arg ? std::string("with ") + NotifyValue::KindName(sent) : std::string("without one")));
}

size_t ExNotify::SubscriberCount(CLIENT_NOTIFI_ID notifyID) const {
    auto it = mClientNotifyDict.find(notifyID);
    return it == mClientNotifyDict.end() ? 0 : it->second.size();
}

void ExNotify::Walk(CLIENT_NOTIFI_ID notifyID, NotifyValue arg) {
    auto it = mClientNotifyDict.find(notifyID);
    if (it == mClientNotifyDict.end()) return;
    // The map's nodes stay put when other lists are added, so this reference holds for the walk.
    std::vector<NotifyContext>& list = it->second;
    const NotifyArgs record(notifyID, std::move(arg));
    // The size is read again on each pass, so a handler subscribed to this id during the walk is
    // still called in it. An exception from a handler leaves the loop, and the later ones are not
    // called.
    for (size_t position = 0; position < list.size(); ++position) {
        // A copy: the handler may change the list, which can move the subscription it came from.
        const NotificationEventHandler callback = list[position].Callback;
        callback(record);
    }
}
