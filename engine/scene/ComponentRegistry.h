// ComponentRegistry: component types by name, so that documents can place them and Instantiate
// can copy them. Each module registers its types in a Register...Components() function that the
// app and the tests call once (explicit, so that the linker keeps them).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ComponentTypeKey.h"

namespace engine {

class Component;

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    const char* key = nullptr;  // detail::kComponentTypeKey of the class
};

class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    template <class T>
    void Register(std::string name) {
        Add(ComponentType{std::move(name), std::type_index(typeid(T)),
                          [] { return std::unique_ptr<Component>(new T()); }, &detail::kComponentTypeKey<T>});
    }
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;
    std::unique_ptr<Component> Create(const ComponentType& t) const;

private:
    void Add(ComponentType t);
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
