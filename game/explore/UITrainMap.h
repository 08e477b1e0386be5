#pragma once
// The training map: one icon per training mode behind its feature gate, opened by the
// explore hub's training icon. The map stays open under the mode window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButton.h"
#include "game/explore/UIIconMap.h"

namespace game {

// One mode icon; its fields are set by the window's layout.
class TrainIcon : public engine::Component {
public:
    engine::Ref<engine::GameObject> rootObj;
    engine::Ref<StateButton> button;
    // "FormLesson", "ComboChallenge" or "TrainCombat".
    std::string func;
    engine::Ref<RedDot> redDot;
    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::RectTransform> maskRect;
    // The map's scroll view, switched back on by a click.
    engine::Ref<engine::ScrollRect> mapScroll;

    // "ComboChallenge" 1201, "TrainCombat" 1202; form lessons have no gate of their own (0).
    int32_t GetFuncId() const;
    void InitializeTrain();
    void OnClick();

    void RemapReferences(const engine::CloneContext& context) override;
};

void DecorateViewElement(TrainIcon& icon);

class UITrainMapCtrl : public UICtrlBase {
public:
    engine::Button* buttonBack = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    TrainIcon* iconFormLesson = nullptr;
    TrainIcon* iconComboChallenge = nullptr;
    TrainIcon* iconTrainCombat = nullptr;

    void Bind(ViewBinder& b) override;
};

class UITrainMap : public UIIconMap<UITrainMapCtrl, TrainIcon, &TrainIcon::func> {
public:
    explicit UITrainMap(std::shared_ptr<UIOpenUIParamBase> param);

protected:
    void OnLoadSuccess() override;
    bool IsPartName(const std::string& name) const override;
};

}  // namespace game
