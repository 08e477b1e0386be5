/*
 * Ties a component to its owning GameObject and that object's scene, through which it finds its
 * transform and reports being switched on or off.
 */
#include "engine/scene/Component.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return owner->GetTransform(); }

// Null without an owner, so SetEnabled also works on an unattached component.
Scene* Component::GetScene() const { return owner ? owner->GetScene() : nullptr; }

CancelToken Component::LifetimeToken() const { return owner->LifetimeToken(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Told only of real changes, once enabled holds the new value.
    if (Scene* scene = GetScene()) scene->OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && awakened && !destroying && IsAlive() && owner && owner->ActiveInHierarchy();
}

std::unique_ptr<Component> Component::Clone() const {
    // Copying needs a cloner set beforehand.
    if (!cloner) throw std::logic_error(std::string("component cannot be copied: ") + typeid(*this).name());
    return cloner(*this);
}

}  // namespace engine
