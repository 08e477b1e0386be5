/*
 * Builds and shows the cost confirmation. Both ShowCostConfirm forms finish the text first and
 * hand it to Open, which packs text, price and actions into one parameter for Show; once the view
 * has loaded, OnLoadSuccess fills it from that parameter. The tutorial's two rectangle calls read
 * the same view.
 */
#include "game/playerui/UICostConfirm.h"

#include <utility>

#include "engine/text/Format.h"
#include "game/core/TextUtils.h"
#include "game/playerui/CellGridView.h"

namespace game {

namespace {
constexpr std::string_view kOkPart = "OK";
}  // namespace

void UICostConfirm::ShowCostConfirm(const std::string& text, const std::string& title, std::vector<CostInfo> costList,
                                    Action okFunc, Action cancelFunc, const TextArgs& args) {
    // Formatted before queueing, so a dialog that waits keeps the values given at the call.
    Open(title, engine::CompositeFormat(text, args), std::move(costList), std::move(okFunc), std::move(cancelFunc));
}

void UICostConfirm::ShowCostConfirm(int32_t textId, std::vector<CostInfo> costList, Action okFunc, const TextArgs& args) {
    Open("", TextUtils::GetText(textId, args), std::move(costList), std::move(okFunc), nullptr);
}

void UICostConfirm::Open(std::string title, std::string text, std::vector<CostInfo> costList, Action okFunc,
                         Action cancelFunc) {
    auto param = std::make_shared<UICostConfirmParam>();
    param->title = std::move(title);
    param->text = std::move(text);
    param->okFunc = std::move(okFunc);
    param->cancelFunc = std::move(cancelFunc);
    param->costList = std::move(costList);
    Show(std::move(param));
}

void UICostConfirm::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    // The actions are looked up in the parameter when a button is pressed, not copied here.
    ShowConfirmView(
        *ctrl, Args(), TEXT_WIDTH_LIMIT, [this] { Answer(Args().okFunc); },
        [this] { Answer(Args().cancelFunc); });

    const auto count = static_cast<int32_t>(Args().costList.size());
    LayOutGrid(*ctrl->costList, count > MAX_COSTS_IN_ROW, count);
    ctrl->costList->UpdateContents(Args().costList);
}

UIRect UICostConfirm::GetMaskRect(const std::string& partName) {
    // Before the view has loaded there is no button to measure, so the rectangle is empty, as for
    // an unknown part.
    if (partName != kOkPart || !ctrl) return {};
    return RectOfPart(&ctrl->buttonOK->GetGameObject());
}

UIRect UICostConfirm::GetCircleRect(const std::string& partName) {
    if (partName != kOkPart || !ctrl) return {};
    return RectOfPart(&ctrl->buttonOK->GetGameObject(), 0, CIRCLE_EXTRA_HEIGHT);
}

}  // namespace game
