// NotifyArgs: the record every handler of a notification gets: the identifier sent and one
// dynamically typed argument, a NotifyValue (empty, integer, float, boolean, RTCameraType, text,
// object reference, array of values, or a nested NotifyArgs). Params() views the argument as an
// array and is absent (null, not an empty array) when it is anything else.
// Reading a value as the wrong kind throws std::runtime_error naming both kinds.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/RTCameraType.h"
#include "engine/core/Object.h"

class NotifyArgs;

class NotifyValue {
public:
    using List = std::vector<NotifyValue>;
    enum class Kind { Empty, Integer, Float, Boolean, CameraType, Text, Object, Array, Args };

    NotifyValue() = default;
    NotifyValue(int v) : value_(v) {}
    NotifyValue(float v) : value_(v) {}
    NotifyValue(double v) : value_(static_cast<float>(v)) {}  // a boxed float, as the game sends
    NotifyValue(bool v) : value_(v) {}
    NotifyValue(Quillon::Core::RTCameraType v) : value_(v) {}
    NotifyValue(std::string v) : value_(std::move(v)) {}
    NotifyValue(const char* v) : value_(std::string(v ? v : "")) {}
    // A reference to a scene object or component; absent once it has been destroyed.
    template <class T, class = std::enable_if_t<std::is_base_of_v<engine::Object, T>>>
    NotifyValue(T* object) : value_(engine::Ref<engine::Object>(object)) {}
    template <class T>
    NotifyValue(const engine::Ref<T>& object) : value_(engine::Ref<engine::Object>(object)) {}
    NotifyValue(List values);
    NotifyValue(const NotifyArgs& args);

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return kind() == Kind::Empty; }

    int AsInt() const;
    float AsFloat() const;  // an integer reads as a float too
    bool AsBool() const;
    Quillon::Core::RTCameraType AsCameraType() const;
    const std::string& AsText() const;
    // The object, or null when it has been destroyed; throws when the value is no object.
    engine::Object* AsObject() const;
    template <class T>
    T* AsObjectOf() const { return dynamic_cast<T*>(AsObject()); }
    // The array, or null when the value is not one.
    const List* AsArray() const;
    // The nested record, or null when the value is not one.
    const NotifyArgs* AsNotifyArgs() const;

    // The value as text, the way handlers that "parse the argument's text" read it: "5", "2.5",
    // "True"/"False", "LevelCom", the text itself, the object's name; empty for no value.
    std::string ToText() const;

    static const char* KindName(Kind kind);

private:
    std::variant<std::monostate, int, float, bool, Quillon::Core::RTCameraType, std::string,
                 engine::Ref<engine::Object>, std::shared_ptr<const List>, std::shared_ptr<const NotifyArgs>>
        value_;
};

class NotifyArgs {
public:
    NotifyArgs() = default;  // NotifyID 0, empty Args
    NotifyArgs(CLIENT_NOTIFI_ID id, NotifyValue args) : NotifyID(id), Args(std::move(args)) {}

    CLIENT_NOTIFI_ID NotifyID = static_cast<CLIENT_NOTIFI_ID>(0);
    NotifyValue Args;

    // Args as an array of values; null when Args is not an array.
    const NotifyValue::List* Params() const { return Args.AsArray(); }
};
