/*
 * Implements construction, checked reading and text conversion for the variant behind NotifyValue.
 * The scalar, text and object readers test the held alternative and end in WrongKind on a
 * mismatch, while AsArray and AsNotifyArgs return null so that callers can probe. Everything that
 * switches on kind() depends on the variant's alternatives standing in the same order as the Kind
 * enumerators, because kind() is the variant's index cast to the enum.
 */
#include "core/NotifyArgs.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace {

// Being noreturn lets the readers end with this call and no return value after it.
[[noreturn]] void WrongKind(const char* wanted, NotifyValue::Kind held) {
    throw std::runtime_error(std::string("notification argument: expected ") + wanted + ", but it holds " +
                             NotifyValue::KindName(held));
}

}  // namespace

// A list contains NotifyValues itself, so the variant holds it through a shared pointer. Copying
// the value shares the same constant list instead of duplicating its elements.
NotifyValue::NotifyValue(List values) : value_(std::make_shared<const List>(std::move(values))) {}
NotifyValue::NotifyValue(const NotifyArgs& args) : value_(std::make_shared<const NotifyArgs>(args)) {}

const char* NotifyValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Empty: return "no value";
        case Kind::Integer: return "an integer";
        case Kind::Float: return "a float";
        case Kind::Boolean: return "a boolean";
        case Kind::CameraType: return "a camera type";
        case Kind::Text: return "a text";
        case Kind::Object: return "an object";
        case Kind::Array: return "an array";
        case Kind::Args: return "a notification record";
    }
    return "an unknown kind";
}

int NotifyValue::AsInt() const {
    if (auto* v = std::get_if<int>(&value_)) return *v;
    WrongKind("an integer", kind());
}

float NotifyValue::AsFloat() const {
    if (auto* v = std::get_if<float>(&value_)) return *v;
    // The widening goes one way: 5 reads as 5.0f, but AsInt on 2.5f throws. Integers beyond
    // 16777216 in size may be rounded.
    if (auto* v = std::get_if<int>(&value_)) return static_cast<float>(*v);
    WrongKind("a float", kind());
}

bool NotifyValue::AsBool() const {
    if (auto* v = std::get_if<bool>(&value_)) return *v;
    WrongKind("a boolean", kind());
}

Quillon::Core::RTCameraType NotifyValue::AsCameraType() const {
    if (auto* v = std::get_if<Quillon::Core::RTCameraType>(&value_)) return *v;
    WrongKind("a camera type", kind());
}

const std::string& NotifyValue::AsText() const {
    if (auto* v = std::get_if<std::string>(&value_)) return *v;
    WrongKind("a text", kind());
}

engine::Object* NotifyValue::AsObject() const {
    if (auto* v = std::get_if<engine::Ref<engine::Object>>(&value_)) return v->get();
    WrongKind("an object", kind());
}

const NotifyValue::List* NotifyValue::AsArray() const {
    // The returned pointer is borrowed, and stays valid only while some value still shares this
    // list.
    auto* v = std::get_if<std::shared_ptr<const List>>(&value_);
    return v ? v->get() : nullptr;
}

const NotifyArgs* NotifyValue::AsNotifyArgs() const {
    auto* v = std::get_if<std::shared_ptr<const NotifyArgs>>(&value_);
    return v ? v->get() : nullptr;
}

std::string NotifyValue::ToText() const {
    switch (kind()) {
        case Kind::Empty: return "";
        case Kind::Integer: return std::to_string(std::get<int>(value_));
        case Kind::Float: return engine::FormatArg(std::get<float>(value_)).Render("");
        case Kind::Boolean: return std::get<bool>(value_) ? "True" : "False";
        case Kind::CameraType: return Quillon::Core::RTCameraTypeName(std::get<Quillon::Core::RTCameraType>(value_));
        case Kind::Text: return std::get<std::string>(value_);
        case Kind::Object: {
            engine::Object* o = std::get<engine::Ref<engine::Object>>(value_).get();
            // A destroyed object gives the same empty text as no value, so the text alone cannot
            // tell the two apart.
            return o ? o->DebugName() : "";
        }
        // The elements are not expanded: three values of whatever kinds give "array of 3 values".
        case Kind::Array: return "array of " + std::to_string(AsArray()->size()) + " values";
        case Kind::Args: return "notification " + std::to_string(static_cast<int32_t>(AsNotifyArgs()->NotifyID));
    }
    return "";
}
