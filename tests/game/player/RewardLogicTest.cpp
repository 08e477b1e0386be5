// The reward model: owned amounts, icons, names, qualities and descriptions per reward type
// (unknown ids included), preview lists, merging and the two sort orders; push 1100; and the
// popup queue's order, delay and flags.

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConstReward.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace game;
using playertest::Currencies;
using playertest::ItemData;
using playertest::ItemList;
using playertest::RewardData;
using testing::ElementsAre;

namespace {

// Compact text of rewards and previews, for comparing lists.
std::string Text(const RewardInfo& r) {
    std::string s = std::to_string(r.rewardType) + ":" + std::to_string(r.rewardParam) + "x" + std::to_string(r.rewardNum);
    if (r.extraData) s += "#" + std::to_string(r.extraData);
    return s;
}
std::string Text(const RewardPreviewInfo& r) {
    return std::to_string(r.rewardType) + ":" + std::to_string(r.rewardParam) + " " + std::to_string(r.rewardMinNum) +
           "-" + std::to_string(r.rewardMaxNum);
}
template <class T>
std::vector<std::string> Texts(const std::vector<T>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(Text(r));
    return out;
}

class RewardModelTest : public playertest::PlayerStateTest {
protected:
    RewardLogic& rewards() { return RewardLogic::Instance(); }
};

TEST_F(RewardModelTest, OwnedAmountsFollowTheStoresAtTheMomentOfTheCall) {
    ASSERT_TRUE(LoadPlayer(0, playertest::PlayerReply(7, "旅人", 4, 40)));
    ASSERT_TRUE(LoadCurrencies(0, Currencies<Proto::CmdLoadCurrencyDataRspMsg>({100, 2, 3, 4000})));
    ASSERT_TRUE(LoadItems(0, ItemList({ItemData(1, 10, 3), ItemData(2, 10, 4), ItemData(3, 1002, 2),
                                       ItemData(4, 1001, 2)})));
    heroStore->heroExp = 900;
    heroStore->constellationByHeroId = {{1001, 3}};

    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {ConstReward::REWARD_PLAYER_EXP, 0, 40},
        {ConstReward::REWARD_HERO_EXP, 0, 900},
        {ConstReward::REWARD_CURRENCY, 1, 100},
        {ConstReward::REWARD_CURRENCY, 4, 4000},
        {ConstReward::REWARD_CURRENCY, 8, 0},
        {ConstReward::REWARD_ITEM, 10, 7},
        {ConstReward::REWARD_ITEM, 11, 0},
        {ConstReward::REWARD_EQUIP, 0, 0},
        {ConstReward::REWARD_EQUIP_ID, 5101, 0},
        {ConstReward::REWARD_HERO, 1002, 2},      // not owned: its items only
        {ConstReward::REWARD_HERO, 1001, 2 + 4},  // owned with constellation 3
        {ConstReward::REWARD_HERO, 1003, 0},
        {0, 0, 0},
        {8, 10, 0},
        {-1, 10, 0},
    };
    for (auto [type, param, owned] : cases)
        EXPECT_EQ(rewards().GetRewardHasNum(type, param), owned) << type << ":" << param;

    // A push changes what the next call answers.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateItem, playertest::ItemPush({}, {ItemData(1, 10, 10)}, {})));
    EXPECT_EQ(rewards().GetRewardHasNum(ConstReward::REWARD_ITEM, 10), 14);

    // Without the hero store (not built yet, or gone) heroes count as not owned.
    HeroStorePort::Register(nullptr);
    EXPECT_EQ(rewards().GetRewardHasNum(ConstReward::REWARD_HERO, 1001), 2);
    EXPECT_EQ(rewards().GetRewardHasNum(ConstReward::REWARD_HERO_EXP, 0), 0);
    PlayerDataManager::Instance().ClearData();
    EXPECT_EQ(rewards().GetRewardHasNum(ConstReward::REWARD_PLAYER_EXP, 0), 0);
}

TEST_F(RewardModelTest, IconNameQualityAndDescriptionPerTypeAndForIdsNoTableHolds) {
    struct Case {
        int32_t type, param;
        std::string icon, name;
        int32_t quality;
        std::string description;
    };
    const Case cases[] = {
        {1, 0, "Assets/Art/Icon/Resource/playerexp.png", "主角经验", 1, ""},
        {2, 0, "Assets/Art/Icon/Resource/heroexp.png", "金兰经验", 1, ""},
        {3, 1, "Assets/Art/Icon/Resource/Coin.png", "子玉", 5, "珍贵的货币。"},
        {3, 4, "Assets/Art/Icon/Resource/Gold.png", "金币", 2, "通用货币。"},
        {4, 10, "Assets/Art/Icon/Item/Scroll.png", "召唤卷轴", 4, "用于普通召唤。"},
        {5, 0, "Assets/Art/Icon/Item/equip.png", "装备", 1, ""},
        {6, 5102, "Assets/Art/Icon/Equipitemicon/Equip5102.png", "苍羽披风", 4, "苍鹰羽毛织就的披风，能挡下大半风刃。"},
        {7, 1002, "Assets/Art/Icon/Hero/Hero1002.png", "沧澜", 2 + 2, ""},
        // Ids no table holds, and types outside 1 to 7.
        {3, 99, "", "", 1, ""},
        {4, 99999, "", "", 1, ""},
        {6, 1, "", "", 1, ""},
        {7, 1, "", "", 1, ""},
        {0, 0, "", "", 1, ""},
        {9, 10, "", "", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ":" + std::to_string(c.param));
        EXPECT_EQ(rewards().GetRewardIcon(c.type, c.param), c.icon);
        EXPECT_EQ(rewards().GetRewardName(c.type, c.param), c.name);
        EXPECT_EQ(rewards().GetRewardQuality(c.type, c.param), c.quality);
        EXPECT_EQ(rewards().GetRewardDescription(c.type, c.param), c.description);
        const bool shown = !c.name.empty() || c.type == 0;
        EXPECT_EQ(rewards().IsKnownReward(RewardInfo::ValueOf(c.type, c.param, 1)), shown);
    }
}

TEST_F(RewardModelTest, PreviewsOfAGroupMergeByTypeAndParamInFirstSeenOrder) {
    EXPECT_THAT(Texts(rewards().GetRewardPreviewList(301)), ElementsAre("3:4 2000-3000", "1:0 30-30"));
    EXPECT_TRUE(rewards().GetRewardPreviewList(999999).empty());

    const std::vector<RewardPreviewInfo> input{
        RewardPreviewInfo::ValueOf(4, 5, 1, 2), RewardPreviewInfo::ValueOf(3, 1, 10),
        RewardPreviewInfo::ValueOf(4, 5, 3), RewardPreviewInfo::ValueOf(4, 6, INT_MAX),
        RewardPreviewInfo::ValueOf(4, 6, 1, 1)};
    EXPECT_THAT(Texts(rewards().MergeRewardPreviewList(input)),
                ElementsAre("4:5 4-5", "3:1 10-10", "4:6 " + std::to_string(INT_MAX) + "-" + std::to_string(INT_MAX)));
    EXPECT_EQ(Text(input[0]), "4:5 1-2");  // the input is left as it was
    EXPECT_TRUE(rewards().MergeRewardPreviewList({}).empty());
}

TEST_F(RewardModelTest, SortsGoByTypeThenFormThenQualityThenParamAndNeverByAmount) {
    // Qualities in the sample tables: coin 5, gold 2; items 10 and 16: 4, item 15: 3.
    std::vector<RewardInfo> list{RewardInfo::ValueOf(4, 16, 1), RewardInfo::ValueOf(3, 4, 9),
                                 RewardInfo::ValueOf(4, 15, 99), RewardInfo::ValueOf(7, 1003, 1),
                                 RewardInfo::ValueOf(4, 10, 1), RewardInfo::ValueOf(1, 0, 5),
                                 RewardInfo::ValueOf(3, 1, 1)};
    rewards().SortRewardList(list);
    EXPECT_THAT(Texts(list), ElementsAre("1:0x5", "3:1x1", "3:4x9", "4:10x1", "4:16x1", "4:15x99", "7:1003x1"));

    // Equipment pieces: a hero-bound piece (form 2) before an element-bound (1) before plain,
    // whatever their qualities; a piece not held, or no piece, sorts as plain.
    heroStore->formTypeByEquipUid = {{11, 0}, {12, 2}, {13, 1}};
    std::vector<RewardInfo> pieces{RewardInfo::ValueOf(6, 5103, 1, 11), RewardInfo::ValueOf(6, 5101, 1, 12),
                                   RewardInfo::ValueOf(6, 5102, 1, 99), RewardInfo::ValueOf(6, 5104, 1, 13),
                                   RewardInfo::ValueOf(6, 5105, 1, 0)};
    rewards().SortRewardList(pieces);
    EXPECT_THAT(Texts(pieces), ElementsAre("6:5101x1#12", "6:5104x1#13", "6:5103x1#11", "6:5102x1#99", "6:5105x1"));

    std::vector<RewardPreviewInfo> previews{RewardPreviewInfo::ValueOf(4, 15, 1), RewardPreviewInfo::ValueOf(3, 4, 1),
                                            RewardPreviewInfo::ValueOf(4, 16, 1), RewardPreviewInfo::ValueOf(4, 10, 7),
                                            RewardPreviewInfo::ValueOf(3, 1, 1)};
    EXPECT_EQ(&rewards().SortRewardPreviewList(previews), &previews);
    EXPECT_THAT(Texts(previews), ElementsAre("3:1 1-1", "3:4 1-1", "4:10 7-7", "4:16 1-1", "4:15 1-1"));
}

// A granted reward whose row the local tables lack is still shown (with empty looks); only a
// type the client does not know is left out.
TEST_F(RewardModelTest, ARewardPushQueuesOnePopupOfItsRewardsInMessageOrder) {
    Proto::CmdPushRewardRspMsg push;
    *push.add_rewards() = RewardData(3, 1, 100);
    *push.add_rewards() = RewardData(4, 10, -1);          // amount not disclosed
    *push.add_rewards() = RewardData(9, 1, 5);           // unknown type
    *push.add_rewards() = RewardData(4, 99999, 1);       // unknown item
    *push.add_rewards() = RewardData(6, 5101, 1, 7777);  // with its piece's uid
    push.set_type(3);
    rewardUi->mainOpen = false;
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushReward, push));
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushReward, Proto::CmdPushRewardRspMsg()));  // an empty list still queues

    auto& queue = rewards().uiQueue;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].type, RewardUIType::UI_REWARD);
    EXPECT_THAT(Texts(queue[0].popup.rewards), ElementsAre("3:1x100", "4:10x-1", "4:99999x1", "6:5101x1#7777"));
    EXPECT_EQ(queue[0].popup.tip, "");
    EXPECT_TRUE(queue[1].popup.rewards.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "push 1100: reward of unknown type 9"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "push 1100: reward (type 4, param 99999) missing from the tables"), 1);
    EXPECT_TRUE(rewards().rewardShowing);
}

// The popup queue, driven directly: the windows are the recording port.
class RewardQueueTest : public testing::Test {
protected:
    RewardLogic& logic() { return RewardLogic::Instance(); }
    static RewardPopup Reward(int32_t coin) {
        RewardPopup p;
        p.rewards.push_back(RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 1, coin));
        return p;
    }
    static RewardPopup LevelUp(int32_t to) {
        RewardPopup p;
        p.fromLevel = to - 1;
        p.toLevel = to;
        return p;
    }
    // What was opened, as "reward <coin>" / "level <to>".
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        for (const auto& o : ui->opened) {
            if (o.type == RewardUIType::UI_REWARD && !o.popup.rewards.empty())
                out.push_back("reward " + std::to_string(o.popup.rewards.front().rewardNum));
            else if (o.type == RewardUIType::UI_LEVEL_UP)
                out.push_back("level " + std::to_string(o.popup.toLevel));
        }
        return out;
    }
    // The close button of the open popup: "close" when the queue closed the window for the
    // next popup, "fly" when the run ended with the flight (which closes it too).
    void Close() {
        auto view = std::make_shared<playertest::CountingView>();
        const size_t flightsBefore = ui->flights.size();
        logic().CloseRewardUI(*view, {});
        EXPECT_EQ(view->closes, 1);
        events.push_back(ui->flights.size() > flightsBefore ? "fly" : "close");
    }

    testsupport::HeadlessHost host;
    std::shared_ptr<playertest::RecordingRewardUi> ui = playertest::RecordingRewardUi::Install();
    std::vector<std::string> events;
};

TEST_F(RewardQueueTest, PopupsOpenOneAtATimeAfterTheFirstDelayAndOnlyTheLastCloseFlies) {
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(2));
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(3));
    host.Step(190);
    EXPECT_TRUE(ui->opened.empty());  // 200 ms of game time first
    host.Step(10);
    host.Step(1);
    EXPECT_THAT(Opened(), ElementsAre("reward 1"));
    EXPECT_TRUE(logic().rewardOpened);

    Close();
    EXPECT_THAT(Opened(), ElementsAre("reward 1", "reward 2"));
    Close();
    EXPECT_TRUE(logic().rewardShowing);
    EXPECT_THAT(events, ElementsAre("close", "close"));
    Close();
    EXPECT_THAT(Opened(), ElementsAre("reward 1", "reward 2", "reward 3"));
    EXPECT_THAT(events, ElementsAre("close", "close", "fly"));
    EXPECT_FALSE(logic().rewardShowing);
    EXPECT_FALSE(logic().rewardOpened);
    host.RunFrames(20);
    EXPECT_EQ(ui->opened.size(), 3u);
}

TEST_F(RewardQueueTest, LevelUpsWaitForEveryRewardPopupEvenOneQueuedLater) {
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    logic().ContinueOpenRewardUI();
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(2));
    logic().OpenRewardUI(RewardUIType::UI_LEVEL_UP, LevelUp(5));
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(3));
    EXPECT_FALSE(logic().levelUp);
    Close();
    Close();
    Close();
    EXPECT_THAT(Opened(), ElementsAre("reward 1", "reward 2", "reward 3", "level 5"));
    EXPECT_TRUE(logic().levelUp);
    host.RunFrames(20);  // the first-open delay of the first popup finds one open
    EXPECT_EQ(ui->opened.size(), 4u);
}

TEST_F(RewardQueueTest, SuppressionSwallowsTheNextRewardPopupOnly) {
    logic().suppressReward = true;
    logic().OpenRewardUI(RewardUIType::UI_LEVEL_UP, LevelUp(2));  // not swallowed, flag kept
    EXPECT_TRUE(logic().suppressReward);
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));     // swallowed
    EXPECT_FALSE(logic().suppressReward);
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(2));
    EXPECT_EQ(logic().uiQueue.size(), 1u);
    EXPECT_EQ(logic().levelUpQueue.size(), 1u);
}

TEST_F(RewardQueueTest, WithoutTheMainScreenPopupsWaitForItsLoadAndJumpingHomeDropsRewardPopups) {
    ui->mainOpen = false;
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    logic().OpenRewardUI(RewardUIType::UI_LEVEL_UP, LevelUp(4));
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(2));
    host.RunFrames(30);
    EXPECT_TRUE(ui->opened.empty());

    logic().ClearQueue();  // the jump to the main screen
    EXPECT_TRUE(logic().uiQueue.empty());
    EXPECT_EQ(logic().levelUpQueue.size(), 1u);
    EXPECT_TRUE(logic().rewardShowing);

    ui->mainOpen = true;
    logic().ContinueOpenRewardUI();  // the main screen has loaded: at once, no delay
    EXPECT_THAT(Opened(), ElementsAre("level 4"));
    logic().ContinueOpenRewardUI();  // one at a time
    EXPECT_EQ(ui->opened.size(), 1u);
}

TEST_F(RewardQueueTest, APopupClosedWithoutItsButtonPassesTheTurnOnOrEndsTheRun) {
    logic().OpenRewardUI(RewardUIType::UI_LEVEL_UP, LevelUp(3));
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    logic().ContinueOpenRewardUI();
    ASSERT_THAT(Opened(), ElementsAre("reward 1"));

    // A close-all took the reward window: the level-up opens a moment later, once.
    logic().OnRewardUIClosedElsewhere();
    EXPECT_FALSE(logic().rewardOpened);
    logic().OnRewardUIClosedElsewhere();  // a second report changes nothing
    host.RunFrames(15);
    EXPECT_THAT(Opened(), ElementsAre("reward 1", "level 3"));
    EXPECT_TRUE(logic().levelUp);

    // Taken away too, with nothing queued: the run is over and a new one can start.
    logic().OnRewardUIClosedElsewhere();
    EXPECT_FALSE(logic().rewardShowing);
    EXPECT_FALSE(logic().levelUp);
    EXPECT_TRUE(ui->flights.empty());
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(2));
    host.RunFrames(15);
    EXPECT_THAT(Opened(), ElementsAre("reward 1", "level 3", "reward 2"));
}

TEST_F(RewardQueueTest, TheFirstOpenWaitsForAMainScreenThatClosedDuringItsDelay) {
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    host.Step(100);
    ui->mainOpen = false;  // a battle starts
    host.RunFrames(15);
    EXPECT_TRUE(ui->opened.empty());
    EXPECT_FALSE(logic().rewardOpened);
    ui->mainOpen = true;
    logic().ContinueOpenRewardUI();  // the main screen is back
    EXPECT_THAT(Opened(), ElementsAre("reward 1"));
}

TEST_F(RewardQueueTest, LogoutLeavesNoPopupOrFlagOfTheAccountForTheNextLogin) {
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    logic().OpenRewardUI(RewardUIType::UI_LEVEL_UP, LevelUp(6));
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(2));
    logic().ContinueOpenRewardUI();
    logic().suppressReward = true;  // a purchase whose reward never came

    PlayerDataManager::Instance().ClearData();  // logout
    EXPECT_TRUE(logic().uiQueue.empty());
    EXPECT_TRUE(logic().levelUpQueue.empty());
    EXPECT_FALSE(logic().rewardOpened);
    EXPECT_FALSE(logic().rewardShowing);
    EXPECT_FALSE(logic().suppressReward);
    EXPECT_FALSE(logic().levelUp);
    host.RunFrames(15);  // the first-open delay of the old run finds nothing
    EXPECT_THAT(Opened(), ElementsAre("reward 1"));

    // The next account's first reward shows, and first.
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(9));
    host.RunFrames(15);
    EXPECT_THAT(Opened(), ElementsAre("reward 1", "reward 9"));
}

TEST_F(RewardQueueTest, WithoutTheWindowLayerPopupsKeepWaiting) {
    RewardUiPort::Register(nullptr);
    logic().OpenRewardUI(RewardUIType::UI_REWARD, Reward(1));
    logic().ContinueOpenRewardUI();
    EXPECT_FALSE(logic().rewardOpened);
    EXPECT_EQ(logic().uiQueue.size(), 1u);
}

}  // namespace
