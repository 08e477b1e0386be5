#pragma once
// The reward service. Its model half answers, for any reward, how much of it the player owns
// and how it is shown (icon, name, quality, description), builds the preview list of a reward
// group, merges previews and sorts both kinds of list. Its queue half holds the popups that
// show rewards and level-ups, one at a time: every waiting reward popup before any level-up
// popup, and only while the main screen exists.
//
// The model keeps no state: it reads the player record, the currency, item, hero and
// equipment stores and the tables at the moment of the call. A reward whose table row is
// missing shows as an unknown type does (no icon, no name, quality 1): the server's rewards
// are checked on arrival (RewardsFromData), which drops those of a type it does not know and
// keeps, with such empty looks, those whose row the local tables lack.
//
// The queue lives for the whole process; logout empties it (the player data manager's clear),
// so no popup of one account shows after the next login. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "CmdReward.pb.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/player/RewardInfo.h"
#include "game/player/RewardObject.h"
#include "game/player/RewardPreviewInfo.h"
#include "game/player/RewardUIInfo.h"
#include "game/protocol/Proto.h"

namespace game {

class IUIView;

class RewardLogic : public BaseLogic<RewardLogic> {
public:
    // The display word of reward type 5 (equipment in general).
    static constexpr const char* EQUIP_REWARD_NAME = "装备";
    // The wait before the first popup of an idle queue opens (game time).
    static constexpr int64_t FIRST_OPEN_DELAY_MS = 200;

    // ---- the model ----------------------------------------------------------------------------
    // Owned amount: 1 the player's exp, 2 the hero-experience pool, 3 the currency, 4 the
    // item count, 7 the item count of the hero's id plus constellation + 1 when the hero is
    // owned; 0 otherwise.
    int32_t GetRewardHasNum(int32_t rewardType, int32_t rewardParam) const;
    std::string GetRewardIcon(int32_t rewardType, int32_t rewardParam) const;
    std::string GetRewardName(int32_t rewardType, int32_t rewardParam) const;
    // 1-based; a hero's is its table quality + 2.
    int32_t GetRewardQuality(int32_t rewardType, int32_t rewardParam) const;
    std::string GetRewardDescription(int32_t rewardType, int32_t rewardParam) const;

    // One preview per row of the reward group, in file order (empty for a group without rows).
    std::vector<RewardPreviewInfo> GetRewardPreviewList(int32_t rewardId) const;
    // Entries of equal type and param folded into the first of them, amounts added; first-seen
    // order.
    std::vector<RewardPreviewInfo> MergeRewardPreviewList(const std::vector<RewardPreviewInfo>& list) const;
    // Sorts in place: type ascending, quality descending, param ascending.
    std::vector<RewardPreviewInfo>& SortRewardPreviewList(std::vector<RewardPreviewInfo>& list) const;
    // Sorts in place: type ascending; two equipment-piece rewards (type 6) by the form type of
    // their held pieces, higher first (a piece that is not held counts as plain); quality
    // descending; param ascending. Amounts take no part.
    void SortRewardList(std::vector<RewardInfo>& list) const;

    // A reward a window can show: an empty slot (0), a type without a parameter (1, 2, 5), or
    // a type whose parameter is a row of its table (3 currency, 4 item, 6 equipment, 7 hero).
    bool IsKnownReward(const RewardInfo& reward) const;
    // One of the reward types 0 to 7.
    static bool IsKnownType(int32_t rewardType);
    // The server's rewards in message order. One of a type that is not known is logged with
    // `where` and left out; one whose table row is missing is logged and kept (it shows with
    // empty looks).
    std::vector<RewardInfo> RewardsFromData(const google::protobuf::RepeatedPtrField<Proto::RewardData>& rewards,
                                            std::string_view where) const;

    // ---- the popup queue ----------------------------------------------------------------------
    // Queues a popup: a reward popup while `suppressReward` is set is dropped instead (and
    // the flag cleared). When the queue was idle and the main screen is open, the first popup
    // opens after FIRST_OPEN_DELAY_MS; otherwise the popup waits for the open one to close or
    // for the main screen to load.
    void OpenRewardUI(RewardUIType type, RewardPopup popup);
    // Opens the next popup unless one is open or the main screen is not (the main screen calls
    // it once it has loaded).
    void ContinueOpenRewardUI();
    // The close buttons of the reward and level-up windows. When more popups wait, `view`
    // closes and the next one opens; otherwise the icons of `rewardInfoList` fly to the
    // resource bar (the flight closes `view`) and the run ends.
    void CloseRewardUI(IUIView& view, std::vector<RewardObject> rewardInfoList);
    // Drops the waiting reward popups (not the level-up popups, and no flag).
    void ClearQueue();
    // The fly-to-bar animation: the icons of `rewardInfoList` fly from `view` to the main
    // screen's coin and gold slots, the overlay's bag or the player's head, and `view` closes
    // on the way. Completes when the overlay has closed.
    engine::Task<void> PlayRewardsFlyAnimate(IUIView& view, std::vector<RewardObject> rewardInfoList);

    // A popup window that closed without its close button (a close-all, a failed load): the
    // queue moves on as if it had been closed, but without a flight.
    void OnRewardUIClosedElsewhere();
    // Logout: no popup and no flag of this account survives into the next login.
    void ResetPopups();

    // A popup taken from the queues is open.
    bool rewardOpened = false;
    // Swallow the next reward popup.
    bool suppressReward = false;
    std::deque<RewardUIInfo> uiQueue;
    std::deque<RewardUIInfo> levelUpQueue;
    // A level-up popup was opened; the flight animation clears it.
    bool levelUp = false;
    // A run of popups is pending or on screen.
    bool rewardShowing = false;

private:
    // ContinueOpenRewardUI after FIRST_OPEN_DELAY_MS of game time.
    void ContinueAfterDelay();
};

}  // namespace game
