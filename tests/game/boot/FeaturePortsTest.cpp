/*
 * Checks that the ports one feature uses to reach another lead to the live data, logic and windows
 * behind them. The fixture loads the roster and equipment first, and a test then calls InitUI,
 * after which the ports answer from those stores. From there a test acts through a port and looks
 * at the owning singleton, or changes the singleton and reads it back through the port. Requests
 * to the server need their reply queued beforehand, and work that ends in a later frame is awaited
 * by running the host.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "CmdPlayer.pb.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropFormLesson.h"
#include "game/config/PropTrialStage.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/DungeonLogic.h"
#include "CmdStage.pb.h"
#include "game/campaign/StageDataManager.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/TrainDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HomeHeroPort.h"
#include "game/hero/UINewHero.h"
#include "game/homebase/HomeBaseHeroPort.h"
#include "game/player/Player.h"
#include "game/player/PlayerDataManager.h"
#include "game/shop/DrawHeroPort.h"
#include "game/social/SocialBattleFlowPort.h"
#include "game/social/SocialHeroPort.h"
#include "game/social/UIFriend.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using namespace game;
using herotest::EquipData;
using herotest::HeroData;
using herotest::Inventory;
using herotest::Roster;
using testing::UnorderedElementsAre;

// Two owned heroes (uids 11 and 12) and two pieces of equipment, then every registration.
class FeaturePortsTest : public herotest::HeroTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can count on both loads.
    void SetUp() override {
        HeroTest::SetUp();
        // Hero 1001 has uid 11, level 5, rank 2 and constellation 1; the draw test relies on that
        // 1 when it adds 2 and expects 3.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 5, 2, {}, 1), HeroData(12, 1002, 3)})));
        ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(21, 5101), EquipData(22, 5102)})));
    }
    // Makes player 7 the current player, with 1001 as home hero, so a later change to 1002 is
    // visible. The reply is queued before LoadData sends its request.
    void LoadMe() {
        Proto::CmdLoadPlayerDataRspMsg reply;
        reply.mutable_player()->set_id(7);
        reply.mutable_player()->set_homeheroid(1001);
        server.Expect(CmdCode::LoadPlayerData).Reply(0, reply);
        auto task = PlayerDataManager::Instance().LoadData();
        ASSERT_TRUE(Finish(task));
        ASSERT_TRUE(task.Result());
        ASSERT_NE(Player::Me(), nullptr);
    }
};

TEST_F(FeaturePortsTest, TheExploreModesTheHomeBaseAndTheProfileReadTheHeroStores) {
    EXPECT_EQ(ExploreHeroPort::Get().EquipCount(), 0);  // nothing until the registrations
    InitUI();
    // SetUp had already loaded the equipment, so the registrations alone turn the 0 above into the
    // 2 below. The port is asked for again after them instead of being kept from before.
    auto& explore = ExploreHeroPort::Get();

    EXPECT_EQ(explore.EquipCount(), 2);
    // Removing from the store itself shows that the port counts at the time of the call and keeps
    // no number from the registration.
    equips().RemoveEquip(21);
    EXPECT_EQ(explore.EquipCount(), 1);

    ASSERT_TRUE(HomeBaseHeroPort::IsRegistered());
    EXPECT_THAT(HomeBaseHeroPort::Get().OwnedHeroIds(), UnorderedElementsAre(1001, 1002));

    auto& social = SocialHeroPort::Get();
    // This lookup goes by uid (11) and returns the hero id (1001) as data, while SelectHero below
    // takes the hero id. An unknown uid gives an empty optional.
    const std::optional<OwnedHeroInfo> found = social.FindHero(11);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->heroId, 1001);
    EXPECT_EQ(found->level, 5);
    EXPECT_EQ(found->rankLv, 2);
    EXPECT_FALSE(social.FindHero(99).has_value());
    EXPECT_EQ(social.RankString(2), HeroLogic::GetRankString(2));

    // The quest's jump selects the owned hero of an id in the hero list; an id not owned keeps
    // the selection.
    auto& heroes = HeroLogic::Instance();
    heroes.UpdateHeroList(0);
    explore.SelectHero(1002);
    ASSERT_NE(heroes.selectedHero, nullptr);
    EXPECT_EQ(heroes.selectedHero->hero->heroUid, 12);
    explore.SelectHero(4242);
    EXPECT_EQ(heroes.selectedHero->hero->heroUid, 12);
    // A hero outside the list's filter is still selected.
    heroes.heroList.clear();
    // With the list empty, the hero can only come from the roster. Uid 12 is still selected at
    // this point, so seeing 11 proves that the selection moved.
    explore.SelectHero(1001);
    EXPECT_EQ(heroes.selectedHero->hero->heroUid, 11);
}

TEST_F(FeaturePortsTest, TheDrawRevealsNewHeroesAndRaisesConstellationsInTheRoster) {
    InitUI();
    DrawHeroPort* port = DrawHeroPort::Instance();
    ASSERT_NE(port, nullptr);

    // Drops the events raised so far, so the names checked next come from the following call
    // alone.
    spy.Clear();
    // Constellation 1 plus 2 gives 3, and a rise of two steps raises one change event, not two.
    port->AddConstellation(1001, 2);
    EXPECT_EQ(store().FindHero(11)->constellation, 3);
    EXPECT_EQ(spy.Names(), (std::vector<std::string>{"OnHeroChanged"}));
    spy.Clear();
    port->AddConstellation(4242, 2);  // not owned
    // Adding zero to an owned hero is also silent: neither the value nor the listeners see
    // anything.
    port->AddConstellation(1002, 0);
    EXPECT_EQ(store().FindHero(12)->constellation, 0);
    EXPECT_TRUE(spy.Names().empty());

    // The task stays open for as long as the reveal window does; pressing its close button is what
    // completes it.
    auto show = port->ShowNewHero(1002);
    auto* reveal = WaitLoaded<UINewHero>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(show.IsCompleted());
    ASSERT_TRUE(Press(reveal->Ctrl()->buttonCloseNewHero));
    ASSERT_TRUE(host.RunUntil([&] { return show.IsCompleted(); }, 60));
    show.Result();
}

TEST_F(FeaturePortsTest, TheBattleFlowRunsTheExploreAndHeroRequestsAndReadsTheirData) {
    InitUI();
    // An ASSERT inside a helper leaves only the helper. This wrapper stops the test as well;
    // otherwise it would go on to dereference a null Player::Me().
    ASSERT_NO_FATAL_FAILURE(LoadMe());

    // The trial's quick pass goes through the battle flow and counts in the training data.
    auto& train = TrainDataManager::Instance();
    // The count is compared with its value beforehand, as the data manager is a singleton and the
    // test does not assume it starts at zero.
    const int32_t used = train.trialQuickPassCount;
    server.Expect(CmdCode::QuickPassTrial).Reply(0, Proto::CmdQuickPassTrialRspMsg());
    ExploreBattlePort::Get().QuickPassTrial();
    // QuickPassTrial hands back nothing to wait on, so its end is seen by polling for the count,
    // which goes up after the reply.
    ASSERT_TRUE(host.RunUntilIo([&] { return train.trialQuickPassCount == used + 1; }));

    // The hero window's home-hero button goes to the profile.
    ASSERT_TRUE(HomeHeroPort::IsRegistered());
    server.Expect(CmdCode::ChangeHomeHero).Reply(0, Proto::CmdChangeHomeHeroRspMsg());
    HomeHeroPort::Get().ChangeHomeHero(1002);
    ASSERT_TRUE(host.RunUntilIo([] { return Player::Me()->homeHeroId == 1002; }));

    // The result windows read the explore tables and progress.
    for (auto load : {&PropFormLesson::Load, &PropTrialStage::Load, &PropDungeonStage::Load}) {
        auto task = load();
        // The tables are complete as soon as the load returns, without a frame being run. The
        // neighbours' questions below depend on them.
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
    auto& neighbours = BattleFlowNeighboursPort::Get();
    EXPECT_TRUE(neighbours.HasNextFormLesson(1));
    EXPECT_FALSE(neighbours.HasNextFormLesson(2));
    const auto [name, text] = neighbours.FormLessonTexts(2);
    EXPECT_EQ(name, PropFormLesson::Get(2)->name);
    EXPECT_EQ(text, PropFormLesson::Get(2)->text);
    // An unknown lesson gives two empty texts instead of failing.
    EXPECT_EQ(neighbours.FormLessonTexts(99), (std::pair<std::string, std::string>{}));
    // The question takes no stage: the port reads the current one from the training data.
    train.trialStageId = 1;
    EXPECT_TRUE(neighbours.HasNextTrialStage());
    train.trialStageId = 99;
    EXPECT_FALSE(neighbours.HasNextTrialStage());
    // The result window's next button has moved the battle on to the next lesson: it is open
    // now; after a replay of an earlier lesson the progress stays.
    train.SetFormLessonId(2);
    // The lesson comes from battleParam. Progress 2 with parameter 3 becomes 3; parameter 2 then
    // leaves it at 3.
    GameplayLogic::Instance().battleParam = 3;
    neighbours.AdvanceFormLesson();
    EXPECT_EQ(train.FormLessonId(), 3);
    GameplayLogic::Instance().battleParam = 2;
    neighbours.AdvanceFormLesson();
    EXPECT_EQ(train.FormLessonId(), 3);

    // The after-battle prompt is the social subsystem's window.
    GameplayLogic::Instance().lastAssistPlayer = std::make_shared<AssistPlayer>();
    GameplayLogic::Instance().lastAssistPlayer->playerId = 77;
    GameplayLogic::Instance().lastAssistPlayer->playerName = "ally";
    const auto assist = SocialBattleFlowPort::Get().LastAssistPlayer();
    ASSERT_TRUE(assist.has_value());
    EXPECT_EQ(assist->playerId, 77);
    EXPECT_EQ(assist->playerName, "ally");
    EXPECT_FALSE(neighbours.IsFriend(77));
    ASSERT_TRUE(neighbours.OpenAddFriendConfirm());
    // The prompt counts as open straight after the call, before its window has finished loading.
    EXPECT_TRUE(neighbours.IsAddFriendConfirmOpen());
    auto* prompt = WaitLoaded<UIAddFriendConfirm>();
    ASSERT_NE(prompt, nullptr);
    // Cleared just before the press, so that cancelling is what sets it. Declining also ends the
    // question, not just accepting.
    GameplayLogic::Instance().addFriendAskEnd = false;
    ASSERT_TRUE(Press(prompt->Ctrl()->buttonCancel));
    EXPECT_TRUE(GameplayLogic::Instance().addFriendAskEnd);
    EXPECT_FALSE(neighbours.IsAddFriendConfirmOpen());
}

TEST_F(FeaturePortsTest, TheBattleSceneKeepsTheDungeonAndTrialProgressInTheExploreRecords) {
    InitUI();
    auto& world = BattleWorldPort::Get();
    auto& dungeons = DungeonDataManager::Instance();
    DungeonLogic::Instance().dungeonType = 2;
    DungeonLogic::Instance().dungeonStageId = 205;
    EXPECT_EQ(world.DungeonType(), 2);
    EXPECT_EQ(world.DungeonStageId(), 205);

    // Type 2 is counted relative to its earlier value, so the test holds whatever the singleton
    // contained.
    const int32_t before = dungeons.GetCount(2);
    world.AddDungeonCount(2);
    EXPECT_EQ(dungeons.GetCount(2), before + 1);

    EXPECT_FALSE(world.GetDungeonStage(205).has_value());
    // The port has its own record type with its own kind of flag list. The same three flags are
    // checked in the stored stage and again after conversion back, which covers both directions.
    world.SetDungeonStage(DungeonStageRecord{205, true, {true, false, true}});
    const DungeonStage* stored = dungeons.GetStage(205);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->passed);
    EXPECT_EQ(stored->conditions, (std::vector<bool>{true, false, true}));
    const auto record = world.GetDungeonStage(205);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->conditions, (DungeonConditions::Flags{true, false, true}));

    TrainDataManager::Instance().trialStageId = 4;
    // Reads 4 through the port and writes 5 back through it, so one line exercises both the getter
    // and the setter.
    world.SetTrialStageId(world.TrialStageId() + 1);
    EXPECT_EQ(TrainDataManager::Instance().trialStageId, 5);
}

}  // namespace

namespace {

// The explore modes' energy is the campaign's: a pushed energy value is what their gates read.
TEST_F(FeaturePortsTest, TheExploreModesReadTheCampaignsEnergy) {
    InitUI();
    Proto::CmdPushEnergyUpdateRspMsg push;
    push.set_energy(42);
    game::StageDataManager::Instance().UpdateEnergy(push);
    auto& campaign = ExploreCampaignPort::Get();
    // Only a lower bound is asked of the pushed value; the exact comparison is between the port
    // and the campaign's manager.
    EXPECT_GE(campaign.CurrentEnergy(), 42);
    EXPECT_EQ(campaign.CurrentEnergy(), game::StageDataManager::Instance().Energy());
    EXPECT_EQ(ExploreBattlePort::Get().BattleCondText(1, 3), GameplayLogic::GetBattleCondText(1, 3));
}

}  // namespace
