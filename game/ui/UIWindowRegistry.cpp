/*
 * Stores the window entries in a vector scanned linearly by name; a repeated name overwrites its
 * slot, so it keeps its place in Names().
 */
#include "game/ui/UIWindowRegistry.h"

namespace game {

void UIWindowRegistry::Add(Entry entry) {
    for (auto& existing : entries) {
        if (existing.name == entry.name) {
            existing = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

const UIWindowRegistry::Entry* UIWindowRegistry::Find(std::string_view name) const {
    // The pointer refers into the vector, so a later Add that grows it leaves the pointer
    // dangling.
    for (const auto& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::vector<std::string> UIWindowRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

}  // namespace game
