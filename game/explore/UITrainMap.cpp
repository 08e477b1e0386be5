/*
 * Drives the training map's three mode icons, each steered by its func string, which decides the
 * red dot path, the feature gate and the window to open. Bind fills the icon fields, and
 * OnLoadSuccess then passes them to SetUpIcons together with InitializeTrain as their setup step.
 * A press goes through the gate before any window opens.
 */
#include "game/explore/UITrainMap.h"

#include "game/config/ConstFunctionality.h"
#include "game/explore/FeatureGateView.h"
#include "game/explore/TrainLogic.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {


bool IsMode(const std::string& func) { return func == "FormLesson" || func == "ComboChallenge" || func == "TrainCombat"; }

}  // namespace

// Form lessons and unknown names both give 0, which InitializeTrain takes as having no gate to
// show.
int32_t TrainIcon::GetFuncId() const {
    if (func == "ComboChallenge") return ConstFunctionality::FUNC_TRAIN_COMBO_CHALLENGE;
    if (func == "TrainCombat") return ConstFunctionality::FUNC_TRAIN_COMBAT;
    return 0;
}

void TrainIcon::InitializeTrain() {
    // Bound before the early return below, because form lessons have a red dot but no gate id.
    if (redDot && IsMode(func)) redDot->Bind(RedDotRoot::Instance().Path("Explore/Train/" + func));
    const int32_t funcId = GetFuncId();
    if (funcId == 0) return;
    ShowGate(funcId);
}

void TrainIcon::OnClick() {
    // A refused gate ends the press here, before any window opens or the scroll is touched.
    if (!PassFeatureGate(GetFuncId())) return;
    auto& windows = UIManager::Instance();
    if (func == "FormLesson") {
        windows.OpenUI("UIFormLesson");
    } else if (func == "ComboChallenge") {
        TrainLogic::Instance().TakeMaxCombo();
        windows.OpenUI("UIComboChallenge");
    } else if (func == "TrainCombat") {
        windows.OpenUI("UITrainCombat");
    }
    ReenableScroll(mapScroll.Get());
}

void UITrainMapCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(scrollRect, "scrollRect");
    // A template built from this declaration carries the mode names itself; a layout file
    // sets them.
    const std::pair<TrainIcon**, const char*> icons[] = {
        {&iconFormLesson, "FormLesson"}, {&iconComboChallenge, "ComboChallenge"}, {&iconTrainCombat, "TrainCombat"}};
    for (auto [field, func] : icons) {
        // The part name is the prefix plus the mode, as in "iconFormLesson".
        b(*field, std::string("icon") + func);
        // The name can only be written after the bind above has filled the field.
        if (b.GetMode() == ViewBinder::Mode::Build && *field) (*field)->func = func;
    }
}

UITrainMap::UITrainMap(std::shared_ptr<UIOpenUIParamBase> param) : UIIconMap("UITrainMap", std::move(param)) {}

void UITrainMap::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    SetUpIcons<TrainIcon>(ctrl.Get(), ctrl->scrollRect, &TrainIcon::button, &TrainIcon::mapScroll, &TrainIcon::InitializeTrain);
}

bool UITrainMap::IsPartName(const std::string& name) const { return IsMode(name); }

}  // namespace game
