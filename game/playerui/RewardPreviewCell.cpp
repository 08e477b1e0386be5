#include "game/playerui/RewardPreviewCell.h"

#include <string>

#include "game/core/StringUtils.h"
#include "game/ui/UIFeatureHooks.h"

namespace game {

void RewardPreviewCell::UpdateContent(const RewardPreviewInfo& preview) {
    data = preview;
    std::string amount = StringUtils::GetShowedNumber(preview.rewardMinNum);
    if (preview.rewardMaxNum != preview.rewardMinNum) amount += "-" + StringUtils::GetShowedNumber(preview.rewardMaxNum);
    ShowLook(preview.rewardType, preview.rewardParam, amount);
}

void RewardPreviewCell::OnClick() {
    UIFeatureHooks::Run(UIFeatureHooks::Instance().hero.showInfoRewardPreview, data.rewardType, data.rewardParam);
}

}  // namespace game
