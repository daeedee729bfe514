// NotificationEventHandler: what the bus calls with a NotifyArgs. Two handlers are equal when
// they call the same operation on the same object: a member function bound to an object
// compares by (object address, member function); a free function by its address; a callable
// made with an operation name by (target, name). Copies are cheap (one shared block).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class NotifyArgs;

class NotificationEventHandler {
public:
    using Function = std::function<void(const NotifyArgs&)>;

    // target->operation; the operation may be declared in a base class of the target's type.
    template <class C, class M, class = std::enable_if_t<std::is_base_of_v<M, C>>>
    NotificationEventHandler(C* object, void (M::*operation)(const NotifyArgs&))
        : NotificationEventHandler(static_cast<M*>(object), operation, 0) {}
    explicit NotificationEventHandler(void (*function)(const NotifyArgs&));
    // Any callable, identified by its target and the operation's name.
    NotificationEventHandler(const void* target, std::string operationName, Function function);

    void operator()(const NotifyArgs& args) const { impl_->call(args); }
    bool operator==(const NotificationEventHandler& other) const;
    const void* target() const { return impl_->target; }

private:
    template <class M>
    NotificationEventHandler(M* target, void (M::*operation)(const NotifyArgs&), int)
        : impl_(std::make_shared<const Impl>(Impl{
              static_cast<const void*>(target), std::make_shared<const MemberKey<M>>(operation),
              [target, operation](const NotifyArgs& a) { (target->*operation)(a); }})) {}

    struct Key {
        virtual ~Key() = default;
        virtual bool Same(const Key& other) const = 0;
    };
    template <class C>
    struct MemberKey final : Key {
        explicit MemberKey(void (C::*op)(const NotifyArgs&)) : operation(op) {}
        void (C::*operation)(const NotifyArgs&);
        bool Same(const Key& other) const override {
            auto* o = dynamic_cast<const MemberKey*>(&other);
            return o && o->operation == operation;
        }
    };
    struct FunctionKey;
    struct NameKey;
    struct Impl {
        const void* target;
        std::shared_ptr<const Key> key;
        Function call;
    };
    std::shared_ptr<const Impl> impl_;
};
