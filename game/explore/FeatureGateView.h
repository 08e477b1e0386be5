#pragma once
// What the entry icons of the explore hub and of the training map share: the look of a
// feature gate, the press through the gate, and centring a scroll view on an icon.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButton.h"
#include "game/ui/UICtrlBase.h"

namespace game {

// Hides `root` when the feature is not deployed; else shows it with the lock (and no
// pressed look) or the title (and the pressed look) as the feature is locked or open.
void ShowFeatureGate(int32_t funcId, engine::GameObject& root, StateButton* button, engine::GameObject* lockObj,
                     engine::GameObject* titleObj);

// A press on a gated icon: false, with the lock text shown, while the feature is locked;
// true for an open feature and for an icon without a gate (0).
bool PassFeatureGate(int32_t funcId);

// Scrolls so that `transform` (a child of the content) sits in the middle as far as the
// content allows: per axis, its local position over the room the content has to move, plus
// 0.5, clamped to 0..1; 0.5 when the content does not exceed the view.
void FocusScrollOn(engine::ScrollRect& scroll, const engine::Transform& transform);

// The parts of an entry icon in a template built from a view declaration: a state button
// named `buttonName` with its image, the title and lock pictures, the highlight rectangle and
// a badge, each a child of `root`.
struct GatedIconParts {
    StateButton* button = nullptr;
    engine::GameObject* titleObj = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::RectTransform* maskRect = nullptr;
    RedDot* redDot = nullptr;
};
GatedIconParts BuildGatedIconParts(engine::GameObject& root, const char* buttonName);

// An icon of the training and dungeon maps, whose fields are set by the window's layout: the
// whole icon, its state button, its key, badge, title and lock pictures, the highlight
// rectangle, and the map's scroll view that a press switches back on.
class ModeIcon : public engine::Component {
public:
    engine::Ref<engine::GameObject> rootObj;
    engine::Ref<StateButton> button;
    std::string func;
    engine::Ref<RedDot> redDot;
    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::RectTransform> maskRect;
    engine::Ref<engine::ScrollRect> mapScroll;

    // The gate look on `rootObj` (the icon itself when the layout names none).
    void ShowGate(int32_t funcId);
    void RemapReferences(const engine::CloneContext& context) override;
};

// The parts of a mode icon in a template built from a view declaration.
void DecorateModeIcon(ModeIcon& icon);

// A tutorial highlight switches the scrolling off; a press on an icon switches it back on.
void ReenableScroll(engine::ScrollRect* scroll);

// The icons under a view, in child order (hidden ones too).
template <class Icon>
std::vector<Icon*> IconsUnder(const UICtrlBase* view) {
    if (!view) return {};
    return view->GetGameObject().template GetComponentsInChildren<Icon>(true);
}

// The first icon under `view` whose key field equals `name`, or null.
template <class Icon, class KeyMember>
Icon* IconByKey(const UICtrlBase* view, KeyMember key, const std::string& name) {
    for (Icon* icon : IconsUnder<Icon>(view))
        if (icon->*key == name) return icon;
    return nullptr;
}

// Hands every icon the view's scroll view, wires its button to its OnClick (safe after the
// icon is gone) and runs its set-up.
template <class Icon, class ButtonMember, class ScrollMember, class Initialize>
void SetUpIcons(const UICtrlBase* view, engine::ScrollRect* scroll, ButtonMember button, ScrollMember iconScroll,
                Initialize initialize) {
    for (Icon* icon : IconsUnder<Icon>(view)) {
        icon->*iconScroll = engine::Ref<engine::ScrollRect>(scroll);
        if (StateButton* pressed = (icon->*button).Get()) {
            engine::Ref<Icon> self(icon);
            pressed->onClick.Add([self] {
                if (Icon* i = self.Get()) i->OnClick();
            });
        }
        (icon->*initialize)();
    }
}

}  // namespace game
