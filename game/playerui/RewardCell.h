#pragma once
// The reward cell and grid: one reward with its icon, name, amount and quality frame, in the
// grids of the reward windows, result screens and lists. The preview cell (RewardPreviewCell)
// shares the looks through RewardCellBase.
//
// Showing: the name and the icon of the reward service; the amount in the short number form,
// "?" for an amount that is not disclosed (negative); with a count label the amount goes there,
// without one the name reads name, "*" and the amount; the quality frame takes state
// quality − 1 (clamped by the holder). A reward of type 0 is an empty slot: its cell hides.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/player/RewardInfo.h"
#include "game/player/RewardObject.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"

namespace game {

// The look of one reward in the parts of a cell (parts that are absent are skipped); the icon
// loads without waiting.
void ShowRewardLook(engine::Label* textName, engine::Label* textNum, engine::Image* icon,
                    CompositeStateHolder* qualityState, int32_t rewardType, int32_t rewardParam,
                    const std::string& amount);

template <class T>
class RewardCellBase : public GridViewCell<T> {
public:
    engine::Ref<engine::Label> textName;
    // May be absent.
    engine::Ref<engine::Label> textNum;
    engine::Ref<engine::Image> icon;
    T data;
    // The icon holder: what flies to the resource bar.
    engine::Ref<engine::GameObject> resObj;
    // May be absent.
    engine::Ref<CompositeStateHolder> qualityState;

    // The cell's own click, not the grid's.
    void Initialize() override { AddOwnClick(*this, this->button.Get()); }
    virtual void OnClick() = 0;

    void RemapReferences(const engine::CloneContext& context) override {
        GridViewCell<T>::RemapReferences(context);
        textName = context.Remap(textName);
        textNum = context.Remap(textNum);
        icon = context.Remap(icon);
        resObj = context.Remap(resObj);
        qualityState = context.Remap(qualityState);
    }

protected:
    void ShowLook(int32_t rewardType, int32_t rewardParam, const std::string& amount) {
        ShowRewardLook(textName.Get(), textNum.Get(), icon.Get(), qualityState.Get(), rewardType, rewardParam, amount);
    }
};

class RewardCell : public RewardCellBase<RewardInfo> {
public:
    void UpdateContent(const RewardInfo& reward) override;
    // Ignored while a tutorial runs. A currency or an item opens its information window, an
    // equipment piece the equipment information of that piece; other types nothing.
    void OnClick() override;
};

class RewardGridView : public CellGridView<RewardInfo, RewardCell> {
public:
    // The active cells in their order, each with its icon holder and reward.
    std::vector<RewardObject> GetRewardObjects() const;
};

}  // namespace game
