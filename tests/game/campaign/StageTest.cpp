// Stage progress and energy: the join's load, regeneration against the manual clock, the
// month card, stage states and the current stage, starting a priced stage, the energy gate
// and purchase, the challenge ranking, and logout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/campaign/CampaignRegister.h"
#include "game/campaign/EnergyBar.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/campaign/PlotRedDotNodes.h"
#include "game/shop/ShopViews.h"
#include "game/shop/EnergyPort.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/shop/ShopFeatures.h"
#include "game/shop/UIAddEnergy.h"
#include "game/core/StringUtils.h"
#include "game/core/TimeUtils.h"
#include "game/player/CurrencyDataManager.h"
#include "tests/game/campaign/CampaignTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;

namespace {

constexpr int64_t INTERVAL_MS = 300 * 1000;  // ENERGY_RECOVER_INTERVAL of the sample table
constexpr int64_t CARD_INTERVAL_MS = 240 * 1000;

class StageTest : public campaigntest::CampaignTest {
protected:
    StageDataManager& Data() { return StageDataManager::Instance(); }
    StageLogic& Logic() { return StageLogic::Instance(); }
    void Push(int32_t energy, int64_t difTime) {
        Proto::CmdPushEnergyUpdateRspMsg push;
        push.set_energy(energy);
        push.set_energydiftime(difTime);
        const int before = pushes;
        ASSERT_NO_FATAL_FAILURE(server->Push(CmdCode::PushEnergyUpdate, push));
        ASSERT_TRUE(host.RunUntilIo([&] { return pushes > before; }));
    }
    void SetUp() override {
        // The sample's stages with 2-1 priced at 50 子玉, for the paths of a one-time price.
        std::string stages = ReadSample("PropStage.txt");
        const std::string free = "\r\n5|启程|1|2|-100|-70|1|1001|50001|2|4|0|0|0|";
        const size_t at = stages.find(free);
        ASSERT_NE(at, std::string::npos) << "the sample's 2-1 changed";
        stages.replace(at, free.size(), "\r\n5|启程|1|2|-100|-70|1|1001|50001|2|4|1|1|50|");
        tables.Put("PropStage.txt", stages);
        ASSERT_NO_FATAL_FAILURE(CampaignTest::SetUp());
        energyWatch = Events::OnEnergyChanged.Subscribe([this] { ++pushes; });
    }
    int pushes = 0;
    ReleaseToken energyWatch;
};

TEST_F(StageTest, EnergyRegeneratesOnePointPerWholeIntervalUpToTheCapAndKeepsASurplus) {
    struct Case {
        int32_t stored;
        int64_t difTime;   // ms since the server's last regeneration point
        int64_t elapsed;   // ms of device time after the load
        int32_t expected;
    };
    for (const Case& c : {
             Case{100, 0, INTERVAL_MS - 1, 100},
             Case{100, 0, INTERVAL_MS, 101},
             Case{100, INTERVAL_MS - 1, 1, 101},  // the interval began before the load
             Case{100, 0, 50 * INTERVAL_MS, 120},
             Case{130, 0, 10 * INTERVAL_MS, 130},  // a surplus above the cap stays
             Case{0, 0, 3 * INTERVAL_MS + 5, 3},
         }) {
        SCOPED_TRACE(testing::Message() << c.stored << " +" << c.elapsed);
        ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0, c.stored, c.difTime)));
        const int64_t loadedAt = Data().energyUpdateTime + c.difTime;
        host.Clock().SetUtcMs(loadedAt + c.elapsed);
        EXPECT_EQ(Data().Energy(), c.expected);
        // A clock set back before the update time shows the stored value.
        host.Clock().SetUtcMs(Data().energyUpdateTime - INTERVAL_MS * 5);
        EXPECT_EQ(Data().Energy(), c.stored);
    }
}

TEST_F(StageTest, TheMonthCardChangesCapAndIntervalAtOnce) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0, 100, 0)));
    const int64_t loadedAt = Data().energyUpdateTime;
    host.Clock().SetUtcMs(loadedAt + 100 * INTERVAL_MS);
    EXPECT_EQ(Data().MaxEnergy(), 120);
    EXPECT_EQ(Data().Energy(), 120);
    bool card = true;
    testsupport::StandIn<game::CampaignShopPort>().isMonthCardOpen = [&card] { return card; };
    EXPECT_EQ(Data().MaxEnergy(), 150);
    EXPECT_EQ(Data().EnergyUpdateInterval(), 240);
    EXPECT_EQ(Data().Energy(), 150);
    host.Clock().SetUtcMs(loadedAt + CARD_INTERVAL_MS * 3);
    EXPECT_EQ(Data().Energy(), 103);
    card = false;
    EXPECT_EQ(Data().Energy(), 102);
}

TEST_F(StageTest, TheLoadFillsProgressAndAPushReplacesTheEnergy) {
    auto reply = StageReply(3, 40, 1000);
    reply.set_challengestageid(2);
    reply.set_challengeprogresslastreward(1);
    reply.set_energybuytimes(2);
    reply.add_unlockedstages(5);
    reply.add_receivedplotrewards(9);
    ASSERT_NO_FATAL_FAILURE(LoadStages(reply));
    EXPECT_EQ(Data().StageId, 3);
    EXPECT_EQ(Data().ChallengeStageId, 2);
    EXPECT_EQ(Data().challengeProgressLastReward, 1);
    EXPECT_EQ(Data().energyBuyTimes, 2);
    EXPECT_TRUE(Data().IsStageUnlocked(5));
    EXPECT_TRUE(Data().IsPlotRewardReceived(9));
    EXPECT_EQ(Data().energyUpdateTime, TimeUtils::GetTimeStamp() - 1000);

    ASSERT_NO_FATAL_FAILURE(Push(77, 0));
    EXPECT_EQ(Data().Energy(), 77);

    // A refused load changes nothing.
    server->Expect(CmdCode::LoadStageData).Reply(5, StageReply(6));
    auto refused = Data().LoadData();
    EXPECT_FALSE(AwaitIo(refused));
    EXPECT_EQ(Data().StageId, 3);

    // Logout: nothing of this account stays for the next one.
    StageLogic::Instance().currentStage = 3;
    Data().ClearData();
    EXPECT_EQ(StageLogic::Instance().currentStage, 1);
    EXPECT_EQ(Data().StageId, 0);
    EXPECT_EQ(Data().energy, 0);
    EXPECT_EQ(Data().energyBuyTimes, 0);
    EXPECT_FALSE(Data().IsStageUnlocked(5));
}

TEST_F(StageTest, PlotStatesAndTheCurrentStageFollowTheProgress) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    EXPECT_EQ(Logic().GetCurrentStage(), 1);  // the lowest whose prerequisite is 0
    EXPECT_EQ(Logic().GetCurrentChapter(), 1);

    auto reply = StageReply(4);
    reply.add_unlockedstages(6);
    ASSERT_NO_FATAL_FAILURE(LoadStages(reply));
    EXPECT_EQ(Data().GetPlotState(3), 2);
    EXPECT_EQ(Data().GetPlotState(4), 2);
    EXPECT_EQ(Data().GetPlotState(5), 0);
    EXPECT_EQ(Data().GetPlotState(6), 1);
    EXPECT_EQ(Data().GetPlotState(7), -1);
    EXPECT_EQ(Logic().GetCurrentStage(), 5);
    EXPECT_EQ(Logic().GetCurrentChapter(), 2);
    EXPECT_TRUE(Logic().IsStageUnlocked(5));
    EXPECT_FALSE(Logic().IsStageUnlocked(6));
    EXPECT_EQ(Logic().GetStageIdByChapterNum(2, 3), 7);
    EXPECT_EQ(Logic().GetStageIdByChapterNum(2, 9), -1);

    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(7)));  // every stage passed
    EXPECT_EQ(Logic().GetCurrentStage(), 0);
    EXPECT_EQ(Logic().GetCurrentChapter(), 2);
    EXPECT_EQ(Logic().GetCurrentChallengeStage(), 1);  // no challenge passed yet: the first
    Data().ChallengeStageId = 1000;
    EXPECT_EQ(Logic().GetCurrentChallengeStage(), 1000);  // all passed: the last passed one
}

TEST_F(StageTest, APricedStageAsksForItsPriceOnceAndStartsInMainModeAfterPaying) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(4)));
    game::Proto::CmdLoadCurrencyDataRspMsg coins;
    coins.set_coin(100);
    server->Expect(CmdCode::LoadCurrencyData).Reply(0, coins);
    auto loadCoins = CurrencyDataManager::Instance().LoadData();
    ASSERT_TRUE(AwaitIo(loadCoins));
    testsupport::EventSpy spy;

    Logic().StartPlot(5, true);  // from the replay list
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UICostConfirm>(); }, 30));
    // The prompt names the stage's price: 50 of currency 1.
    EXPECT_EQ(Manager().GetUI<UICostConfirm>()->Ctrl()->textContent->Text(), "解锁剧情需要消耗50子玉，是否继续？");
    EXPECT_FALSE(StoryOpen());
    EXPECT_EQ(server->Count(CmdCode::UnlockStage), 0);

    server->Expect(CmdCode::UnlockStage).Reply(0, Proto::CmdUnlockStageRspMsg());
    auto first = Logic().UnlockPlot(5);
    auto second = Logic().UnlockPlot(5);  // a double tap spends once
    ASSERT_TRUE(AwaitIo(first));
    ASSERT_TRUE(AwaitIo(second));
    EXPECT_EQ(server->Count(CmdCode::UnlockStage), 1);
    EXPECT_TRUE(Data().IsStageUnlocked(5));
    EXPECT_THAT(spy.Names(), ElementsAre("OnStageChanged"));
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_MAIN);
    EXPECT_EQ(Logic().currentStage, 5);
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>(); }, 30));

    // Paid: the next start needs no confirmation.
    Manager().CloseUI<UICostConfirm>();
    Logic().StartPlot(5, true);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_RECALL);
}

TEST_F(StageTest, AShortPriceSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(4)));
    auto unlock = Logic().UnlockPlot(5);
    ASSERT_TRUE(AwaitIo(unlock));
    EXPECT_EQ(server->Count(CmdCode::UnlockStage), 0);
    EXPECT_FALSE(Data().IsStageUnlocked(5));
}

TEST_F(StageTest, TheEnergyGateOffersTheDialogUntilThePurchaseGainsTenPoints) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0, 5, 0)));
    std::vector<std::function<void()>> dialogs;
    testsupport::StandIn<game::CampaignShopPort>().showAddEnergy = [&dialogs](std::function<void()> ok) { dialogs.push_back(std::move(ok)); };
    int runs = 0;
    Logic().EnergyDo(6, [&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(dialogs.size(), 1u);

    // A purchase that raises the energy by 9 does not go on; by 10 it does.
    int round = 0;
    for (int32_t gain : {9, 10}) {
        ++round;
        SCOPED_TRACE(gain);
        const int32_t before = Data().Energy();
        int callbacks = 0;
        server->Expect(CmdCode::BuyEnergy).Hold().ReplyWithoutBody(0);
        auto buy = Logic().AddEnergy(1, 0, [&callbacks] { ++callbacks; });
        ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::BuyEnergy) >= round; }));
        ASSERT_NO_FATAL_FAILURE(Push(before + gain, 0));
        server->ReleaseHeld();
        ASSERT_TRUE(AwaitIo(buy));
        EXPECT_EQ(callbacks, gain >= 10 ? 1 : 0);
    }
    EXPECT_EQ(Data().energyBuyTimes, 2);

    dialogs.front()();  // the dialog's OK retries the gate, which now passes
    EXPECT_EQ(runs, 1);
}

TEST_F(StageTest, TheChallengeRankingSplitsItsTopThree) {
    for (int rows : {2, 5}) {
        SCOPED_TRACE(rows);
        Proto::CmdLoadChallengeStageRankingRspMsg reply;
        for (int i = 0; i < rows; ++i) reply.add_ranking()->set_rank(i + 1);
        reply.mutable_selfrank()->set_rank(42);
        server->Expect(CmdCode::LoadChallengeStageRanking).Reply(0, reply);
        auto load = Logic().LoadChallengeStageRank();
        ASSERT_TRUE(AwaitIo(load));
        EXPECT_EQ(Logic().selfRank_Challenge.rank(), 42);
        EXPECT_EQ(Logic().ranking_Challenge.size(), static_cast<size_t>(rows));
        EXPECT_EQ(Logic().topRanking_Challenge.size(), static_cast<size_t>(std::min(rows, 3)));
        EXPECT_EQ(Logic().otherRanking_Challenge.size(), static_cast<size_t>(std::max(rows - 3, 0)));
    }
}

}  // namespace

namespace {

// The bar redraws at once on the server's energy, once a second as the recovery rule counts
// up, and its add button, pressed where it is drawn, offers the energy dialog.
TEST_F(StageTest, TheEnergyBarRedrawsOnTheServersEnergyAndEverySecondAndOffersTheDialog) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0, 12345, 0)));
    testsupport::UiDriver ui(host);
    engine::GameObject& canvas = ui.Canvas("BarCanvas", 50);
    engine::GameObject& object = ui.Box("EnergyBar", canvas, {0, 0}, {300, 84});
    auto& label = ui.Box("textEnergy", object, {-40, 0}, {200, 84}).AddComponent<engine::Label>();
    engine::GameObject& add = ui.Box("buttonAdd", object, {108, 0}, {84, 84});
    add.AddComponent<engine::Image>();
    auto& button = add.AddComponent<engine::Button>();
    engine::GameObject& barObject = object.CreateChild("bar");
    barObject.SetActive(false);
    auto& bar = barObject.AddComponent<EnergyBar>();
    bar.textEnergy = engine::Ref<engine::Label>(label);
    bar.buttonAdd = engine::Ref<engine::Button>(button);
    int offers = 0;
    testsupport::StandIn<game::CampaignShopPort>().showAddEnergy = [&offers](std::function<void()> ok) {
        EXPECT_FALSE(ok);
        ++offers;
    };
    host.Scene().Instantiate(barObject, &object).SetActive(true);
    host.Step();
    EXPECT_EQ(label.Text(), StringUtils::GetShowedNumber(12345) + "/120");
    ASSERT_NO_FATAL_FAILURE(Push(7, 0));
    EXPECT_EQ(label.Text(), "7/120") << "redrawn with the push";

    host.Clock().SetUtcMs(host.Clock().UtcNowMs() + INTERVAL_MS);
    host.Step();
    EXPECT_EQ(label.Text(), "7/120") << "within the second";
    host.Step(1000);
    EXPECT_EQ(label.Text(), "8/120") << "the recovered point, a second on";
    ASSERT_TRUE(ui.Press(&button));
    EXPECT_EQ(offers, 1);
}

}  // namespace

namespace {

TEST_F(StageTest, TheShopsEnergyDialogReadsAndBuysThroughTheCampaign) {
    auto reply = StageReply(0, 5, 0);
    reply.set_energybuytimes(3);
    ASSERT_NO_FATAL_FAILURE(LoadStages(reply));
    game::UIWindowRegistry::Instance().Register<UIAddEnergy>();
    // The dialog's template names the shop's lists and the shared widgets.
    game::RegisterPlayerWidgetComponents();
    game::RegisterShopComponents();
    CampaignRegister::RegisterPlotWindow();
    ASSERT_NE(EnergyPort::Instance(), nullptr);
    EXPECT_EQ(EnergyPort::Instance()->EnergyBuyTimes(), 3);
    EXPECT_EQ(EnergyPort::Instance()->MaxEnergy(), 120);

    Logic().EnergyDo(50, [] {});
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIAddEnergy>(); }, 30));

    server->Expect(CmdCode::BuyEnergy).ReplyWithoutBody(0);
    EnergyPort::Instance()->AddEnergy(1, 1, nullptr);
    ASSERT_TRUE(host.RunUntilIo([] { return StageDataManager::Instance().energyBuyTimes == 4; }));
}

}  // namespace

namespace {

TEST_F(StageTest, TheStageBadgeIsLitForTheCurrentStageWhenItsPriceIsPaidOrAffordable) {
    EXPECT_THAT(PlotChapterRootRedDotNode(2).GetChildValues(), ElementsAre(5, 6, 7));
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(4)));  // current stage 5 costs 50 coins
    EXPECT_FALSE(PlotStageRedDotNode(5).IsRedDot());
    EXPECT_FALSE(PlotStageRedDotNode(6).IsRedDot());  // not the current stage
    Data().UnlockStage(5);
    EXPECT_TRUE(PlotStageRedDotNode(5).IsRedDot());

    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(4)));
    game::Proto::CmdLoadCurrencyDataRspMsg coins;
    coins.set_coin(50);
    server->Expect(CmdCode::LoadCurrencyData).Reply(0, coins);
    auto loadCoins = CurrencyDataManager::Instance().LoadData();
    ASSERT_TRUE(AwaitIo(loadCoins));
    EXPECT_TRUE(PlotStageRedDotNode(5).IsRedDot());

    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(5)));  // stage 6 has no price: never lit
    EXPECT_FALSE(PlotStageRedDotNode(6).IsRedDot());
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(7)));  // everything passed
    for (int32_t stage : {5, 6, 7}) EXPECT_FALSE(PlotStageRedDotNode(stage).IsRedDot()) << stage;
}

}  // namespace

namespace {

TEST_F(StageTest, TheStageMarkerShowsItsStageAndATapStartsIt) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(4)));
    // On the map the marker is an interface element of its own size.
    auto& object = ui.Box("marker", ui.Canvas(), {0, 0}, {400, 400});
    auto& marker = object.AddComponent<PlotMapPlayer>();
    shopview::BuildSubView(marker);
    auto& icon = host.Scene().CreateObject("plotPlayer", &object);
    marker.plotPlayer = &icon.AddComponent<PlotPlayer>();
    shopview::BuildSubView(*marker.plotPlayer);
    marker.SetStage(5);
    EXPECT_EQ(marker.textStageNo->Text(), "2-1");
    EXPECT_EQ(marker.textStageName->Text(), "启程");
    host.RunFrames(2);
    ASSERT_TRUE(Press(marker.buttonStage));  // a priced stage asks for its price first
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UICostConfirm>(); }, 30));
}

}  // namespace
