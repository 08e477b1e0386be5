#pragma once
// The explore hub: the fifth tab of the main screen, a scrollable picture with one entry icon
// per explore mode. Each icon shows whether its mode is deployed and open, carries its mode's
// badge and opens the mode's first window. The looks are computed once per opening (the main
// screen opens the hub when its explore tab is entered and closes it when it is left).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButton.h"
#include "game/explore/ExploreComponents.h"
#include "game/explore/UIIconMap.h"

namespace game {

// One entry icon of the hub; its fields are set by the window's layout.
class ExploreIcon : public engine::Component {
public:
    engine::Ref<StateButton> buttonExplore;
    // The entry's key: "Train", "Dungeon", "Trial", "Mission" or "Temple" (exact case).
    std::string explore;
    engine::Ref<RedDot> redDot;
    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::GameObject> lockObj;
    // The object whose rectangle the tutorial highlights.
    engine::Ref<engine::RectTransform> maskRect;
    // The hub's scroll view, switched back on by a click (a tutorial highlight switches it off).
    engine::Ref<engine::ScrollRect> hubScroll;

    // Binds the badge, then shows the icon hidden (not deployed), locked or open.
    void InitializeExplore();
    // The feature gating the key; 0 for "Temple" and any other key.
    int32_t GetFuncId() const;
    // A locked icon tells why; an open one opens its window.
    void OnClick();

    void RemapReferences(const engine::CloneContext& context) override;
};

void DecorateViewElement(ExploreIcon& icon);
// Lets window templates name the hub's and the training map's icon components (idempotent).
void RegisterExploreComponents();

class UIExploreCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::ScrollRect* scrollRect = nullptr;
    ExploreIcon* iconTrain = nullptr;
    ExploreIcon* iconDungeon = nullptr;
    ExploreIcon* iconTrial = nullptr;
    ExploreIcon* iconMission = nullptr;
    ExploreIcon* iconTemple = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIExplore : public UIIconMap<UIExploreCtrl, ExploreIcon, &ExploreIcon::explore> {
public:
    explicit UIExplore(std::shared_ptr<UIOpenUIParamBase> param);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
