/*
 * Looks component types up by walking one flat list, by name or by exact type; names stay unique
 * because Add overwrites a match.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(Entry entry) {
    for (auto& e : entries) {
        if (e.name == entry.name) {
            e = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& e : entries)
        if (e.type == type) return &e;
    return nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    // typeid on a reference yields the object's concrete type, so an unregistered subclass gets an
    // empty name, not its base's.
    const Entry* e = Find(std::type_index(typeid(component)));
    return e ? std::string_view(e->name) : std::string_view();
}

}  // namespace engine
