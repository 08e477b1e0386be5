// The hero badges: each leaf's conditions, battle-team gating, and the rebuild of the subtree.

#include <gtest/gtest.h>

#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "game/hero/HeroRootRedDotNode.h"
#include "game/player/ItemDataManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/ui/RedDotRoot.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using herotest::EquipData;
using herotest::HeroData;
using herotest::Inventory;
using herotest::Roster;
using herotest::TeamData;

namespace {

class HeroRedDotTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        HeroRootRedDotNode::Register();
        testsupport::StandIn<game::ExploreModesPort>().isUnlock = [this](int32_t id) { return id == 401 && rankUpUnlocked; };
    }
    void LoadPlayer(int32_t level) {
        Proto::CmdLoadPlayerDataRspMsg reply;
        reply.mutable_player()->set_id(1);
        reply.mutable_player()->set_level(level);
        server.Expect(CmdCode::LoadPlayerData).Reply(0, reply);
        auto task = PlayerDataManager::Instance().LoadData();
        ASSERT_TRUE(Finish(task));
        ASSERT_TRUE(task.Result());
    }
    // 11: hero 1001 (quality 3, element 1) in the battle team, level 10 (next row needs player
    // level 5); 12: hero 1002 (quality 2) in no team; 13: hero 1004 (quality 1, if present).
    void Join(int32_t heroExp, int32_t playerLevel = 1) {
        ASSERT_NO_FATAL_FAILURE(LoadPlayer(playerLevel));
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 10, 1, {}, 2), HeroData(12, 1002, 1)},
                                         {TeamData(1, {11}, {{0, 11}})}, 1, heroExp)));
        RedDotRoot::Instance().Init();
    }
    bool Lit(const std::string& path) {
        RedDotNode* node = RedDotRoot::Instance().Path(path);
        EXPECT_NE(node, nullptr) << path;
        return node && node->GetRedDotState();
    }
    bool rankUpUnlocked = false;
};

TEST_F(HeroRedDotTest, LevelUpNeedsTheBattleTeamTheNextRowThePlayerLevelAndThePool) {
    // Level 10 of quality 3 needs 1200; row 11 needs player level 5.
    ASSERT_NO_FATAL_FAILURE(Join(/*heroExp=*/5000, /*playerLevel=*/1));
    EXPECT_FALSE(Lit("Hero/11/LevelUp"));
    EXPECT_FALSE(Lit("Hero/12/LevelUp"));  // not in the battle team, whatever the pool

    // A stage change raises the player past the row's level.
    ASSERT_NO_FATAL_FAILURE(LoadPlayer(5));
    Events::OnStageChanged.Fire();
    EXPECT_TRUE(Lit("Hero/11/LevelUp"));
    EXPECT_TRUE(Lit("Hero/11"));
    EXPECT_TRUE(Lit("Hero"));

    store().SetHeroExp(1199);
    Events::OnHeroExpChanged.Fire();
    EXPECT_FALSE(Lit("Hero/11/LevelUp"));
    // At the cap (no next row) it stays off.
    store().SetHeroExp(999999);
    store().FindHero(11)->level = 20;
    Events::OnHeroChanged.Fire();
    EXPECT_FALSE(Lit("Hero/11/LevelUp"));
}

TEST_F(HeroRedDotTest, RankUpNeedsTheFeatureAndTheMaterial) {
    ASSERT_NO_FATAL_FAILURE(Join(0));
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 1, 10}}));  // rank 1 of quality 3 needs 10 of item 1
    Events::OnItemChanged.Fire();
    EXPECT_FALSE(Lit("Hero/11/RankUp"));  // feature 401 locked
    rankUpUnlocked = true;
    Events::OnItemChanged.Fire();
    EXPECT_TRUE(Lit("Hero/11/RankUp"));
    EXPECT_FALSE(Lit("Hero/12/RankUp"));
}

TEST_F(HeroRedDotTest, EquipSlotsSkillActivationAndGift) {
    ASSERT_NO_FATAL_FAILURE(Join(0));
    // A slot-2 piece in the bag lights slot 2 of the battle-team hero only.
    Proto::CmdPushUpdateEquipRspMsg push;
    *push.add_addequips() = EquipData(201, 5102);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateEquip, push));
    EXPECT_TRUE(Lit("Hero/11/Equip/2"));
    EXPECT_FALSE(Lit("Hero/11/Equip/1"));
    EXPECT_FALSE(Lit("Hero/12/Equip/2"));
    store().FindHero(11)->equips[2] = 999;
    Events::OnHeroChanged.Fire();
    EXPECT_FALSE(Lit("Hero/11/Equip/2"));

    // Constellation 2: only slot 2 can light, with one item of the hero's own id.
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 1001, 1}, {2, 1002, 1}}));
    Events::OnItemChanged.Fire();
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(Lit("Hero/11/Skill/" + std::to_string(index) + "/Activate"), index == 2) << index;
    EXPECT_TRUE(Lit("Hero/12/Skill/0/Activate"));  // every hero, not only the battle team
    EXPECT_FALSE(Lit("Hero/11/Skill/2/LevelUp"));

    EXPECT_TRUE(Lit("Hero/11/Gift"));
    store().FindHero(11)->gift = true;
    Events::OnHeroChanged.Fire();
    EXPECT_FALSE(Lit("Hero/11/Gift"));
}

TEST_F(HeroRedDotTest, ATeamChangeMovesTheBadgesToTheNewBattleTeam) {
    ASSERT_NO_FATAL_FAILURE(LoadPlayer(5));
    ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 10, 1, {}, 2), HeroData(12, 1002, 1)},
                                     {TeamData(1, {11}, {{0, 11}}), TeamData(2, {12}, {{0, 12}})}, 1, 5000)));
    RedDotRoot::Instance().Init();
    ASSERT_TRUE(Lit("Hero/11/LevelUp"));
    ASSERT_FALSE(Lit("Hero/12/LevelUp"));
    int fired = 0;
    bool shown = false;
    RedDotRoot::Instance().Path("Hero/12")->OnStateChanged.Subscribe([&](const bool& state, const int32_t&) {
        ++fired;
        shown = state;
    });

    store().SetBattleTeamId(2);
    Events::OnHeroTeamChanged.Fire();
    EXPECT_FALSE(Lit("Hero/11/LevelUp"));
    EXPECT_TRUE(Lit("Hero/12/LevelUp"));
    EXPECT_TRUE(Lit("Hero"));
    EXPECT_EQ(fired, 1);  // a badge bound to the hero's node follows
    EXPECT_TRUE(shown);
}

TEST_F(HeroRedDotTest, ANewHeroRebuildsTheSubtree) {
    ASSERT_NO_FATAL_FAILURE(Join(0));
    EXPECT_EQ(RedDotRoot::Instance().Path("Hero/31"), nullptr);
    Proto::CmdPushAddHeroRspMsg add;
    *add.mutable_hero() = HeroData(31, 1003);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushAddHero, add, 2));
    ASSERT_NE(RedDotRoot::Instance().Path("Hero/31/Gift"), nullptr);
    EXPECT_TRUE(Lit("Hero/31/Gift"));  // 1003 is quality 2
}

}  // namespace
