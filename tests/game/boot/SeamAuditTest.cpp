// The production composition fills every seam between the subsystems: nothing is left at an
// empty slot or without a registered port once the start-up registration has run, and the
// development build names each one that is.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/boot/GameRegister.h"
#include "game/boot/SeamAudit.h"
#include "game/campaign/CampaignPorts.h"
#include "game/explore/ExploreExternals.h"
#include "tests/support/HeadlessHost.h"

namespace {

TEST(SeamAuditTest, TheProductionCompositionFillsEverySeam) {
    testsupport::HeadlessHost host;
    EXPECT_FALSE(game::SeamAudit::Unfilled().empty());  // the audit sees an empty process as empty

    engine::LogCapture log;
    game::GameRegister::RegisterAll();

    const std::vector<std::string> unfilled = game::SeamAudit::Unfilled();
    EXPECT_THAT(unfilled, testing::IsEmpty()) << "unfilled seams:\n" << testing::PrintToString(unfilled);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not filled"), 0);
    // The audit covers the groups it names.
    std::vector<std::string> names;
    for (const auto& seam : game::SeamAudit::Seams()) names.push_back(seam.name);
    EXPECT_THAT(names, testing::IsSupersetOf({"UIFeatureHooks.guide.checkNextStep", "CampaignPorts.guideStep",
                                              "ExploreExternals.challengeStageId", "Service.BattleWorldPort",
                                              "Service.BattleFlowNeighbours", "Logic.HeroLogic.openTeamSetting"}));
}

TEST(SeamAuditTest, AnEmptySlotAfterTheCompositionIsLoggedByName) {
    testsupport::HeadlessHost host;
    game::GameRegister::RegisterAll();
    game::CampaignPorts::Instance().guideStep = nullptr;
    game::ExploreExternals::Instance().openRankUI = nullptr;

    engine::LogCapture log;
    EXPECT_EQ(game::SeamAudit::Report(), 2u);
    EXPECT_THAT(game::SeamAudit::Unfilled(),
                testing::ElementsAre("CampaignPorts.guideStep", "ExploreExternals.openRankUI"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CampaignPorts.guideStep"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ExploreExternals.openRankUI"), 1);
}

}  // namespace
