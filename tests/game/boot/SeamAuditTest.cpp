// The production composition fills every seam between the subsystems: no port is left without
// its implementation and no badge without its node once the start-up registration has run, and
// the development build names each one that is, as a composition that lacks a module leaves
// them.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/boot/GameRegister.h"
#include "game/boot/SeamAudit.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideExplorePort.h"
#include "game/config/ConstStore.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/hero/ItemStorePort.h"
#include "game/session/BattleEntryPort.h"
#include "game/session/PaymentPort.h"
#include "game/ui/ShopPort.h"
#include "tests/support/HeadlessHost.h"

namespace {

TEST(SeamAuditTest, TheProductionCompositionFillsEverySeam) {
    testsupport::HeadlessHost host;
    EXPECT_FALSE(game::SeamAudit::Unfilled().empty());  // the audit sees an empty process as empty

    engine::LogCapture log;
    game::GameRegister::RegisterAll();

    const std::vector<std::string> unfilled = game::SeamAudit::Unfilled();
    EXPECT_THAT(unfilled, testing::IsEmpty()) << "unfilled seams:\n"
                                              << testing::PrintToString(unfilled);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not filled"), 0);
    // The audit covers the groups it names.
    std::vector<std::string> names;
    for (const auto& seam : game::SeamAudit::Seams()) names.push_back(seam.name);
    EXPECT_THAT(names, testing::IsSupersetOf({"Port.GuidePort", "Port.GuideBattlePort", "Port.ExploreCampaignPort",
                                              "Port.BattleWorldPort", "Port.BattleFlowNeighboursPort",
                                              "Port.HeroTeamPort", "Badge.Wonderland", "Badge.Home/FirstPay",
                                              "Badge.Home/BattlePass/BattlePassTask/BattlePassTaskWeekly"}));
}

TEST(SeamAuditTest, AnUnregisteredPortAfterTheCompositionIsLoggedByName) {
    testsupport::HeadlessHost host;
    game::GameRegister::RegisterAll();
    game::GuideBattlePort::Register(nullptr);
    game::ExploreRankingPort::Register(nullptr);

    engine::LogCapture log;
    EXPECT_EQ(game::SeamAudit::Report(), 2u);
    EXPECT_THAT(game::SeamAudit::Unfilled(), testing::ElementsAre("Port.GuideBattlePort", "Port.ExploreRankingPort"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Port.GuideBattlePort"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Port.ExploreRankingPort"), 1);
}

// A composition without one module: the audit at the end of the start-up names exactly what
// that module fills for the others, ports and badges alike.
struct MissingModule {
    std::string_view leftOut;
    std::vector<std::string> unfilled;
};
void PrintTo(const MissingModule& module, std::ostream* out) { *out << "the start-up without " << module.leftOut; }

class SeamAuditMissingModuleTest : public testing::TestWithParam<MissingModule> {};

TEST_P(SeamAuditMissingModuleTest, TheStartUpNamesWhatTheMissingModuleFills) {
    testsupport::HeadlessHost host;
    engine::LogCapture log;
    game::GameRegister::RegisterAllExcept({GetParam().leftOut});

    EXPECT_THAT(game::SeamAudit::Unfilled(), testing::ElementsAreArray(GetParam().unfilled));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not filled"), static_cast<int>(GetParam().unfilled.size()));
    for (const auto& name : GetParam().unfilled)
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "seam " + name + " is not filled"), 1) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, SeamAuditMissingModuleTest,
    testing::Values(
        // The home-base scene: the main screen's way in, the join's steps and its badge branch.
        MissingModule{"Wonderland", {"Port.HomeBasePort", "Badge.Wonderland"}},
        // The in-battle window brings the battle flow: the scene's port to it, and the port of
        // the join's tutorial battle and the main screen's quit.
        MissingModule{"UIBattle", {"Port.BattleEntryPort", "Port.BattleFlowPort"}},
        // The reward window brings the reward queue's port.
        MissingModule{"UIReward", {"Port.RewardUiPort"}},
        // The guide data brings the tutorial director the windows signal.
        MissingModule{"GuideDataManager", {"Port.GuidePort"}},
        // The story window brings the campaign's ports: the story player, the energy dialog's
        // view of the stages, the campaign's month card, energy dialog and item use, what the
        // main screen reads of it, and the story badge.
        MissingModule{"UIPlot",
                      {"Port.CampaignProgressPort", "Port.EnergyPort", "Port.StoryPlayerPort", "Port.CampaignShopPort",
                       "Port.CampaignItemPort", "Badge.Home/Plot/Plot"}},
        // The mission slots bring their completion badge.
        MissingModule{"MissionDataManager", {"Badge.Explore/Mission/MissionComplete"}}),
    [](const testing::TestParamInfo<MissingModule>& info) { return std::string(info.param.leftOut); });

// A window of a composition that lacks the battle modules still asks them: each port answers
// as nothing loaded instead of failing, and the composition's own implementation replaces that
// answer once registered.
TEST(SeamAuditTest, AnEmptyPortAnswersAsNothingLoaded) {
    testsupport::HeadlessHost host;
    ASSERT_EQ(game::BattleFlowPort::Instance(), nullptr);

    auto& flow = game::BattleFlowPort::Get();
    EXPECT_EQ(flow.BattleType(), 0);
    EXPECT_FALSE(flow.IsBattleWindowOpen());
    flow.Rewards().push_back(game::RewardInfo::ValueOf(1, 1, 1));
    EXPECT_TRUE(flow.Rewards().empty());  // no reward list survives without a battle
    EXPECT_TRUE(flow.BubbleDialog(0, 0, 1).IsCompleted());

    auto& world = game::BattleWorldPort::Get();
    EXPECT_FALSE(world.GetDungeonStage(1).has_value());
    EXPECT_FALSE(world.HideGuideMask());

    auto& neighbours = game::BattleFlowNeighboursPort::Get();
    EXPECT_FALSE(neighbours.IsUnlockWithMessage(1, 0));
    EXPECT_TRUE(neighbours.DungeonConditions(1).empty());
    EXPECT_TRUE(neighbours.PlayModeUnlock(1).IsCompleted());

    game::GameRegister::RegisterAll();
    EXPECT_EQ(&game::BattleFlowPort::Get(), game::BattleFlowPort::Instance());
    EXPECT_EQ(&game::BattleWorldPort::Get(), game::BattleWorldPort::Instance());
    EXPECT_EQ(&game::BattleFlowNeighboursPort::Get(), game::BattleFlowNeighboursPort::Instance());
}

// Without their owners the feature ports answer as that feature does before anything is loaded:
// a cost is paid only from energy already there, no order is made, the jump opens the main
// screen itself, a store way stays open, nothing is paid, and no quest is listed.
TEST(SeamAuditTest, AnEmptyFeaturePortAnswersAsTheFeatureBeforeAnythingIsLoaded) {
    testsupport::HeadlessHost host;
    engine::LogCapture log;

    int starts = 0;
    auto& campaign = game::ExploreCampaignPort::Get();
    campaign.EnergyDo(1, [&] { ++starts; });
    EXPECT_EQ(starts, 0);
    campaign.EnergyDo(0, [&] { ++starts; });
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(campaign.LoadChallengeStageRank().IsCompleted());

    auto order = game::PaymentPort::Get().OrderPay(7);
    ASSERT_TRUE(order.IsCompleted());
    EXPECT_FALSE(order.Result().has_value());
    EXPECT_FALSE(game::PaymentPort::Get().PayOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "goods 7: ordering is not part of this build"), 1);

    EXPECT_FALSE(game::BattleEntryPort::Get().QuitGameplaySimple());
    EXPECT_TRUE(game::ItemStorePort::Get().StoreOffers(1, 1));
    EXPECT_EQ(game::ShopPort::Get().FirstPayState(), game::ConstStore::FIRST_PAY_NOT_PAY);
    EXPECT_EQ(game::GuideExplorePort::Get().QuestState(11), -1);
}

}  // namespace
