#pragma once
// The cost confirmation: a title, a text and the price as a list of cost cells, with confirm,
// cancel and close (close counts as cancel). Every button closes the dialog first and then
// runs its action; only the first press counts. The dialog does not test the price itself:
// the OK action tests it before it spends. A dialog asked for while one is open waits behind
// it (the common dialogs' queue).
//
// The text is fitted to its one-line width, at most 980 wide, and wraps within that. More than
// three costs run in one line that scrolls sideways; otherwise they stand in one row, as many
// cells as costs. The list is shown as given, not merged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/playerui/CostCell.h"
#include "game/player/CostInfo.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIDialog.h"

namespace game {

class UICostConfirmParam : public UIConfirmParam {
public:
    std::vector<CostInfo> costList;
};

class UICostConfirmCtrl : public UIConfirmCtrl {
public:
    CostGridView* costList = nullptr;

    UICostConfirmCtrl() { sceenPriority = ESceenPriority::PriorityLobbyForSystem; }
    void Bind(ViewBinder& b) override {
        UIConfirmCtrl::Bind(b);
        b(costList, "costList");
    }
};

class UICostConfirm : public UIDialog<UICostConfirm, UICostConfirmCtrl, UICostConfirmParam> {
public:
    using Action = std::function<void()>;
    using TextArgs = std::vector<std::string>;

    static constexpr float TEXT_WIDTH_LIMIT = 980;
    static constexpr int32_t MAX_COSTS_IN_ROW = 3;
    // The tutorial's circle around OK is this much taller than the button.
    static constexpr float CIRCLE_EXTRA_HEIGHT = 50;

    explicit UICostConfirm(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UICostConfirm", std::move(param)) {}

    // The cost confirmation of the common logic: `text` formatted with `args` ("{0}" the
    // first), an empty title selecting the default one.
    static void ShowCostConfirm(const std::string& text, const std::string& title, std::vector<CostInfo> costList,
                                Action okFunc, Action cancelFunc, const TextArgs& args = {});
    // The same with the text of `textId` formatted with `args`, the default title and no
    // cancel action.
    static void ShowCostConfirm(int32_t textId, std::vector<CostInfo> costList, Action okFunc, const TextArgs& args = {});

    // "OK": the OK button's screen point and size (the circle's taller); other parts none.
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;

private:
    static void Open(std::string title, std::string text, std::vector<CostInfo> costList, Action okFunc,
                     Action cancelFunc);
};

}  // namespace game
