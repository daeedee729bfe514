/*
 * Keeps one process-wide table of component types, searchable by name or by C++ type, and makes
 * components from its entries. The name table owns each entry on the heap and the type table
 * points at the same one, so addresses survive rehashing.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::Add(ComponentType t) {
    auto it = byName_.find(t.name);
    if (it != byName_.end()) return;  // registering twice (tests, several apps) is harmless
    auto p = std::make_unique<ComponentType>(std::move(t));
    // Must precede the next line, which moves p away.
    byType_.emplace(p->type, p.get());
    byName_.emplace(p->name, std::move(p));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const ComponentType& t) const {
    auto c = t.create();
    // The component keeps a pointer to t, so t must outlive it; entries returned by Find do.
    c->type_ = &t;
    c->typeKey_ = t.key;
    return c;
}

}  // namespace engine
