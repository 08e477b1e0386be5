/*
 * Draws a reward into the parts of a cell, answers its click and collects the rewards now on show.
 * ShowRewardLook works on bare parts and keeps no state, so the preview cell uses it too through
 * the shared base. UpdateContent stores the reward in the cell, and both OnClick and
 * GetRewardObjects read it from there later.
 */
#include "game/playerui/RewardCell.h"

#include <vector>

#include "game/config/ConstReward.h"
#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/player/RewardLogic.h"
#include "game/ui/GuidePort.h"
#include "game/ui/HeroWindowsPort.h"

namespace game {

void ShowRewardLook(engine::Label* textName, engine::Label* textNum, engine::Image* icon,
                    CompositeStateHolder* qualityState, int32_t rewardType, int32_t rewardParam,
                    const std::string& amount) {
    const RewardLogic& logic = RewardLogic::Instance();
    // Qualities start at 1 and states at 0.
    if (qualityState) qualityState->SetCurrentState(logic.GetRewardQuality(rewardType, rewardParam) - 1);
    const std::string name = logic.GetRewardName(rewardType, rewardParam);
    if (textNum) {
        textNum->SetText(amount);
        if (textName) textName->SetText(name);
    } else if (textName) {
        textName->SetText(name + "*" + amount);
    }
    // A reward without a picture (its row is missing from the tables) shows an empty icon, not
    // the picture a reused cell showed before; no address is asked for.
    std::string address = logic.GetRewardIcon(rewardType, rewardParam);
    if (!icon) return;
    if (address.empty())
        icon->SetSprite(nullptr);
    else
        ResourceUtils::LoadImage(std::move(address), std::vector<engine::Image*>{icon}).Forget();
}

void RewardCell::UpdateContent(const RewardInfo& reward) {
    // Returns before the data is replaced, so a hidden cell still holds the reward it showed
    // earlier.
    if (reward.rewardType == 0) {
        GetGameObject().SetActive(false);
        return;
    }
    // Needed on reuse: the cell may have been hidden as an empty slot before.
    GetGameObject().SetActive(true);
    data = reward;
    ShowLook(reward.rewardType, reward.rewardParam,
             reward.rewardNum < 0 ? std::string("?") : StringUtils::GetShowedNumber(reward.rewardNum));
}

void RewardCell::OnClick() {
    if (GuidePort::Get().InGuide()) return;
    switch (data.rewardType) {
        case ConstReward::REWARD_CURRENCY:
        case ConstReward::REWARD_ITEM: HeroWindowsPort::Get().ShowItemInfo(data.rewardType, data.rewardParam); break;
        // The piece is found by the reward's extra data, not by its parameter as in the cases
        // above.
        case ConstReward::REWARD_EQUIP_ID: HeroWindowsPort::Get().ShowEquipInfo(data.extraData); break;
        default: break;
    }
}

std::vector<RewardObject> RewardGridView::GetRewardObjects() const {
    std::vector<RewardObject> objects;
    for (auto* shown : VisibleCells()) {
        auto* rewardCell = dynamic_cast<RewardCell*>(shown);
        // Hidden cells are skipped because their data may be left over from an earlier reward,
        // which would otherwise be returned as if it were on show.
        if (!rewardCell || !rewardCell->GetGameObject().ActiveSelf()) continue;
        objects.push_back(RewardObject{rewardCell->resObj, rewardCell->data});
    }
    return objects;
}

}  // namespace game
