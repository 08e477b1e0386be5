/*
 * Gathers a title, a text, a cost list and two answers into one parameter object, then shows a
 * dialog that reads them back. Both ShowCostConfirm forms end in Open, which calls Show; the
 * controls are filled and wired in OnLoadSuccess. The rect getters at the end locate the OK button
 * for callers that ask for it by part name.
 */
#include "game/player/UICostConfirm.h"

#include <utility>

#include "engine/text/Format.h"
#include "game/core/TextUtils.h"
#include "game/player/CellGridView.h"

namespace game {

namespace {
// Text 1 of the text table is the dialogs' default title.
constexpr int32_t DEFAULT_TITLE_TEXT = 1;
constexpr std::string_view kOkPart = "OK";
}  // namespace

void UICostConfirm::ShowCostConfirm(const std::string& text, const std::string& title, std::vector<CostInfo> costList,
                                    Action okFunc, Action cancelFunc, const TextArgs& args) {
    Open(title, engine::CompositeFormat(text, args), std::move(costList), std::move(okFunc), std::move(cancelFunc));
}

void UICostConfirm::ShowCostConfirm(int32_t textId, std::vector<CostInfo> costList, Action okFunc, const TextArgs& args) {
    // The empty title makes OnLoadSuccess fall back to the default title text.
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
    // The close and cancel buttons share one answer, so closing counts as cancelling.
    auto cancel = [this] { Answer(Args().cancelFunc); };
    ctrl->buttonClose->onClick.Add(cancel);
    ctrl->buttonCancel->onClick.Add(cancel);
    ctrl->buttonOK->onClick.Add([this] { Answer(Args().okFunc); });
    FitText(*ctrl->textContent, Args().text, TEXT_WIDTH_LIMIT);
    ctrl->textTitle->SetText(Args().title.empty() ? TextUtils::GetText(DEFAULT_TITLE_TEXT) : Args().title);

    const auto count = static_cast<int32_t>(Args().costList.size());
    // Up to MAX_COSTS_IN_ROW costs share one row, as the count is also the cells per row. The
    // layout empties the pool, so filling comes after it.
    LayOutGrid(*ctrl->costList, count > MAX_COSTS_IN_ROW, count);
    ctrl->costList->UpdateContents(Args().costList);
}

UIRect UICostConfirm::GetMaskRect(const std::string& partName) {
    // Without the controls there is no button to measure, so the rect is empty, as for an unknown
    // part.
    if (partName != kOkPart || !ctrl) return {};
    return RectOfPart(&ctrl->buttonOK->GetGameObject());
}

UIRect UICostConfirm::GetCircleRect(const std::string& partName) {
    if (partName != kOkPart || !ctrl) return {};
    return RectOfPart(&ctrl->buttonOK->GetGameObject(), 0, CIRCLE_EXTRA_HEIGHT);
}

}  // namespace game
