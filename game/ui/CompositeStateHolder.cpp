#include "game/ui/CompositeStateHolder.h"

#include <algorithm>

namespace game {

BasePropertySetter* PropertySetter::GetCurrentSetter() {
    switch (targetType) {
        case PropertyTargetType::ObjectActive:
            return &objectActiveSetter;
    }
    return nullptr;
}

void CompositeStateHolder::SetCurrentState(int32_t value) {
    const int32_t count = static_cast<int32_t>(states.size());
    currentState = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    if (count > 0) states[static_cast<size_t>(currentState)].Enter();
}

void CompositeStateHolder::RemapReferences(const engine::CloneContext& context) {
    for (auto& state : states)
        for (auto& property : state.properties)
            property.objectActiveSetter.target = context.Remap(property.objectActiveSetter.target);
}

}  // namespace game
