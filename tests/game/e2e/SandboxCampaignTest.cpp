// The campaign against the sandbox's rules, pressed where it is drawn: the new player's stages
// from the third to the fourth and into chapter 2, each paying its own rewards and player
// experience from the tables, the main quests claimed once as their line goes on, the first
// commission offered as its stage is passed and shown in the quest list at once; and a claim
// pressed twice on the veteran account, the second refused with its text while the counts stay.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGuide.pb.h"
#include "game/campaign/EnergyBar.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UIMap.h"
#include "game/core/StringUtils.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIMainQuest.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/UIMission.h"
#include "game/explore/UIQuestList.h"
#include "game/hero/HeroDataManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/player/Player.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/UIAddEnergy.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

namespace CmdCode = game::CmdCode;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

class NewAccountCampaignTest : public e2e::SandboxNewAccountTest {
protected:
    // What the player holds and sees on the main screen.
    struct Counts {
        int32_t gold, coin, heroExp, scrolls;
        std::string goldShown, coinShown;
    };
    Counts Now() {
        const auto& currency = game::CurrencyDataManager::Instance();
        const auto* main = ViewOf<game::UIMain>();
        return Counts{currency.gold, currency.coin, game::HeroDataManager::Instance().HeroExp(),
                      static_cast<int32_t>(game::ItemDataManager::Instance().GetItemNum(10)),
                      main ? BarAmount(main->GetGameObject(), 4) : std::string(),
                      main ? BarAmount(main->GetGameObject(), 1) : std::string()};
    }
    void ExpectCounts(int32_t gold, int32_t coin, int32_t heroExp, int32_t scrolls) {
        const Counts now = Now();
        EXPECT_EQ(now.gold, gold);
        EXPECT_EQ(now.coin, coin);
        EXPECT_EQ(now.heroExp, heroExp);
        EXPECT_EQ(now.scrolls, scrolls);
        EXPECT_EQ(now.goldShown, game::StringUtils::GetShowedNumber(gold)) << "the top bar's gold";
        EXPECT_EQ(now.coinShown, game::StringUtils::GetShowedNumber(coin)) << "the top bar's 子玉";
    }
    // The ids of the active quests with their states.
    static std::vector<std::pair<int32_t, int32_t>> ActiveQuests() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& [id, quest] : game::QuestDataManager::Instance().Quests()) out.emplace_back(id, quest.state);
        return out;
    }
    // The guides that the main quest's reward starts lead to the heroes, the draw and the home
    // base (the first session's walk follows them): done, for a walk that goes on elsewhere.
    void SkipTheFirstRewardsGuides() {
        ChangeServerState([](localserver::SandboxState& state) {
            auto& guides = state.Get<game::Proto::CmdLoadGuideDataRspMsg>();
            for (int32_t guide : {4, 5, 6}) guides.add_completedguides(guide);
        });
    }
    // The player's level and the experience inside it, as the main screen shows them.
    void ExpectLevel(int32_t level, int32_t exp) {
        const auto* me = game::Player::Me();
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->level, level);
        EXPECT_EQ(me->exp, exp);
    }
    // The notice of a reached quest is gone from over the main screen.
    void UntilTheQuestNoticeIsGone() {
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIQuestComplete>() == nullptr; }, 20000));
    }
};

using Quest = std::pair<int32_t, int32_t>;

TEST_F(NewAccountCampaignTest, FromTheThirdStageToTheFourthAndIntoChapterTwoEachStagePaysItsOwnRewardsAndEachQuestIsClaimedOnce) {
    SkipTheFirstRewardsGuides();
    Shown first;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage(first));
    ASSERT_FALSE(HasFailure());
    ExpectCounts(1000, 100, 0, 2);
    ExpectLevel(1, 20);
    ASSERT_FALSE(PlayStageFromTheMap(2).rewards.empty());
    ASSERT_FALSE(HasFailure());
    ExpectCounts(1500, 100, 300, 2);
    ExpectLevel(1, 50);

    // 1-3: its gold, its piece of equipment and the experience of level 2, whose popup follows
    // the rewards and pays its 20 子玉; and the guardian's quest.
    const Shown third = PlayStageFromTheMap(3);
    ASSERT_FALSE(HasFailure());
    EXPECT_THAT(third.rewards, UnorderedElementsAreArray({Reward{3, 4, 500}, Reward{6, 5101, 1}, Reward{1, 0, 50}}));
    EXPECT_THAT(third.levels, ElementsAre(2));
    ExpectCounts(2000, 120, 300, 2);
    ExpectLevel(2, 0);
    EXPECT_THAT(ActiveQuests(), ElementsAre(Quest{6, 0}));
    ASSERT_NO_FATAL_FAILURE(PlayTheGuardiansBattle());
    const Shown guardian = ClaimTheMainQuest(6);
    ASSERT_FALSE(HasFailure());
    EXPECT_THAT(guardian.rewards, UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{2, 0, 200}, Reward{1, 0, 40}}));
    ExpectCounts(3000, 120, 500, 2);
    ExpectLevel(2, 40);
    EXPECT_THAT(ActiveQuests(), ElementsAre(Quest{7, 0})) << "the next quest of the line, not the guardian's again";

    // 1-4 pays its own rewards, not 1-3's, and reaches quest 7, whose claim opens the stage's
    // battle.
    const Shown fourth = PlayStageFromTheMap(4);
    ASSERT_FALSE(HasFailure());
    EXPECT_THAT(fourth.rewards,
                UnorderedElementsAreArray({Reward{3, 4, 800}, Reward{2, 0, 200}, Reward{4, 91, 2}, Reward{1, 0, 40}}));
    ExpectCounts(3800, 120, 700, 2);
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(91), 2);
    EXPECT_THAT(ActiveQuests(), ElementsAre(Quest{7, 1}));
    ASSERT_NO_FATAL_FAILURE(UntilTheQuestNoticeIsGone());
    const Shown watch = ClaimTheMainQuest(7);
    ASSERT_FALSE(HasFailure());
    EXPECT_THAT(watch.rewards, UnorderedElementsAreArray({Reward{3, 4, 1500}, Reward{3, 1, 20}, Reward{1, 0, 40}}));
    ExpectCounts(5300, 140, 700, 2);
    ExpectLevel(2, 120);
    EXPECT_THAT(ActiveQuests(), ElementsAre(Quest{8, 0}));

    // 2-1 opens without a price and pays its own rewards; their experience reaches level 3,
    // which pays 30 子玉 and opens training, whose guide takes over.
    const Shown opening = PlayStageFromTheMap(5);
    ASSERT_FALSE(HasFailure());
    EXPECT_THAT(opening.rewards,
                UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{3, 1, 30}, Reward{4, 10, 1}, Reward{1, 0, 150}}));
    EXPECT_THAT(opening.levels, ElementsAre(3));
    ExpectCounts(6300, 200, 700, 3);
    ExpectLevel(3, 70);
    EXPECT_EQ(game::StageDataManager::Instance().StageId, 5);
    EXPECT_THAT(ActiveQuests(), ElementsAre(Quest{8, 0})) << "a stage passed does not pass the quest of the battle before it";
    EXPECT_TRUE(game::QuestDataManager::Instance().IsQuestComplete(6));
    EXPECT_TRUE(game::QuestDataManager::Instance().IsQuestComplete(7));
    EXPECT_TRUE(Until([] { return game::GuideLogic::Instance().inGuide && game::GuideLogic::Instance().guideId == 2; }));

    // Every stage, quest and guide was the sandbox's rule; nothing was an empty answer.
    EXPECT_EQ(Count(CmdCode::CompleteStage), 5);
    EXPECT_EQ(Count(CmdCode::UnlockStage), 0);
    EXPECT_EQ(Count(CmdCode::CompleteQuest), 2);
    EXPECT_THAT(ServerNotes(), IsEmpty());
}

// The first stage passed reaches the first side commission: the sandbox offers it there and
// then, and the main screen's 任务 entry shows it without a logout, its list holding it.
TEST_F(NewAccountCampaignTest, TheQuestListEntryShowsOnceTheFirstCommissionIsOfferedWithoutLoggingInAgain) {
    SkipTheFirstRewardsGuides();
    Shown first;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage(first));
    ASSERT_FALSE(HasFailure());
    auto* main = ViewOf<game::UIMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Until([main] { return main->buttonQuestList->GetGameObject().ActiveInHierarchy(); }));
    EXPECT_LE(game::Player::Me()->level, 4) << "shown for the commission, not for the level";
    EXPECT_EQ(Count(CmdCode::LoadCommissionData), 1) << "the join's load, and no other";
    ASSERT_TRUE(Press(main->buttonQuestList));
    ASSERT_NE(UntilShown<game::UIQuestList>(), nullptr);
    std::vector<int32_t> rows;
    for (const auto& commission : game::UIManager::Instance().GetUI<game::UIQuestList>()->CommissionList())
        rows.push_back(commission.commissionId);
    EXPECT_THAT(rows, ElementsAre(1));
}

class VeteranClaimTest : public e2e::SandboxTest {};

// A finished mission's reward pressed twice in one moment, by its own button and by the list's
// take-all: granted once, the second refused with its text, the counts as after the first.
TEST_F(VeteranClaimTest, AMissionsRewardPressedTwiceAtOnceIsGrantedOnceAndTheSecondIsRefusedWithItsText) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonExplore));
    auto* explore = UntilShown<game::UIExplore>();
    ASSERT_NE(explore, nullptr);
    ASSERT_TRUE(Press(explore->iconMission->buttonExplore.Get()));
    auto* missions = UntilShown<game::UIMission>();
    ASSERT_NE(missions, nullptr);
    game::MissionCell* finished = nullptr;
    for (auto* cell : missions->missionList->VisibleCells())
        if (auto* row = dynamic_cast<game::MissionCell*>(cell); row && row->missionIndex == 0) finished = row;
    ASSERT_NE(finished, nullptr);
    ASSERT_EQ(finished->missionState->CurrentState(), game::MissionCell::STATE_FINISHED);

    const auto& currency = game::CurrencyDataManager::Instance();
    const int32_t gold = currency.gold;
    // Two fingers: both presses reach the client in one frame, before any answer.
    const engine::Vec2 own = testsupport::UiDriver::Centre(finished->buttonComplete->GetGameObject());
    const engine::Vec2 all = testsupport::UiDriver::Centre(missions->buttonCompleteAll->GetGameObject());
    host.InputInjector().TouchDown(0, own);
    host.InputInjector().TouchDown(1, all);
    host.Step(16);
    host.InputInjector().TouchUp(0);
    host.InputInjector().TouchUp(1);
    host.Step(16);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count(CmdCode::CompleteMission), 1);
    EXPECT_EQ(Count(CmdCode::CompleteAllMission), 1);

    EXPECT_TRUE(Until([] { return NoticeShows("条件未达成"); }, 5000)) << "the second is refused with its text";
    const Shown claimed = CloseRewards();
    ASSERT_FALSE(HasFailure());
    EXPECT_THAT(claimed.rewards, ElementsAre(Reward{3, 4, 2000})) << "the mission's reward, once";
    Play(1000);
    EXPECT_EQ(ViewOf<game::UIReward>(), nullptr);
    EXPECT_EQ(currency.gold, gold + 2000);
    EXPECT_EQ(BarAmount(ViewOf<game::UIMain>()->GetGameObject(), 4), game::StringUtils::GetShowedNumber(gold + 2000));
    // The slot takes a new offer; the refusal is the sandbox's log line.
    ASSERT_TRUE(game::MissionDataManager::Instance().Missions().has_value());
    EXPECT_EQ(game::MissionDataManager::Instance().Missions()->at(0).finishTime, 0);
    const auto log = ServerLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("CompleteAllMission") != std::string::npos &&
                                       line.find("refused (error 13") != std::string::npos;
                            }),
              1);
}

// Energy bought with 子玉 from the map's energy bar: the day's price taken, half the maximum
// added at once, and the dialog's next offer one purchase fewer.
TEST_F(VeteranClaimTest, EnergyBoughtFromTheEnergyBarIsShownAtOnceAndTheNextOfferCountsIt) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonMap));
    auto* map = UntilShown<game::UIMap>();
    ASSERT_NE(map, nullptr);
    auto* bar = map->GetGameObject().GetComponentInChildren<game::EnergyBar>();
    ASSERT_NE(bar, nullptr);
    const int32_t energy = game::StageDataManager::Instance().Energy();
    const int32_t cap = game::StageDataManager::Instance().MaxEnergy();
    const int32_t coin = game::CurrencyDataManager::Instance().coin;

    // The dialog offers the energy potion first; the 子玉 purchase is the second method.
    const auto buyWithCoin = [this]() -> game::UIAddEnergyCtrl* {
        auto* dialog = UntilShown<game::UIAddEnergy>();
        if (!dialog) return nullptr;
        const auto methods = dialog->methodList->GetGameObject().GetComponentsInChildren<game::AddEnergyMethodCell>();
        EXPECT_EQ(methods.size(), 2u);
        if (methods.size() < 2) return nullptr;
        if (!Press(methods[1])) return nullptr;
        return dialog;
    };
    ASSERT_TRUE(Press(bar->buttonAdd.Get()));
    auto* dialog = buyWithCoin();
    ASSERT_NE(dialog, nullptr);
    // The month card runs: its maximum of 150, half of it bought.
    const std::string amount = std::to_string(cap / 2);
    EXPECT_EQ(cap, 150);
    EXPECT_EQ(dialog->textTip->Text(), "花费50子玉购买" + amount + "点体力（今日剩余6次）");
    ASSERT_TRUE(Press(dialog->buttonOK));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::BuyEnergy) == 1; }));
    EXPECT_TRUE(Until([&] { return game::StageDataManager::Instance().Energy() == energy + cap / 2; }));
    EXPECT_EQ(bar->textEnergy->Text(), game::StringUtils::GetShowedNumber(energy + cap / 2) + "/" + std::to_string(cap));
    EXPECT_EQ(game::CurrencyDataManager::Instance().coin, coin - 50);
    EXPECT_TRUE(Until([&] { return NoticeShows("获得体力×" + amount); }, 5000));

    ASSERT_TRUE(Press(bar->buttonAdd.Get()));
    dialog = buyWithCoin();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textTip->Text(), "花费50子玉购买" + amount + "点体力（今日剩余5次）");
}

}  // namespace
