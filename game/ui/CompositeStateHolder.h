#pragma once
// A list of visual states, each a list of property assignments; setting CurrentState enters
// one of them (clamped to the list). By convention 0 is normal or off, 1 selected or on, 2
// disabled. This holds the object-activation assignment only; the other kinds of assignment
// come with the rest of the state widgets.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

enum class PropertyTargetType : int32_t {
    ObjectActive = 200,
};

class BasePropertySetter {
public:
    virtual ~BasePropertySetter() = default;
    virtual void SetProperty() = 0;
};

class ObjectActiveSetter : public BasePropertySetter {
public:
    engine::Ref<engine::GameObject> target;
    bool active = false;
    void SetProperty() override {
        if (auto* object = target.Get()) object->SetActive(active);
    }
};

class PropertySetter {
public:
    PropertyTargetType targetType = PropertyTargetType::ObjectActive;
    ObjectActiveSetter objectActiveSetter;

    // The setter of `targetType`, or null for a type this build does not know.
    BasePropertySetter* GetCurrentSetter();
    void SetProperty() {
        if (auto* setter = GetCurrentSetter()) setter->SetProperty();
    }
};

class CompositeState {
public:
    std::vector<PropertySetter> properties;
    void Enter() {
        for (auto& property : properties) property.SetProperty();
    }
};

class CompositeStateHolder : public engine::Component {
public:
    std::vector<CompositeState> states;

    int32_t CurrentState() const { return currentState; }
    // Clamped to the states (0 when there are none); entering a state again applies it again.
    void SetCurrentState(int32_t value);

    void RemapReferences(const engine::CloneContext& context) override;

private:
    int32_t currentState = 0;
};

}  // namespace game
