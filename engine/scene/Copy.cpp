/*
 * Deep-copies an object tree in two passes. The first creates the objects, transforms and
 * components, noting each original with its copy. The second records the field values of each
 * original component into a flat list and replays them into its copy, so both visits must list the
 * same fields in the same order. References to something inside the tree are redirected to its
 * copy during the replay; those pointing outside are kept. The second pass can start only when the
 * map is complete, because a field may refer to an object that comes later in the tree.
 */
#include "engine/scene/Copy.h"

#include <stdexcept>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using Value = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, Color, Ref<GameObject>,
                           Ref<Component>, std::shared_ptr<Resource>, size_t>;

// Records a component's field values in visiting order.
class Capture final : public FieldVisitor {
public:
    explicit Capture(std::vector<Value>& out) : out_(out) {}
    void Bool(const char*, bool& v) override { out_.emplace_back(v); }
    void Int(const char*, int& v) override { out_.emplace_back(v); }
    void Float(const char*, float& v) override { out_.emplace_back(v); }
    void String(const char*, std::string& v) override { out_.emplace_back(v); }
    void Vec2(const char*, glm::vec2& v) override { out_.emplace_back(v); }
    void Vec3(const char*, glm::vec3& v) override { out_.emplace_back(v); }
    void Vec4(const char*, glm::vec4& v) override { out_.emplace_back(v); }
    void Colour(const char*, Color& v) override { out_.emplace_back(v); }
    void Object(const char*, Ref<GameObject>& v) override { out_.emplace_back(v); }
    void ComponentRef(const char*, Ref<engine::Component>& v, const TypeCheck&) override { out_.emplace_back(v); }
    void AssetRef(const char*, std::shared_ptr<Resource>& v, const std::type_info&) override { out_.emplace_back(v); }
    void List(const char*, ListAdapter& list) override {
        // The length goes first so the replay knows how many elements follow: a list of 3 and 5 is
        // recorded as 2, 3, 5.
        out_.emplace_back(list.size());
        for (size_t i = 0; i < list.size(); ++i) list.Element(*this, i);
    }
    // Records leave no marker; their fields simply join the flat sequence, and Apply does the
    // same.
    void Record(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }

private:
    std::vector<Value>& out_;
};

// Writes recorded values into a component of the same type, moving references into the copy.
class Apply final : public FieldVisitor {
public:
    Apply(const std::vector<Value>& in, CopyMap& map) : in_(in), map_(map) {}
    void Bool(const char*, bool& v) override { v = Next<bool>(); }
    void Int(const char*, int& v) override { v = Next<int>(); }
    void Float(const char*, float& v) override { v = Next<float>(); }
    void String(const char*, std::string& v) override { v = Next<std::string>(); }
    void Vec2(const char*, glm::vec2& v) override { v = Next<glm::vec2>(); }
    void Vec3(const char*, glm::vec3& v) override { v = Next<glm::vec3>(); }
    void Vec4(const char*, glm::vec4& v) override { v = Next<glm::vec4>(); }
    void Colour(const char*, Color& v) override { v = Next<Color>(); }
    void Object(const char*, Ref<GameObject>& v) override {
        Ref<GameObject> r = Next<Ref<GameObject>>();
        GameObject* copy = map_.Copied(r.get());
        // No copy in the map means the target is null or outside the tree, so the reference stays
        // as it was.
        v = copy ? Ref<GameObject>(copy) : r;
    }
    void ComponentRef(const char*, Ref<engine::Component>& v, const TypeCheck&) override {
        Ref<engine::Component> r = Next<Ref<engine::Component>>();
        engine::Component* copy = map_.Copied(r.get());
        v = copy ? Ref<engine::Component>(copy) : r;
    }
    void AssetRef(const char*, std::shared_ptr<Resource>& v, const std::type_info&) override {
        // Copies the pointer, not the resource: original and copy share one asset.
        v = Next<std::shared_ptr<Resource>>();
    }
    void List(const char*, ListAdapter& list) override {
        size_t n = Next<size_t>();
        // Resized before the visits, since each element is written in place. The copy's
        // constructor may have filled the list with a different number of entries.
        list.resize(n);
        for (size_t i = 0; i < n; ++i) list.Element(*this, i);
    }
    void Record(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }

private:
    template <class T>
    T Next() {
        // Checks both the count and the type, so a mismatch in kind stops the copy instead of
        // putting a value in the wrong field. Two fields of the same type in swapped order would
        // pass unnoticed.
        if (pos_ >= in_.size() || !std::holds_alternative<T>(in_[pos_]))
            throw std::logic_error("a component lists different fields on two visits; it cannot be copied");
        return std::get<T>(in_[pos_++]);
    }
    const std::vector<Value>& in_;
    CopyMap& map_;
    size_t pos_ = 0;
};

// Copies one object and then its children depth first. Fields are not copied here; pairs collects
// the components whose fields CopyTree fills in afterwards.
GameObject& CopyNode(Engine& engine, const GameObject& src, Transform* parent, CopyMap& map,
                     std::vector<std::pair<Component*, Component*>>& pairs) {
    GameObject& dst = engine.CreateObject(src.name(), &EngineInternals::StagingScene(engine));
    dst.SetTag(src.tag());
    dst.SetLayer(src.layer());
    dst.SetActive(src.activeSelf());
    Transform& t = dst.transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    if (parent) t.SetParent(parent, false);
    map.objects.emplace_back(&src, &dst);
    // Transforms enter the map so that references to them can be redirected, but not pairs,
    // because their values are set directly above.
    map.components.emplace_back(&src.transform(), &t);
    for (auto& c : src.components()) {
        if (c.get() == &src.transform()) continue;  // copied above
        const ComponentType* type = c->type();
        if (!type)
            throw std::runtime_error("cannot copy " + c->DebugName() + ": its type is not registered");
        auto copy = ComponentRegistry::Global().Create(*type);
        // Taken before the pointer is moved into the object; the component stays at the same
        // address, so ref remains usable below.
        Component& ref = *copy;
        dst.AddComponentInstance(std::move(copy));
        // Both ways: a behaviour that starts switched off may have been switched on in the original.
        if (const Behaviour* b = c->asBehaviour(); b && b->enabled() != ref.asBehaviour()->enabled())
            ref.asBehaviour()->SetEnabled(b->enabled());
        // This must cover each component, even one without fields, since others may refer to it.
        map.components.emplace_back(c.get(), &ref);
        pairs.emplace_back(c.get(), &ref);
    }
    for (Transform* child : src.transform().children()) CopyNode(engine, child->gameObject(), &t, map, pairs);
    return dst;
}

}  // namespace

GameObject& CopyTree(Engine& engine, const GameObject& src, CopyMap& map) {
    std::vector<std::pair<Component*, Component*>> pairs;
    GameObject& root = CopyNode(engine, src, nullptr, map, pairs);
    std::vector<Value> values;
    for (auto& [from, to] : pairs) {
        // One buffer serves all pairs and keeps its capacity between them. It must be emptied each
        // time, because every new Apply starts reading at the first value.
        values.clear();
        Capture capture(values);
        from->VisitFields(capture);
        Apply apply(values, map);
        to->VisitFields(apply);
    }
    return root;
}

}  // namespace engine
