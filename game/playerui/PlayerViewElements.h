#pragma once
// The reward and cost widgets in views built from a declaration (ViewBinder's Build mode,
// found through argument-dependent lookup), and their registration for template files.
//
// In a built view each list widget gets a masked, scrolling grid whose inactive cell template
// has the cell's parts: an icon holder "resObj" with its "icon", the labels, the state holder
// (five quality frames for a reward cell; enough and short for a cost cell) and a button.

namespace game {

class RewardResult;
class RewardView;
class RewardPreview;
class CostGridView;

void DecorateViewElement(RewardResult& result);
void DecorateViewElement(RewardView& view);
void DecorateViewElement(RewardPreview& preview);
void DecorateViewElement(CostGridView& grid);

// Registers the widgets with the component registry (idempotent). Their template parameters:
// cells "textName", "textNum", "icon", "resObj", "qualityState" (cost cells "costState"),
// "button"; grids the list parameters and "cell"; the list widgets "rewardList" and their
// settings ("maxSize"; "maxCount", "defaultCount", "changeCount"); RewardText "icon" and
// "textNum".
void RegisterPlayerWidgetComponents();

}  // namespace game
