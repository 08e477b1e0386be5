#pragma once
// The slots of a seam by name, for the composition root's start-up audit: a subsystem that
// leaves slots for its neighbours lists each of them here with whether it is filled, so that
// one left empty after start-up can be named. Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class SeamSlots {
public:
    struct Slot {
        std::string name;
        bool filled = false;
    };

    // Names are `prefix` + "." + the slot's own name ("CampaignPort.guideStep").
    explicit SeamSlots(std::string prefix) : prefix(std::move(prefix)) {}

    // `slot` is anything that tests true when filled (a std::function, a pointer).
    template <class S>
    SeamSlots& Add(std::string_view name, const S& slot) {
        slots.push_back({prefix + "." + std::string(name), static_cast<bool>(slot)});
        return *this;
    }
    // The slots of a nested group, named under this one ("UIFeaturePort" + "guide").
    SeamSlots& Append(const SeamSlots& group) {
        slots.insert(slots.end(), group.slots.begin(), group.slots.end());
        return *this;
    }
    SeamSlots Group(std::string_view name) const { return SeamSlots(prefix + "." + std::string(name)); }

    const std::vector<Slot>& All() const { return slots; }
    std::vector<std::string> Unfilled() const {
        std::vector<std::string> names;
        for (const auto& slot : slots)
            if (!slot.filled) names.push_back(slot.name);
        return names;
    }

private:
    std::string prefix;
    std::vector<Slot> slots;
};

}  // namespace game
