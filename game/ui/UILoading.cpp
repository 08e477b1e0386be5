/*
 * Fills the loading window when its template has loaded, then turns each progress value from the
 * load manager into a bar width and a percentage.
 */
#include "game/ui/UILoading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/config/PropTips.h"
#include "game/core/LoadManager.h"
#include "game/core/RandomUtils.h"
#include "game/core/ResourceUtils.h"
#include "game/session/CommonLogic.h"
#include "game/ui/TextFit.h"

namespace game {

void UILoading::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UILoadingCtrl& view = *ctrl;
    // A uniformly chosen row (the tips table has no key column).
    const auto& tips = PropTips::GetData();
    // An empty table fails the range check below whatever number is drawn, and the label is then
    // cleared.
    const int32_t row = RandomUtils::NextInt(static_cast<int32_t>(tips.size()));
    if (row >= 0 && static_cast<size_t>(row) < tips.size() && tips[static_cast<size_t>(row)])
        FitLabelToText(*view.textTips, tips[static_cast<size_t>(row)]->text, TIP_WIDTH_LIMIT);
    else
        view.textTips->SetText("");

    CommonLogic& common = CommonLogic::Instance();
    const std::string backgroundPath = common.LoadingImagePath();
    if (!backgroundPath.empty()) ResourceUtils::LoadImage(backgroundPath, std::vector<engine::Image*>{view.background}).Forget();
    common.PreloadLoadingImage();

    view.Subscribe(LoadManager::Instance().OnProgress, [this](float progress) { UpdateProgress(progress); });
    UpdateProgress(0);
}

void UILoading::UpdateProgress(float percent) {
    if (!ctrl) return;
    // NaN is replaced before the clamp, which would pass it through; it shows as 0%.
    const float value = std::clamp(std::isnan(percent) ? 0.0f : percent, 0.0f, 1.0f);
    // The default rounding mode rounds halves to the even neighbour.
    const auto shown = static_cast<int>(std::nearbyint(value * 100));
    ctrl->percentage->SetText(std::to_string(shown) + "%");
    // The minimum width is added, not substituted: 0.5 gives 0.5 * 918 + 27 = 486, and full
    // progress gives 945.
    ctrl->loadingBar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, value * BAR_WIDTH + BAR_MIN_WIDTH);
}

}  // namespace game
