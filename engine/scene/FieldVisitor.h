// FieldVisitor: how a component lists its fields once, for reading scene and template documents
// and for copying in Instantiate.
//
//   void VisitFields(FieldVisitor& f) override {
//       f.Float("speed", speed);
//       f.Object("target", target);          // {"ref": "Path/From/Document/Root"}
//       f.Component("camera", camera);       // {"ref": "UICamera"}: the Camera on that object
//       f.Asset("sprite", sprite);           // "Textures/UI/button"
//       f.List("clips", clips);              // [ ... ]
//       f.Record("reward", [&](FieldVisitor& r) { r.Int("MaxCount", reward.MaxCount); });
//   }
//
// In documents: numbers, true/false, texts, [x, y(, z)] vectors, colours as "#RRGGBB(AA)" or
// [r, g, b(, a)] in 0..1, lists as arrays, records as objects. A field missing from the document
// keeps its value.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Resource.h"

namespace engine {

class GameObject;
class Component;
class Template;

// Lets the visitor check that a referenced object or resource has the field's type.
struct TypeCheck {
    const std::type_info& type;
    std::function<bool(const void*)> matches;  // for components: the object is a T
    std::function<Component*(GameObject&)> pick;  // for components: the T on that object
};

class ListAdapter;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Bool(const char* name, bool& v) = 0;
    virtual void Int(const char* name, int& v) = 0;
    virtual void Float(const char* name, float& v) = 0;
    virtual void String(const char* name, std::string& v) = 0;
    virtual void Vec2(const char* name, glm::vec2& v) = 0;
    virtual void Vec3(const char* name, glm::vec3& v) = 0;
    virtual void Vec4(const char* name, glm::vec4& v) = 0;
    virtual void Colour(const char* name, Color& v) = 0;
    virtual void Object(const char* name, Ref<GameObject>& v) = 0;
    virtual void ComponentRef(const char* name, Ref<engine::Component>& v, const TypeCheck& check) = 0;
    virtual void AssetRef(const char* name, std::shared_ptr<Resource>& v, const std::type_info& type) = 0;
    virtual void List(const char* name, ListAdapter& list) = 0;
    virtual void Record(const char* name, const std::function<void(FieldVisitor&)>& fields) = 0;

    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    void Enum(const char* name, E& e) {
        int i = static_cast<int>(e);
        Int(name, i);
        e = static_cast<E>(i);
    }
    template <class T>
    void Component(const char* name, Ref<T>& r);
    template <class R>
    void Asset(const char* name, std::shared_ptr<R>& r);
    template <class T>
    void List(const char* name, std::vector<T>& v);
};

// A list field seen element by element; elements are visited under the name "".
class ListAdapter {
public:
    virtual ~ListAdapter() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual void Element(FieldVisitor& v, size_t i) = 0;
};

// --- templates ---------------------------------------------------------------------------------

template <class T>
void FieldVisitor::Component(const char* name, Ref<T>& r) {
    Ref<engine::Component> base(r.get() ? static_cast<engine::Component*>(r.get()) : nullptr);
    TypeCheck check{typeid(T),
                    [](const void* p) { return dynamic_cast<const T*>(static_cast<const engine::Component*>(p)) != nullptr; },
                    [](GameObject& g) -> engine::Component* { return g.GetComponent<T>(); }};
    ComponentRef(name, base, check);
    r = Ref<T>(dynamic_cast<T*>(base.get()));
}

template <class R>
void FieldVisitor::Asset(const char* name, std::shared_ptr<R>& r) {
    std::shared_ptr<Resource> base = r;
    AssetRef(name, base, typeid(R));
    if (base == r) return;
    // Exactly an R (the usual case) needs no dynamic_cast, which compares class names.
    if (const Resource* loaded = base.get(); loaded && typeid(*loaded) == typeid(R))
        r = std::static_pointer_cast<R>(std::move(base));
    else r = std::dynamic_pointer_cast<R>(base);
}

namespace detail {
inline void VisitValue(FieldVisitor& f, int& v) { f.Int("", v); }
inline void VisitValue(FieldVisitor& f, float& v) { f.Float("", v); }
inline void VisitValue(FieldVisitor& f, std::string& v) { f.String("", v); }
inline void VisitValue(FieldVisitor& f, glm::vec2& v) { f.Vec2("", v); }
inline void VisitValue(FieldVisitor& f, glm::vec3& v) { f.Vec3("", v); }
inline void VisitValue(FieldVisitor& f, glm::vec4& v) { f.Vec4("", v); }
inline void VisitValue(FieldVisitor& f, Color& v) { f.Colour("", v); }
inline void VisitValue(FieldVisitor& f, Ref<GameObject>& v) { f.Object("", v); }
template <class T>
void VisitValue(FieldVisitor& f, Ref<T>& v) { f.Component("", v); }
template <class R>
void VisitValue(FieldVisitor& f, std::shared_ptr<R>& v) { f.Asset("", v); }

template <class T>
class VectorAdapter final : public ListAdapter {
public:
    explicit VectorAdapter(std::vector<T>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    void Element(FieldVisitor& f, size_t i) override { VisitValue(f, v_[i]); }

private:
    std::vector<T>& v_;
};
}  // namespace detail

template <class T>
void FieldVisitor::List(const char* name, std::vector<T>& v) {
    detail::VectorAdapter<T> a(v);
    List(name, a);
}

}  // namespace engine
