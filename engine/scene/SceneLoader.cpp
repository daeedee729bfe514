/*
 * Builds object trees from JSON documents, for templates and for scenes, in two passes.
 * BuildObject creates the objects in the staging scene, reads their plain fields and queues each
 * component; ResolveReferences then visits the queued components again to fill in references,
 * which may point at objects further down the document. JsonFields serves both passes, with a flag
 * that tells it which kind of field to write. The queue points into the JSON tree, so the tree
 * must stay alive and unchanged until the second pass ends. If either pass throws, the staged
 * roots are destroyed; a scene's roots reach the target scene only after both succeed.
 */
#include "engine/scene/SceneLoader.h"

#include <cstdint>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Copy.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine {

using nlohmann::json;

namespace {

// One document being read: its file, its root objects, and the components whose references are
// resolved in a second pass once every object exists.
struct Document {
    Engine& engine;
    std::string file;
    // Decides how roots are kept and reference paths are read: a template has one root and paths
    // start below it, a scene has several and a path starts with a root's name.
    bool isScene = false;
    std::vector<GameObject*> roots;
    struct Pending {
        Component* component;
        // Points into the caller's JSON tree; it is not a copy.
        const json* fields;
        std::string where;
    };
    std::vector<Pending> pending;

    // For a template the whole path goes to the root's Find. For a scene the first part picks the
    // root and the rest is looked up below it: "UI/Panel/Button" becomes "Panel/Button" under the
    // root "UI".
    GameObject* Resolve(const std::string& path) const {
        if (!isScene) {
            if (roots.empty()) return nullptr;
            Transform* t = roots.front()->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            // Roots may share a name: when one lacks the rest of the path, the search goes on to
            // the next. A path without a slash takes the first match.
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ResourceError(where + ": " + what); }

// Reads a component's (or record's) fields from a JSON object; the second pass reads references.
class JsonFields final : public FieldVisitor {
public:
    // With valueNode set, the node is itself the value, as for a list element, and field names are
    // not looked up in it. Both doc and node are held by reference and must outlive the reader.
    JsonFields(Document& doc, const json& node, std::string where, bool refsPass, bool valueNode = false)
        : doc_(doc), node_(node), where_(std::move(where)), refs_(refsPass), valueNode_(valueNode) {}

    void Bool(const char* name, bool& v) override {
        if (const json* j = Member(name)) {
            if (!j->is_boolean()) Wrong(name, "true or false", *j);
            // The type is checked in both passes, but a plain value is written only in the first,
            // so the second visit leaves it alone.
            if (!refs_) v = j->get<bool>();
        }
    }
    void Int(const char* name, int& v) override {
        if (const json* j = Member(name)) {
            // 3.0 is refused too: the library keeps a number written with a fraction as a floating
            // one.
            if (!j->is_number_integer()) Wrong(name, "a whole number", *j);
            // The library stores non-negative numbers as unsigned. They are compared as such, so
            // that a huge value cannot turn negative in a signed conversion: 3000000000 is above
            // 2147483647 and is refused.
            const bool fits = j->is_number_unsigned() ? j->get<uint64_t>() <= uint64_t(INT32_MAX)
                                                      : j->get<int64_t>() >= INT32_MIN && j->get<int64_t>() <= INT32_MAX;
            if (!fits) Fail(Where(name), "the whole number " + j->dump() + " is outside the 32-bit range");
            if (!refs_) v = j->get<int>();
        }
    }
    void Float(const char* name, float& v) override {
        if (const json* j = Member(name)) {
            if (!j->is_number()) Wrong(name, "a number", *j);
            if (!refs_) v = j->get<float>();
        }
    }
    void String(const char* name, std::string& v) override {
        if (const json* j = Member(name)) {
            // Null stands for an empty text here, while for a flag or a number it is a wrong type.
            if (j->is_null()) { if (!refs_) v.clear(); return; }
            if (!j->is_string()) Wrong(name, "a text", *j);
            if (!refs_) v = j->get<std::string>();
        }
    }
    void Vec2(const char* name, glm::vec2& v) override { Vector(name, &v.x, 2); }
    void Vec3(const char* name, glm::vec3& v) override { Vector(name, &v.x, 3); }
    void Vec4(const char* name, glm::vec4& v) override { Vector(name, &v.x, 4); }
    void Colour(const char* name, Color& v) override {
        const json* j = Member(name);
        if (!j || refs_) return;
        if (j->is_string()) {
            std::string s = j->get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Wrong(name, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", *j);
            uint32_t value = 0;
            // stoul throws when it finds no hex digits; the catch turns that into an error that
            // names the field.
            try {
                value = uint32_t(std::stoul(s.substr(1), nullptr, 16));
            } catch (...) {
                Wrong(name, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", *j);
            }
            // Six digits get an opaque alpha in the lowest byte, where the eight-digit form has
            // its own: "#FF8000" becomes 0xFF8000FF.
            if (s.size() == 7) value = (value << 8) | 0xFF;
            v = Color::FromHex(value);
            return;
        }
        if (!j->is_array() || (j->size() != 3 && j->size() != 4)) Wrong(name, "a colour [r, g, b(, a)]", *j);
        // The fourth entry stays 1, so [r, g, b] gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_number()) Wrong(name, "a colour [r, g, b(, a)] of numbers", *j);
            c[i] = (*j)[i].get<float>();
        }
        v = Color(c[0], c[1], c[2], c[3]);
    }
    // The object a reference field names, or null when the field is absent, empty, or references
    // are not being read in this pass; a path that leads nowhere is an error.
    GameObject* Referenced(const char* name, std::string& path) {
        const json* j = Member(name);
        if (!j) return nullptr;
        // Runs in both passes, so a malformed reference already fails in the first; whether the
        // object exists can only be told in the second.
        path = RefPath(name, *j);
        // Null here makes the callers leave the field as it was; a null reference in the document
        // does not clear it.
        if (!refs_ || path == "\x01") return nullptr;
        GameObject* g = doc_.Resolve(path);
        if (!g) Fail(Where(name), "no object at \"" + path + "\"");
        return g;
    }
    void Object(const char* name, Ref<GameObject>& v) override {
        std::string path;
        if (GameObject* g = Referenced(name, path)) v = Ref<GameObject>(g);
    }
    void ComponentRef(const char* name, Ref<engine::Component>& v, const TypeCheck& check) override {
        std::string path;
        GameObject* g = Referenced(name, path);
        if (!g) return;
        // The document names only the object; pick finds the component of the field's type on it.
        engine::Component* c = check.pick(*g);
        if (!c) Fail(Where(name), "the object at \"" + path + "\" has no component of the field's type");
        v = Ref<engine::Component>(c);
    }
    void AssetRef(const char* name, std::shared_ptr<Resource>& v, const std::type_info& type) override {
        const json* j = Member(name);
        // Resources are loaded in the first pass only, otherwise each fault would be logged and
        // noted twice.
        if (!j || refs_) return;
        if (j->is_null()) { v.reset(); return; }
        if (!j->is_string()) Wrong(name, "a resource path", *j);
        std::string path = j->get<std::string>();
        // A picture, a sound or another document that cannot be read is as good as missing: the
        // object is built without it, which is all the game can do.
        std::string fault;
        // Load may read another document, nested inside this one. If that leads back to a document
        // still being loaded, the ResourceError is caught at the field that closes the circle, and
        // that field stays empty.
        try {
            v = doc_.engine.resources().Load(path, type);
            if (!v) fault = Where(name) + ": there is no resource \"" + path + "\"";
        } catch (const ResourceError& e) {
            fault = Where(name) + ": the resource \"" + path + "\" cannot be read (" + e.what() + ")";
            v.reset();
        }
        if (fault.empty()) return;
        log::Error(fault + "; the field stays empty");
        doc_.engine.resources().NoteFault(fault);
    }
    void List(const char* name, ListAdapter& list) override {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_array()) Wrong(name, "a list [ ... ]", *j);
        // The list takes the document's length, so entries beyond it are cut off. Only the first
        // pass resizes.
        if (!refs_) list.resize(j->size());
        // Between the passes a component may have changed the list's length. Its indices would
        // then no longer match the document's, so the references in it are skipped.
        if (list.size() != j->size()) return;
        for (size_t i = 0; i < j->size(); ++i) {
            // The index goes into the place named by messages, as in: field "clips"[2].
            JsonFields element(doc_, (*j)[i], Where(name) + "[" + std::to_string(i) + "]", refs_, true);
            list.Element(element, i);
        }
    }
    void Record(const char* name, const std::function<void(FieldVisitor&)>& fields) override {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_object()) Wrong(name, "a record { ... }", *j);
        // The inner reader keeps the current pass and has its own set of used names, so a record's
        // unknown fields are reported against the record.
        JsonFields inner(doc_, *j, Where(name), refs_);
        fields(inner);
        inner.WarnUnknown();
    }

    void WarnUnknown() const {
        // Silent in the second pass, which would repeat each warning.
        if (refs_ || valueNode_ || !node_.is_object()) return;
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            // "type" and "enabled" are read by BuildObject and ReadComponent, not through Member,
            // so they are missing from used_.
            if (it.key() == "type" || it.key() == "enabled" || used_.count(it.key())) continue;
            log::Warning(where_ + ": unknown field \"" + it.key() + "\" is ignored");
        }
    }

private:
    const json* Member(const char* name) {
        // An empty name also means the node itself; that is how VisitValue visits list elements.
        if (valueNode_ || name[0] == '\0') return &node_;
        auto it = node_.find(name);
        if (it == node_.end()) return nullptr;
        // Noted for WarnUnknown, which therefore has to run after the fields were visited.
        used_.insert(name);
        return &*it;
    }
    std::string Where(const char* name) const {
        if (valueNode_ || name[0] == '\0') return where_;
        return where_ + ": field \"" + name + "\"";
    }
    [[noreturn]] void Wrong(const char* name, const char* expected, const json& got) const {
        Fail(Where(name), std::string("expected ") + expected + ", found " + JsonKindName(got));
    }
    void Vector(const char* name, float* out, size_t n) {
        const json* j = Member(name);
        if (!j || refs_) return;
        // The length must match exactly: [1, 2] is refused for a three-part vector, not padded.
        if (!j->is_array() || j->size() != n) Wrong(name, n == 2 ? "[x, y]" : n == 3 ? "[x, y, z]" : "[x, y, z, w]", *j);
        for (size_t i = 0; i < n; ++i) {
            if (!(*j)[i].is_number()) Wrong(name, "a vector of numbers", *j);
            out[i] = (*j)[i].get<float>();
        }
    }
    // The path of {"ref": "..."}; "\x01" for null (no reference).
    std::string RefPath(const char* name, const json& j) const {
        // A marker apart from "", because an empty path is still passed on to Resolve.
        if (j.is_null()) return "\x01";
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
            Wrong(name, "a reference {\"ref\": \"path/of/object\"}", j);
        return j["ref"].get<std::string>();
    }

    Document& doc_;
    const json& node_;
    std::string where_;
    bool refs_;
    bool valueNode_;
    std::set<std::string> used_;
};

glm::vec3 ReadVec3(const json& j, const std::string& where, const char* key) {
    // Only "scale" may be a single number, used for the three axes: 2 gives (2, 2, 2).
    if (j.is_number() && std::string(key) == "scale") return glm::vec3(j.get<float>());
    if (!j.is_array() || j.size() != 3) Fail(where, std::string("\"") + key + "\" must be [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[size_t(i)].is_number()) Fail(where, std::string("\"") + key + "\" must be [x, y, z] of numbers");
        v[i] = j[size_t(i)].get<float>();
    }
    return v;
}

void ReadComponent(Document& doc, GameObject& g, Component& c, const json& fields, const std::string& where) {
    // Every behaviour may be placed switched off; its own fields come after.
    if (auto it = fields.find("enabled"); it != fields.end()) {
        auto* b = dynamic_cast<Behaviour*>(&c);
        // Only a Behaviour can be switched off, so "enabled" on another kind of component is an
        // error even when its value is a flag.
        if (!b || !it->is_boolean()) Fail(where + ": field \"enabled\"", "expected true or false on a behaviour");
        b->SetEnabled(it->get<bool>());
    }
    JsonFields reader(doc, fields, where, false);
    try {
        c.VisitFields(reader);
    } catch (const ResourceError&) {
        // Already names the place, so it passes unchanged; other exceptions get the place put in
        // front below.
        throw;
    } catch (const std::exception& e) {  // a component's own check of a value it read
        Fail(where, e.what());
    }
    reader.WarnUnknown();
    // Queued whether or not it has reference fields, since that shows only when the fields are
    // visited. The component and the JSON node must both stay where they are until
    // ResolveReferences has run.
    doc.pending.push_back(Document::Pending{&c, &fields, where});
    (void)g;
}

// Builds one object and then, by recursion, its children. The parser's nesting limit bounds the
// depth: a level of children costs an array and an object, so 100 levels of JSON allow about 50 of
// objects. parentPath is used for messages and is empty for a root.
GameObject& BuildObject(Document& doc, const json& j, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) Fail(doc.file + ": " + (parentPath.empty() ? "root" : parentPath), "an object must be { ... }");
    Engine& e = doc.engine;
    // A name that is not a text counts as absent.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    GameObject* g = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) Fail(doc.file + ": " + parentPath, "\"template\" must be a resource path");
        std::string path = j["template"].get<std::string>();
        auto t = e.resources().Load<Template>(path);
        // A missing template stops the whole document, unlike a missing resource in a field,
        // because there would be no object to go on with.
        if (!t) Fail(doc.file + ": " + (parentPath.empty() ? name : parentPath + "/" + name), "there is no template \"" + path + "\"");
        CopyMap map;
        // The cached template stays as it is; the keys below are applied on top of this copy.
        g = &CopyTree(e, t->root(), map);
        // The document's name wins; without one the copy keeps the name it came with.
        if (name.empty()) name = g->name();
    } else {
        g = &e.CreateObject(name.empty() ? "GameObject" : name, &EngineInternals::StagingScene(e));
    }
    g->SetName(name.empty() ? g->name() : name);
    std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
    std::string where = doc.file + ": object \"" + path + "\"";
    // Attached or listed before the other keys are read, so that DiscardStaged can reach the
    // object through doc.roots when one of them fails.
    if (parent) g->transform().SetParent(parent, false);
    else if (doc.roots.empty() || doc.isScene) doc.roots.push_back(g);

    static const std::set<std::string> known = {"name", "template", "tag", "layer", "active", "position", "rotation",
                                                 "scale", "rect", "components", "children"};
    // A misspelt key is only logged, while a known key with a wrong value throws.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) log::Warning(where + ": unknown key \"" + it.key() + "\" is ignored");

    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) Fail(where, "\"tag\" must be a text");
        g->SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string()) {
            // A negative result means that no layer could be given to the name.
            int l = e.layers().Define(it->get<std::string>());
            if (l < 0) Fail(where, "no layer left for \"" + it->get<std::string>() + "\"");
            g->SetLayer(l);
        } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32) {
            g->SetLayer(it->get<int>());
        } else {
            Fail(where, "\"layer\" must be a layer name or a number from 0 to 31");
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Fail(where, "\"active\" must be true or false");
        g->SetActive(it->get<bool>());
    }
    Transform& t = g->transform();
    // These values are local to the parent. An absent key leaves the value alone, so a template
    // copy keeps its own placement.
    if (auto it = j.find("position"); it != j.end()) t.SetLocalPosition(ReadVec3(*it, where, "position"));
    if (auto it = j.find("rotation"); it != j.end()) t.SetLocalEulerAngles(ReadVec3(*it, where, "rotation"));
    if (auto it = j.find("scale"); it != j.end()) t.SetLocalScale(ReadVec3(*it, where, "scale"));

    if (auto it = j.find("rect"); it != j.end()) {
        if (!it->is_object()) Fail(where, "\"rect\" must be { ... }");
        const ComponentType* rt = ComponentRegistry::Global().Find("RectTransform");
        if (!rt) Fail(where, "\"rect\" needs the RectTransform component type, which is not registered");
        Component* existing = nullptr;
        // A template copy may already have a RectTransform; its fields are then changed in place
        // instead of adding a second one. This comes before "components", so it is there when
        // those are added.
        for (auto& c : g->components())
            if (c->type() == rt) existing = c.get();
        Component& c = existing ? *existing : g->AddComponentInstance(ComponentRegistry::Global().Create(*rt));
        ReadComponent(doc, *g, c, *it, where + ": rect");
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) Fail(where, "\"components\" must be a list");
        for (const json& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Fail(where, "each component must be { \"type\": \"Name\", ... }");
            std::string type = cj["type"].get<std::string>();
            const ComponentType* ct = ComponentRegistry::Global().Find(type);
            if (!ct) Fail(where, "unknown component type \"" + type + "\"");
            // Each entry asks for a new component, even if a template copy brought one of the same
            // type; entries here do not edit the copied ones.
            Component& c = g->AddComponentInstance(ComponentRegistry::Global().Create(*ct));
            ReadComponent(doc, *g, c, cj, where + ": component " + type);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Fail(where, "\"children\" must be a list");
        // The children are added after the object's own components, next to any that a template
        // copy brought along.
        for (const json& child : *it) BuildObject(doc, child, &t, path);
    }
    return *g;
}

// Needs the complete tree, so it runs after the outermost BuildObject has returned. VisitFields is
// called a second time on each component and must cope with that.
void ResolveReferences(Document& doc) {
    for (auto& p : doc.pending) {
        JsonFields refs(doc, *p.fields, p.where, true);
        p.component->VisitFields(refs);
    }
}

// Only roots are listed; children hang below them. The queued component pointers must not be used
// after this.
void DiscardStaged(Engine& e, Document& doc) {
    for (GameObject* r : doc.roots) e.DestroyImmediate(r);
}

}  // namespace

std::shared_ptr<Template> SceneLoader::LoadTemplate(Engine& engine, const std::string& file, const std::string&) {
    // Lives to the end of the function, as doc.pending points into it.
    json j = ReadJsonDocument(file);
    Document doc{engine, file};
    try {
        BuildObject(doc, j, nullptr, "");
        ResolveReferences(doc);
    } catch (...) {
        DiscardStaged(engine, doc);
        throw;
    }
    // There is a front root here: BuildObject lists the first object without a parent, or throws.
    return std::make_shared<Template>(*doc.roots.front());
}

struct ParsedScene::Document {
    // Held on the heap through document, so moving a ParsedScene does not move the tree.
    json tree;
};

// The special members are defined here because destroying the unique_ptr needs the complete
// Document type.
ParsedScene::ParsedScene() = default;
ParsedScene::ParsedScene(std::string file_, std::unique_ptr<Document> document_)
    : file(std::move(file_)), document(std::move(document_)) {}
ParsedScene::ParsedScene(ParsedScene&&) noexcept = default;
ParsedScene& ParsedScene::operator=(ParsedScene&&) noexcept = default;
ParsedScene::~ParsedScene() = default;

// Creates no objects and needs no engine. Only the outer shape is checked; a mistake inside an
// object shows up in BuildScene.
ParsedScene SceneLoader::ParseScene(const std::string& file) {
    auto parsed = std::make_unique<ParsedScene::Document>(ParsedScene::Document{ReadJsonDocument(file)});
    const json& j = parsed->tree;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        throw ResourceError(file + ": a scene document must be { \"objects\": [ ... ] }");
    return ParsedScene(file, std::move(parsed));
}

void SceneLoader::BuildScene(Engine& engine, Scene& scene, const ParsedScene& parsed) {
    // True for a ParsedScene made by default or already moved from.
    if (!parsed) throw ResourceError((parsed.file.empty() ? std::string("scene") : parsed.file) + ": not read");
    Document doc{engine, parsed.file, true};
    try {
        // ParseScene has made sure that "objects" is a list. parsed has to stay alive until the
        // references are resolved.
        for (const json& o : parsed.document->tree["objects"]) BuildObject(doc, o, nullptr, "");
        ResolveReferences(doc);
    } catch (...) {
        DiscardStaged(engine, doc);
        throw;
    }
    // Nothing is moved until both passes are through, so a broken document leaves the target scene
    // without half of its objects.
    for (GameObject* r : doc.roots) EngineInternals::MoveRootToScene(engine, *r, scene);
}

}  // namespace engine
