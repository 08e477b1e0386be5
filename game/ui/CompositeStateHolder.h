#pragma once
// Looks switched by a state index. A holder keeps a list of states, each a list of property
// assignments (show this object, set that sprite or colour, move or size that rectangle, make
// that control react); writing CurrentState applies every assignment of that state at once.
// The states are authored in the window templates; the target type numbers are what the
// templates store.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

enum class PropertyTargetType : int32_t {
    TransformLocalPosition = 0,
    TransformLocalScale = 1,
    ImageSprite = 100,
    ImageColor = 101,
    ObjectActive = 200,
    TextLabelColor = 300,
    RectSizeDelta = 400,
    SelectableInteractable = 500,
    SpriteRendererSprite = 600,
    SpriteRendererColor = 601,
};

class BasePropertySetter {
public:
    virtual ~BasePropertySetter() = default;
    virtual void SetProperty() = 0;
    virtual void Remap(const engine::CloneContext& context) = 0;
};

// A setter of one value on one target; nothing happens without a target.
template <class Target>
class TargetSetter : public BasePropertySetter {
public:
    engine::Ref<Target> target;
    void Remap(const engine::CloneContext& context) override { target = context.Remap(target); }

protected:
    Target* Get() const { return target.Get(); }
};

class TransformLocalPositionSetter : public TargetSetter<engine::Transform> {
public:
    engine::Vec3 localPosition{0, 0, 0};
    void SetProperty() override {
        if (auto* t = Get()) t->SetLocalPosition(localPosition);
    }
};
class TransformLocalScaleSetter : public TargetSetter<engine::Transform> {
public:
    engine::Vec3 localScale{0, 0, 0};
    void SetProperty() override {
        if (auto* t = Get()) t->SetLocalScale(localScale);
    }
};
class ImageSpriteSetter : public TargetSetter<engine::Image> {
public:
    std::shared_ptr<const engine::Sprite> sprite;
    void SetProperty() override {
        if (auto* t = Get()) t->SetSprite(sprite);
    }
};
class ImageColorSetter : public TargetSetter<engine::Image> {
public:
    engine::Color color = engine::Color::White();
    void SetProperty() override {
        if (auto* t = Get()) t->color = color;
    }
};
class ObjectActiveSetter : public TargetSetter<engine::GameObject> {
public:
    bool active = false;
    void SetProperty() override {
        if (auto* t = Get()) t->SetActive(active);
    }
};
class TextLabelColorSetter : public TargetSetter<engine::Label> {
public:
    engine::Color color{0, 0, 0, 0};
    void SetProperty() override {
        if (auto* t = Get()) t->color = color;
    }
};
class RectSizeDeltaSetter : public TargetSetter<engine::RectTransform> {
public:
    engine::Vec2 sizeDelta{0, 0};
    void SetProperty() override {
        if (auto* t = Get()) t->SetSizeDelta(sizeDelta);
    }
};
class SelectableInteractableSetter : public TargetSetter<engine::Selectable> {
public:
    bool interactable = false;
    void SetProperty() override {
        if (auto* t = Get()) t->SetInteractable(interactable);
    }
};
class SpriteRendererSpriteSetter : public TargetSetter<engine::SpriteRenderer> {
public:
    std::shared_ptr<const engine::Sprite> sprite;
    void SetProperty() override {
        if (auto* t = Get()) t->sprite = sprite;
    }
};
class SpriteRendererColorSetter : public TargetSetter<engine::SpriteRenderer> {
public:
    engine::Color color = engine::Color::White();
    void SetProperty() override {
        if (auto* t = Get()) t->color = color;
    }
};

// One property assignment: the setter of `targetType` is the one in force.
class PropertySetter {
public:
    PropertyTargetType targetType = PropertyTargetType::TransformLocalPosition;
    TransformLocalPositionSetter transformLocalPositionSetter;
    TransformLocalScaleSetter transformLocalScaleSetter;
    ImageSpriteSetter imageSpriteSetter;
    ImageColorSetter imageColorSetter;
    ObjectActiveSetter objectActiveSetter;
    TextLabelColorSetter textLabelColorSetter;
    RectSizeDeltaSetter rectSizeDeltaSetter;
    SelectableInteractableSetter selectableInteractableSetter;
    SpriteRendererSpriteSetter spriteRendererSpriteSetter;
    SpriteRendererColorSetter spriteRendererColorSetter;

    // Null for a target type that names no setter.
    BasePropertySetter* GetCurrentSetter();
    void SetProperty() {
        if (BasePropertySetter* s = GetCurrentSetter()) s->SetProperty();
    }
    void Remap(const engine::CloneContext& context);
};

class CompositeState {
public:
    std::vector<PropertySetter> properties;
    void Enter() {
        for (auto& p : properties) p.SetProperty();
    }
};

class CompositeStateHolder : public engine::Component {
public:
    // Absent (null) means no state list at all; an empty list is a list without states.
    std::shared_ptr<std::vector<CompositeState>> states = std::make_shared<std::vector<CompositeState>>();

    CompositeStateHolder() = default;
    CompositeStateHolder(const CompositeStateHolder& other);

    int32_t CurrentState() const { return currentState; }
    // Clamped into the states (0 without any) and entered, also when it is the same again.
    void SetCurrentState(int32_t value);
    // Stores the index without entering the state (templates).
    void SetCurrentStateSilently(int32_t value) { currentState = value; }
    int32_t StateCount() const { return states ? static_cast<int32_t>(states->size()) : 0; }

    void RemapReferences(const engine::CloneContext& context) override;

private:
    int32_t currentState = 0;
};

// Registers the holder with the component registry. Its template parameters:
//   "currentState": n (stored, not entered),
//   "states": [ { "properties": [ { "targetType": 200, "target": "path/from/root", "active": true }, ... ] }, ... ]
// with the value keys "localPosition", "localScale", "sprite" (an address), "color", "active",
// "sizeDelta" and "interactable".
void RegisterCompositeStateHolder();

}  // namespace game
