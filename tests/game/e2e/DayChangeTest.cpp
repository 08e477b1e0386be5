// The server's new game day in the whole client (its production composition against the
// scripted veteran account): the day's counters are loaded again with the other daily data.

#include <gtest/gtest.h>

#include "game/campaign/StageDataManager.h"
#include "game/core/TimeUtils.h"
#include "game/explore/TrainDataManager.h"
#include "game/protocol/CmdCode.h"
#include "tests/support/GameClient.h"

namespace {

namespace CmdCode = game::CmdCode;

constexpr int64_t kBeforeFour = 1767239880000;  // 2026-01-01T03:58:00Z: the game day starts at 04:00 UTC here

// The energy purchases and the trial quick passes of yesterday are yesterday's: at 04:00 the
// client takes the server's counts of the new day, as it does for the missions and the store.
TEST(DayChangeTest, TheDaysEnergyPurchasesAndTrialQuickPassesAreLoadedAgainAtTheNewDay) {
    testsupport::HostOptions options;
    options.startUtcMs = kBeforeFour;
    testsupport::GameClient client{testsupport::ScriptedAccount::Veteran(), options};
    client.server.SetServerTimeMs(kBeforeFour);
    ASSERT_TRUE(client.Boot());
    ASSERT_TRUE(client.Until([] { return game::TimeUtils::serverTime == kBeforeFour; }, 60000));

    // The day's purchases and passes, as the client counts them after its own requests.
    auto& stage = game::StageDataManager::Instance();
    auto& train = game::TrainDataManager::Instance();
    stage.energyBuyTimes = 6;
    train.trialQuickPassCount = 2;
    train.trialQuickPassBuyCount = 3;
    const int stageLoads = client.server.Count(CmdCode::LoadStageData);
    const int trainLoads = client.server.Count(CmdCode::LoadTrainData);
    client.Run(20000);
    EXPECT_EQ(stage.energyBuyTimes, 6);  // the same day: nothing reloads
    EXPECT_EQ(client.server.Count(CmdCode::LoadStageData), stageLoads);

    client.server.SetServerTimeMs(kBeforeFour + 3 * 60000);  // 04:01
    ASSERT_TRUE(client.Until(
        [&] {
            return client.server.Count(CmdCode::LoadStageData) > stageLoads &&
                   client.server.Count(CmdCode::LoadTrainData) > trainLoads && stage.energyBuyTimes == 0 &&
                   train.trialQuickPassCount == 0;
        },
        60000));
    EXPECT_EQ(train.trialQuickPassBuyCount, 0);
    EXPECT_EQ(train.TrialQuickPassLeft(), 2);
    EXPECT_EQ(stage.StageId, 4);  // the progress stays the server's
}

}  // namespace
