// The skill requests with their pre-checks, effect texts and icons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdItem.pb.h"
#include "CmdSkill.pb.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/SkillLogic.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using testing::ElementsAre;

namespace {

// Drives the skill requests against a scripted server and checks what they leave on the hero. A
// test takes a hero from the loaded roster, queues the server's reply, creates the request and
// runs it to its end, then reads the hero, the count of sent requests and the recorded events. The
// pre-check and text tests send no skill request: they read the hero, the item store and the
// config tables.
class SkillLogicTest : public herotest::HeroTest {
protected:
    // Hero 11 starts with a constellation of 2 and seven skill levels of 1, the baseline for the
    // later counts. The spy is cleared after the load so that only events from the test itself
    // remain.
    std::shared_ptr<Hero> Join() {
        EXPECT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 12, 3, {}, 2, {1, 1, 1, 1, 1, 1, 1})})));
        spy.Clear();
        return store().FindHeroShared(11);
    }
};

TEST_F(SkillLogicTest, ActivationAndLevelUpPatchOnlyOnSuccess) {
    auto hero = Join();
    // Activation raises the count by one whatever index was sent.
    server.Expect(CmdCode::ActivateSkill).Reply(0, Proto::CmdActivateSkillRspMsg());
    auto activate = SkillLogic::Instance().ActivateSkill(hero, 5);
    ASSERT_NO_FATAL_FAILURE(Run(activate));
    EXPECT_EQ(hero->constellation, 3);
    // A refusal must leave the hero as it was, so the count stays at the 3 reached above.
    server.Expect(CmdCode::ActivateSkill).ReplyWithoutBody(601);
    auto refused = SkillLogic::Instance().ActivateSkill(hero, 3);
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    EXPECT_EQ(hero->constellation, 3);

    server.Expect(CmdCode::LevelUpSkill).Reply(0, Proto::CmdLevelUpSkillRspMsg());
    auto levelUp = SkillLogic::Instance().LevelUpSkill(hero, 1);
    // Created before the first request has been run to its end, this one must send nothing: one
    // request is counted, and slot 1 goes from 1 to 2, not 3.
    auto doubleTap = SkillLogic::Instance().LevelUpSkill(hero, 1);
    ASSERT_NO_FATAL_FAILURE(Run(levelUp));
    ASSERT_NO_FATAL_FAILURE(Run(doubleTap));
    EXPECT_EQ(server.Count(CmdCode::LevelUpSkill), 1);
    EXPECT_THAT(hero->skillLevels, ElementsAre(1, 2, 1, 1, 1, 1, 1));
    // One event for the accepted activation and one for the accepted level-up; the refused and the
    // repeated request add none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnHeroChanged"));
    // A slot the hero has no level for is not sent.
    auto outside = SkillLogic::Instance().LevelUpSkill(hero, 9);
    ASSERT_NO_FATAL_FAILURE(Run(outside));
    EXPECT_EQ(server.Count(CmdCode::LevelUpSkill), 1);
}

TEST_F(SkillLogicTest, PreChecksNeedTheHerosItemAndTheLevelRowsPrice) {
    auto hero = Join();
    EXPECT_FALSE(SkillLogic::CanActivateWithMessage(*hero));
    // Slot 0 of 1001 is skill 11 whose level 1 row has no price in the sample: nothing to pay.
    Proto::CmdLoadItemDataRspMsg items;
    auto* stack = items.add_items();
    stack->set_itemuid(1);
    stack->set_itemid(1001);
    stack->set_itemnum(1);
    server.Expect(CmdCode::LoadItemData).Reply(0, items);
    auto load = ItemDataManager::Instance().LoadData();
    ASSERT_TRUE(Finish(load));
    ASSERT_TRUE(load.Result());
    EXPECT_TRUE(SkillLogic::CanActivateWithMessage(*hero));
    // The single error comes from the first check, made before the item was loaded; the passing
    // check shows nothing.
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"601"}));
}

TEST_F(SkillLogicTest, EffectTextsAndIcons) {
    auto hero = Join();
    // Skill 21 is attack percent (level 2: 1250); skill 22 defense add (level 1: 10).
    const std::string percent = SkillLogic::Instance().GetSkillEffectString(*hero, 21, 2);
    EXPECT_NE(percent.find("12.5"), std::string::npos) << percent;
    const std::string flat = SkillLogic::Instance().GetSkillEffectString(*hero, 22, 1);
    EXPECT_NE(flat.find("10"), std::string::npos) << flat;
    // Leader 11 (effect 1 on attack, param1 1000): {0} = floor(attack × 0.1), {1} = 10.
    const int32_t attack = HeroLogic::Instance().GetHeroAttribute(*hero).GetAttrValue(1);
    const std::string leader = SkillLogic::Instance().GetSkillEffectString(*hero, 11, 1);
    // Integer division gives the same floor as the text, for example 1234 / 10 = 123.
    EXPECT_NE(leader.find(std::to_string(attack / 10)), std::string::npos) << leader;
    AssistHero assist;
    assist.attack = 1234;
    // The amount comes from the assist's own attack: 1234 × 0.1 = 123.4, floored to 123.
    const std::string assistText = SkillLogic::Instance().GetAssistSkillEffectStringLeader(assist, 11, 1);
    EXPECT_NE(assistText.find("123"), std::string::npos) << assistText;
    // A level without a row keeps the template's placeholders.
    EXPECT_NE(SkillLogic::Instance().GetSkillEffectString(*hero, 21, 99).find("{0}"), std::string::npos);

    EXPECT_EQ(SkillLogic::GetSkillIcon(21, 3), "Assets/Art/Icon/Skill/skill_wood.png");
    EXPECT_EQ(SkillLogic::GetLockedSkillIcon(21), "Assets/Art/Icon/Skill/skill_lock.png");
    EXPECT_EQ(SkillLogic::GetSkillIcon(21, 6), "Assets/Art/Icon/Skill/skill_.png");
}

}  // namespace
