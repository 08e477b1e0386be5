/*
 * Answers questions about rewards from one shared lookup and shows popups one after another from
 * two queues. The four display getters take their answer from the same description, and both sorts
 * rank by its quality. A popup enters through OpenRewardUI; ContinueOpenRewardUI alone takes it
 * out and raises rewardOpened, and a closing window lowers that flag before the next popup is
 * asked for. Asking for the next one is therefore harmless at any time: while a popup is open or
 * none waits, the request does nothing.
 */
#include "game/player/RewardLogic.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "game/config/ConstReward.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/RuleHelpers.h"
#include "game/core/Paths.h"
#include "game/core/TimeUtils.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/HeroStorePort.h"
#include "game/player/ItemDataManager.h"
#include "game/player/Player.h"
#include "game/player/RewardUiPort.h"

namespace game {

namespace {

// Amounts from the server and the tables are added without wrapping.
int32_t AddClamped(int32_t a, int32_t b) { return SaturatingInt32(int64_t{a} + int64_t{b}); }

// The default quality is what a failed lookup reports, so an unknown reward still has a rank to
// sort by.
struct RewardDisplay {
    std::string icon;
    std::string name;
    int32_t quality = 1;
    std::string description;
};

// How a reward is shown; a type outside 1 to 7, or a parameter without its table row, shows
// nothing and has quality 1.
RewardDisplay Describe(int32_t rewardType, int32_t rewardParam) {
    switch (rewardType) {
        case ConstReward::REWARD_PLAYER_EXP: return {Paths::PLAYER_EXP_ICON_PATH, "主角经验", 1, ""};
        case ConstReward::REWARD_HERO_EXP: return {Paths::HERO_EXP_ICON_PATH, "金兰经验", 1, ""};
        case ConstReward::REWARD_CURRENCY:
            if (const auto* row = PropCurrency::Get(rewardParam))
                return {Paths::CURRENCY_ICON_ROOT + row->icon, row->name, row->quality, row->desc};
            break;
        case ConstReward::REWARD_ITEM:
            if (const auto* row = PropItem::Get(rewardParam))
                return {Paths::ITEM_ICON_ROOT + row->image, row->name, row->quality, row->desc};
            break;
        case ConstReward::REWARD_EQUIP: return {Paths::EQUIP_ICON_PATH, RewardLogic::EQUIP_REWARD_NAME, 1, ""};
        case ConstReward::REWARD_EQUIP_ID:
            if (const auto* row = PropEquip::Get(rewardParam))
                return {Paths::EQUIP_ITEM_ICON_ROOT + row->image, row->name, row->quality, row->description};
            break;
        case ConstReward::REWARD_HERO:
            // A hero ranks two above its table row: table quality 3 becomes 5. The clamped
            // addition keeps an extreme table value from wrapping to a negative rank.
            if (const auto* row = PropHero::Get(rewardParam))
                return {Paths::HERO_ICON_ROOT + row->image, row->name, AddClamped(row->quality, 2), ""};
            break;
        default: break;
    }
    // Reached by a missing table row as well as by an unknown type, because the cases above break
    // when their lookup finds nothing.
    return {};
}

// Sorts `list` by a key made once per entry; equal keys may end in any order.
template <class T, class KeyOf>
void SortByKey(std::vector<T>& list, KeyOf keyOf) {
    using Key = decltype(keyOf(list.front()));
    // An empty list is fine here: the list.front() in the decltype above is never evaluated.
    if (list.size() < 2) return;
    std::vector<std::pair<Key, T>> keyed;
    keyed.reserve(list.size());
    // The key is made while the entry is still whole: std::move is only a cast, and the contents
    // leave the entry inside emplace_back, after keyOf has returned. Making keys up front also
    // spares a table lookup in every comparison.
    for (auto& entry : list) keyed.emplace_back(keyOf(entry), std::move(entry));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].second);
}

}  // namespace

int32_t RewardLogic::GetRewardHasNum(int32_t rewardType, int32_t rewardParam) const {
    switch (rewardType) {
        case ConstReward::REWARD_PLAYER_EXP: {
            const Player* me = Player::Me();
            return me ? me->exp : 0;
        }
        case ConstReward::REWARD_HERO_EXP: {
            auto* heroes = HeroStorePort::Instance();
            return heroes ? heroes->HeroExp() : 0;
        }
        case ConstReward::REWARD_CURRENCY: return CurrencyDataManager::Instance().GetCurrency(rewardParam);
        case ConstReward::REWARD_ITEM: return ItemDataManager::Instance().GetItemNum(rewardParam);
        case ConstReward::REWARD_HERO: {
            // The hero's own item (its id is the hero's) plus, when the hero is owned, its
            // constellation slots and the hero itself.
            int32_t owned = ItemDataManager::Instance().GetItemNum(rewardParam);
            // A constellation of 0 still counts the hero as owned, since the test asks whether
            // there is a value and not what it is. With 2 items and constellation 3 the result is
            // 2 + (3 + 1) = 6; without the hero it stays 2.
            if (auto* heroes = HeroStorePort::Instance())
                if (auto constellation = heroes->OwnedHeroConstellation(rewardParam))
                    owned = AddClamped(owned, AddClamped(*constellation, 1));
            return owned;
        }
        default: return 0;
    }
}

std::string RewardLogic::GetRewardIcon(int32_t rewardType, int32_t rewardParam) const {
    return Describe(rewardType, rewardParam).icon;
}

std::string RewardLogic::GetRewardName(int32_t rewardType, int32_t rewardParam) const {
    return Describe(rewardType, rewardParam).name;
}

int32_t RewardLogic::GetRewardQuality(int32_t rewardType, int32_t rewardParam) const {
    return Describe(rewardType, rewardParam).quality;
}

std::string RewardLogic::GetRewardDescription(int32_t rewardType, int32_t rewardParam) const {
    return Describe(rewardType, rewardParam).description;
}

std::vector<RewardPreviewInfo> RewardLogic::GetRewardPreviewList(int32_t rewardId) const {
    std::vector<RewardPreviewInfo> list;
    for (const PropReward* row : PropReward::GetById(rewardId)) list.push_back(RewardPreviewInfo::ValueOf(*row));
    return list;
}

// Works on a copy and leaves the input as it was. Ranges add end by end: 1 to 2 and 3 to 5 of the
// same item become 4 to 7. Each entry is searched for in the merged list, which suits short lists.
std::vector<RewardPreviewInfo> RewardLogic::MergeRewardPreviewList(const std::vector<RewardPreviewInfo>& list) const {
    std::vector<RewardPreviewInfo> merged;
    for (const auto& entry : list) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const RewardPreviewInfo& m) {
            return m.rewardType == entry.rewardType && m.rewardParam == entry.rewardParam;
        });
        if (same == merged.end()) {
            merged.push_back(entry);
            continue;
        }
        same->rewardMinNum = AddClamped(same->rewardMinNum, entry.rewardMinNum);
        same->rewardMaxNum = AddClamped(same->rewardMaxNum, entry.rewardMaxNum);
    }
    return merged;
}

std::vector<RewardPreviewInfo>& RewardLogic::SortRewardPreviewList(std::vector<RewardPreviewInfo>& list) const {
    SortByKey(list, [this](const RewardPreviewInfo& r) {
        // Negating quality turns the ascending sort into a descending one: 5 and 3 become -5 and
        // -3, so 5 comes first. Widening to 64 bits first keeps the negation from overflowing at
        // the lowest int32 value.
        return std::make_tuple(r.rewardType, -int64_t{GetRewardQuality(r.rewardType, r.rewardParam)}, r.rewardParam);
    });
    return list;
}

void RewardLogic::SortRewardList(std::vector<RewardInfo>& list) const {
    auto* heroes = HeroStorePort::Instance();
    SortByKey(list, [this, heroes](const RewardInfo& r) {
        // The form key is one value per entry, so the order stays a strict weak order even
        // when a piece is not held or a reward names none.
        int32_t formType = 0;
        // Only a piece reward that carries a uid is looked up. All others keep form 0, so this key
        // leaves their order to quality and param.
        if (r.rewardType == ConstReward::REWARD_EQUIP_ID && r.extraData != 0 && heroes)
            formType = heroes->EquipFormType(r.extraData).value_or(0);
        // Form stands before quality, so a held piece of form 2 and quality 3 precedes one of form
        // 1 and quality 5.
        return std::make_tuple(r.rewardType, -int64_t{formType},
                               -int64_t{GetRewardQuality(r.rewardType, r.rewardParam)}, r.rewardParam);
    });
}

// Looks at the type alone, so a known type passes even when its parameter has no table row;
// IsKnownReward checks the row too.
bool RewardLogic::IsKnownType(int32_t rewardType) {
    switch (rewardType) {
        case 0:
        case ConstReward::REWARD_PLAYER_EXP:
        case ConstReward::REWARD_HERO_EXP:
        case ConstReward::REWARD_CURRENCY:
        case ConstReward::REWARD_ITEM:
        case ConstReward::REWARD_EQUIP:
        case ConstReward::REWARD_EQUIP_ID:
        case ConstReward::REWARD_HERO: return true;
        default: return false;
    }
}

bool RewardLogic::IsKnownReward(const RewardInfo& reward) const {
    const int32_t param = reward.rewardParam;
    switch (reward.rewardType) {
        case 0:
        case ConstReward::REWARD_PLAYER_EXP:
        case ConstReward::REWARD_HERO_EXP:
        case ConstReward::REWARD_EQUIP: return true;
        case ConstReward::REWARD_CURRENCY: return PropCurrency::Get(param) != nullptr;
        case ConstReward::REWARD_ITEM: return PropItem::Get(param) != nullptr;
        case ConstReward::REWARD_EQUIP_ID: return PropEquip::Get(param) != nullptr;
        case ConstReward::REWARD_HERO: return PropHero::Get(param) != nullptr;
        default: return false;
    }
}

std::vector<RewardInfo> RewardLogic::RewardsFromData(
    const google::protobuf::RepeatedPtrField<Proto::RewardData>& rewards, std::string_view where) const {
    std::vector<RewardInfo> list;
    list.reserve(static_cast<size_t>(rewards.size()));
    for (const auto& data : rewards) {
        auto reward = RewardInfo::ValueOf(data.rewardtype(), data.rewardparam(), data.rewardnum(), data.extradata());
        // This check decides whether a reward is kept, the next one only whether a warning is
        // logged. A type 9 is left out; a type 4 with an item id missing from the table stays.
        // Type 0 passes both, so empty slots stay in the list.
        if (!IsKnownType(reward.rewardType)) {
            engine::LogWarning("{}: reward of unknown type {} (param {}) skipped", where, reward.rewardType,
                               reward.rewardParam);
            continue;
        }
        // A reward of a row the local tables lack (tables older than the server) was granted
        // all the same: it is shown with empty looks rather than hidden.
        if (!IsKnownReward(reward))
            engine::LogWarning("{}: reward (type {}, param {}) missing from the tables shown without looks", where,
                               reward.rewardType, reward.rewardParam);
        list.push_back(reward);
    }
    return list;
}

void RewardLogic::OpenRewardUI(RewardUIType type, RewardPopup popup) {
    // The flag works once: it swallows a single reward popup and is then down again. A level-up
    // popup passes by and leaves it set for the next reward.
    if (type == RewardUIType::UI_REWARD && suppressReward) {
        suppressReward = false;
        return;
    }
    rewardShowing = true;
    // Taken before the push, after which one queue is never empty. It tells only whether anything
    // was waiting, not whether a popup is on screen; ContinueOpenRewardUI checks that.
    const bool wasIdle = uiQueue.empty() && levelUpQueue.empty();
    auto& queue = type == RewardUIType::UI_LEVEL_UP ? levelUpQueue : uiQueue;
    queue.push_back(RewardUIInfo{type, std::move(popup)});
    auto* ui = RewardUiPort::Instance();
    // Only the first waiting popup starts the timer, and later ones follow when a window closes.
    // If a popup is still open when the timer fires, the call returns and the new popup waits for
    // that close.
    if (wasIdle && ui && ui->IsMainUIOpen()) ContinueAfterDelay();
}

void RewardLogic::ContinueAfterDelay() {
    // Nothing is decided here: the conditions are tested when the delay is over, since the main
    // screen may have closed or the queues been emptied meanwhile.
    TimeUtils::CallAfter(FIRST_OPEN_DELAY_MS, [] { RewardLogic::Instance().ContinueOpenRewardUI(); });
}

void RewardLogic::ContinueOpenRewardUI() {
    if (rewardOpened || (uiQueue.empty() && levelUpQueue.empty())) return;
    // Popups show only over the main screen; without it (or without the window layer) they
    // keep waiting for its load.
    auto* ui = RewardUiPort::Instance();
    if (!ui || !ui->IsMainUIOpen()) return;
    // Raised before the window opens, so a further request made during the opening cannot start a
    // second popup.
    rewardOpened = true;
    // The choice is made anew for each popup, so a reward that arrives late still overtakes
    // waiting level-ups. With a level-up queued first and two rewards after it, both rewards show
    // before the level-up.
    auto& queue = uiQueue.empty() ? levelUpQueue : uiQueue;
    // Moved into a local first, because pop_front destroys the queue's element while the window
    // call still needs the popup.
    RewardUIInfo next = std::move(queue.front());
    queue.pop_front();
    if (next.type == RewardUIType::UI_LEVEL_UP) {
        levelUp = true;
        ui->OpenLevelUpWindow(next.popup);
    } else {
        ui->OpenRewardWindow(next.popup);
    }
}

void RewardLogic::CloseRewardUI(IUIView& view, std::vector<RewardObject> rewardInfoList) {
    // Must come first: with the flag still up, ContinueOpenRewardUI would return at once and the
    // waiting popups would stay.
    rewardOpened = false;
    if (!uiQueue.empty() || !levelUpQueue.empty()) {
        // With more popups waiting, the passed icons are dropped without a flight, and this window
        // is closed before the next opens.
        if (auto* ui = RewardUiPort::Instance()) ui->CloseWindow(view);
        ContinueOpenRewardUI();
        return;
    }
    // The flight is started and not waited for, so the run counts as ended while icons may still
    // be in the air.
    PlayRewardsFlyAnimate(view, std::move(rewardInfoList)).Forget();
    rewardShowing = false;
}

void RewardLogic::ClearQueue() { uiQueue.clear(); }

engine::Task<void> RewardLogic::PlayRewardsFlyAnimate(IUIView& view, std::vector<RewardObject> rewardInfoList) {
    // Not a coroutine itself: it hands the window layer's task straight to the caller, or a
    // finished one when there is no layer.
    if (auto* ui = RewardUiPort::Instance()) return ui->PlayRewardsFlyAnimate(view, std::move(rewardInfoList));
    // No window layer: no popup window is open to fly from.
    levelUp = false;
    return engine::CompletedTask();
}

void RewardLogic::OnRewardUIClosedElsewhere() {
    // A window whose close was already handled by CloseRewardUI, with no other popup opened since,
    // changes nothing here.
    if (!rewardOpened) return;
    rewardOpened = false;
    // That was the last popup, so the run ends here. levelUp is cleared by hand because no flight
    // follows to do it.
    if (uiQueue.empty() && levelUpQueue.empty()) {
        rewardShowing = false;
        levelUp = false;
        return;
    }
    // Often inside a close-all: the next popup opens a moment later, over a main screen that
    // is still (or again) open.
    ContinueAfterDelay();
}

// Lowers rewardOpened as well, or the next login's first popup would find the way blocked. A
// delayed opening that is still pending is not cancelled; with both queues empty it simply
// returns.
void RewardLogic::ResetPopups() {
    uiQueue.clear();
    levelUpQueue.clear();
    rewardOpened = false;
    suppressReward = false;
    levelUp = false;
    rewardShowing = false;
}

}  // namespace game
