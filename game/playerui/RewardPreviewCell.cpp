/*
 * Keeps the preview it is given for a later click, and turns its smallest and largest amounts into
 * the one text that the shared look shows.
 */
#include "game/playerui/RewardPreviewCell.h"

#include <string>

#include "game/config/PropReward.h"
#include "game/ui/HeroWindowsPort.h"

namespace game {

void RewardPreviewCell::UpdateContent(const RewardPreviewInfo& preview) {
    data = preview;
    ShowLook(preview.rewardType, preview.rewardParam, PropReward::AmountText(preview.rewardMinNum, preview.rewardMaxNum));
}

void RewardPreviewCell::OnClick() {
    HeroWindowsPort::Get().ShowInfoRewardPreview(data.rewardType, data.rewardParam);
}

}  // namespace game
