/*
 * Applies feature gates to entry icons and builds the objects those icons consist of.
 * DecorateModeIcon stores the parts made by BuildGatedIconParts in an icon's references, and
 * ShowGate later passes them to ShowFeatureGate, which takes the state from FunctionalityLogic.
 * The references therefore have to be set, and remapped after a clone, before the gate look can
 * reach the right objects.
 */
#include "game/explore/FeatureGateView.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/ui/ViewElements.h"

namespace game {

void ShowFeatureGate(int32_t funcId, engine::GameObject& root, StateButton* button, engine::GameObject* lockObj,
                     engine::GameObject* titleObj) {
    auto& features = FunctionalityLogic::Instance();
    // Deployment is tested before the lock. A hidden icon returns early, so its button, lock and
    // title keep their previous state.
    if (!features.IsDeployed(funcId)) {
        root.SetActive(false);
        return;
    }
    // Needed because an earlier call may have hidden the icon while the feature was not deployed.
    root.SetActive(true);
    const bool open = features.IsUnlock(funcId);
    if (lockObj) lockObj->SetActive(!open);
    if (titleObj) titleObj->SetActive(open);
    if (button) button->enableState = open;
}

bool PassFeatureGate(int32_t funcId) { return funcId == 0 || FunctionalityLogic::Instance().IsUnlockWithMessage(funcId); }

void FocusScrollOn(engine::ScrollRect& scroll, const engine::Transform& transform) {
    if (!scroll.content) return;
    const engine::Vec2 content = scroll.content->Size();
    const engine::RectTransform* own = engine::RectOf(scroll.GetGameObject());
    // Without a rectangle of its own the view counts as size zero, and the room becomes the whole
    // content.
    const engine::Vec2 view = own ? own->Size() : engine::Vec2{};
    const engine::Vec3 at = transform.LocalPosition();
    auto axis = [](float local, float whole, float shown) {
        const float room = whole - shown;
        // With content 1000 and view 400 the room is 600: a local position of 150 gives 0.75,
        // while 400 gives about 1.17 and is clamped to 1. Testing the room first also avoids
        // dividing by zero when both sizes are equal.
        return room > 0 ? std::clamp(local / room + 0.5f, 0.0f, 1.0f) : 0.5f;
    };
    scroll.SetNormalizedPosition(engine::Vec2{axis(at.x, content.x, view.x), axis(at.y, content.y, view.y)});
}

GatedIconParts BuildGatedIconParts(engine::GameObject& root, const char* buttonName) {
    auto part = [&root](const char* name) -> engine::GameObject& {
        auto& child = root.CreateChild(name);
        auto& rect = child.UseTransform<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the part over the whole root.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        return child;
    };
    GatedIconParts parts;
    auto& button = part(buttonName);
    button.AddComponent<engine::Image>();
    parts.button = &button.AddComponent<StateButton>();
    parts.titleObj = &part("titleObj");
    parts.lockObj = &part("lockObj");
    parts.maskRect = engine::RectOf(part("maskRect"));
    // Created without the helper above, so the badge is not stretched over the icon like the other
    // parts.
    auto& badge = root.CreateChild("redDot");
    badge.UseTransform<engine::RectTransform>();
    parts.redDot = &badge.AddComponent<RedDot>();
    DecorateViewElement(*parts.redDot);
    return parts;
}

void ModeIcon::ShowGate(int32_t funcId) {
    engine::GameObject& root = rootObj ? *rootObj.Get() : GetGameObject();
    ShowFeatureGate(funcId, root, button.Get(), lockObj.Get(), titleObj.Get());
}

// Points a cloned icon at its own copies of the parts. A new Ref field has to be added here too;
// func is plain text and needs no remapping.
void ModeIcon::RemapReferences(const engine::CloneContext& context) {
    rootObj = context.Remap(rootObj);
    button = context.Remap(button);
    redDot = context.Remap(redDot);
    titleObj = context.Remap(titleObj);
    lockObj = context.Remap(lockObj);
    maskRect = context.Remap(maskRect);
    mapScroll = context.Remap(mapScroll);
}

// Leaves func and mapScroll untouched, since neither comes from the built parts.
void DecorateModeIcon(ModeIcon& icon) {
    const GatedIconParts parts = BuildGatedIconParts(icon.GetGameObject(), "button");
    icon.rootObj = engine::Ref<engine::GameObject>(&icon.GetGameObject());
    icon.button = engine::Ref<StateButton>(parts.button);
    icon.titleObj = engine::Ref<engine::GameObject>(parts.titleObj);
    icon.lockObj = engine::Ref<engine::GameObject>(parts.lockObj);
    icon.maskRect = engine::Ref<engine::RectTransform>(parts.maskRect);
    icon.redDot = engine::Ref<RedDot>(parts.redDot);
}

// Accepts null, and calls SetEnabled only when the scroll view is actually off.
void ReenableScroll(engine::ScrollRect* scroll) {
    if (scroll && !scroll->IsEnabled()) scroll->SetEnabled(true);
}

}  // namespace game
