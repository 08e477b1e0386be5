#pragma once
// The training map: one icon per training mode behind its feature gate, opened by the
// explore hub's training icon. The map stays open under the mode window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/explore/FeatureGateView.h"
#include "game/explore/ExploreComponents.h"
#include "game/explore/UIIconMap.h"

namespace game {

// One mode icon; its fields are set by the window's layout.
class TrainIcon : public ModeIcon {
public:
    // `func`: "FormLesson", "ComboChallenge" or "TrainCombat".
    // "ComboChallenge" 1201, "TrainCombat" 1202; form lessons have no gate of their own (0).
    int32_t GetFuncId() const;
    void InitializeTrain();
    void OnClick();
};

inline void DecorateViewElement(TrainIcon& icon) { DecorateModeIcon(icon); }

class UITrainMapCtrl : public UICtrlBase, public ExploreTemplateParts {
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
