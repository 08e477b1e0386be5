// The battle actions as the battle field plays them: where a melee attacker strikes from
// across deaths, the spell and ranged attackers that stay on their stands, the projectiles and
// their flight time; the front-skill heads sliding in and being used, refused or confirmed;
// the characters' hits (clamping, the server's hp on a mismatch, the training score), cures and
// facing; and the damage numbers' running totals, sizes, depths and return to their pool.

#include <algorithm>
#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/battle/DamageText.h"
#include "game/battle/SkillHead.h"
#include "game/core/ObjectPool.h"
#include "game/protocol/CmdCode.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace battletest;
using game::BattleField;
using game::Character;
using game::GamePhase;
using game::Gameplay;
namespace CmdCode = game::CmdCode;

namespace {

// Enemy stands of rows 0 and 1, front column; the friend stand of row 2, front column.
constexpr float kEnemyRow0Y = -5.0025f;
constexpr float kEnemyRow1Y = -3.45f;
constexpr float kFriendRow2Y = -1.8975f;

class PlaybackTest : public BattleTest {
protected:
    PlaybackTest() { Connect(); }

    // Plays `action` to its end; `sample` sees every frame.
    [[nodiscard]] bool Play(
        BattleField& field, const Proto::BattleAction& action, const std::function<void()>& sample = [] {}) {
        auto playing = field.PlayBattle({action});
        return host.RunUntil(
            [&] {
                sample();
                return playing.IsCompleted();
            },
            600, 16);
    }
    static bool Near(engine::Vec3 p, float x, float y) { return std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f; }
    int ActiveChildrenNamed(const BattleField& field, const std::string& prefix) {
        int n = 0;
        for (auto* child : field.GetGameObject().Children())
            n += child->ActiveSelf() && child->Name().rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(PlaybackTest, AMeleeAttackerRunsToTheNextTargetAfterADeathUnlessEveryTargetStays) {
    // Hero 1001 fights in melee at 1.5 before its target: before an enemy of the front column
    // that is x 2.07 - 1.5, well in front of its own stand (-2.07 + 1.035).
    for (const bool multiAtk : {false, true}) {
        SCOPED_TRACE(multiAtk ? "every target stays" : "the target changes at a death");
        auto* const fieldStarted = StartDungeon({Hero(1, 2, 1001, 1)}, {Monster(100, 0), Monster(101, 1, 2001, 900)});
        ASSERT_NE(fieldStarted, nullptr);
        BattleField& field = *fieldStarted;
        field.multiAtk = multiAtk;
        Character& attacker = *field.GetCharacterById(1);
        bool atFirst = false, atSecond = false;
        int32_t removedAt = -1;
        int frame = 0;
        ASSERT_TRUE(Play(field, Action(1, {Step({Hit(100, -900, 0)}), Step({Hit(101, -100, 800)})}), [&] {
            const engine::Vec3 p = attacker.GetTransform().LocalPosition();
            atFirst |= Near(p, 0.57f, kEnemyRow0Y);
            atSecond |= Near(p, 0.57f, kEnemyRow1Y);
            if (removedAt < 0 && !field.GetCharacterById(100)) removedAt = frame;
            ++frame;
        }));
        EXPECT_TRUE(atFirst);
        EXPECT_EQ(atSecond, !multiAtk);
        EXPECT_GE(removedAt, 0);  // the dead enemy left the id map at its impact
        EXPECT_EQ(field.GetCharacterById(101)->hp, 800);
        EXPECT_TRUE(Near(attacker.GetTransform().LocalPosition(), -2.07f, kFriendRow2Y));  // back home
        EXPECT_EQ(attacker.GetTransform().LocalScale().x, 1.0f);  // facing the enemies again
    }
}

// The battle closed while a melee attacker is on its way (the player left, or the scene was
// closed for another battle): the playback ends there, touching nothing of the gone field.
TEST_F(PlaybackTest, ABattleClosedDuringAnAttackEndsItsPlayback) {
    for (const int runFrames : {3, 30}) {
        SCOPED_TRACE(runFrames);
        auto* const fieldStarted = StartDungeon({Hero(1, 2, 1001, 1)}, {Monster(100, 0), Monster(101, 1, 2001, 900)});
        ASSERT_NE(fieldStarted, nullptr);
        BattleField& field = *fieldStarted;
        auto playing = field.PlayBattle({Action(1, {Step({Hit(100, -900, 0)}), Step({Hit(101, -100, 800)})}),
                                         Action(101, {Step({Hit(1, -50, 950)})})});
        host.RunFrames(runFrames, 16);
        ASSERT_FALSE(playing.IsCompleted());
        game::Game::Instance().Close();
        ASSERT_TRUE(host.RunUntil([&] { return playing.IsCompleted(); }, 200, 16));
        EXPECT_THROW(playing.Result(), engine::OperationCanceled) << "it ends as its waits would";
        EXPECT_EQ(game::Game::Instance().Get<Gameplay>(), nullptr);
    }
}

TEST_F(PlaybackTest, SpellAndRangedAttackersStayOnTheirStandsAndEachTargetGetsAProjectile) {
    auto* const fieldStarted = StartDungeon({Hero(2, 0, 1002, 2), Hero(4, 1, 1004, 4)},
                                            {Monster(100, 0), Monster(101, 1), Monster(102, 2)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    Character& spell = *field.GetCharacterById(2);
    const engine::Vec3 spellHome = spell.GetTransform().LocalPosition();
    bool spellMoved = false;
    ASSERT_TRUE(Play(field, Action(2, {Step({Hit(100, -10, 890), Hit(101, -10, 890)})}), [&] {
        spellMoved |= !Near(spell.GetTransform().LocalPosition(), spellHome.x, spellHome.y);
    }));
    EXPECT_FALSE(spellMoved);
    EXPECT_EQ(field.GetCharacterById(101)->hp, 890);

    Character& ranged = *field.GetCharacterById(4);
    ASSERT_NE(ranged.flyPool, nullptr);
    const engine::Vec3 rangedHome = ranged.GetTransform().LocalPosition();
    int mostInFlight = 0;
    bool rangedMoved = false;
    ASSERT_TRUE(Play(field, Action(4, {Step({Hit(100, -5, 885), Hit(101, -5, 885), Hit(102, -5, 895)})}), [&] {
        mostInFlight = std::max(mostInFlight, ActiveChildrenNamed(field, "Fly1004"));
        rangedMoved |= !Near(ranged.GetTransform().LocalPosition(), rangedHome.x, rangedHome.y);
    }));
    EXPECT_EQ(mostInFlight, 3);  // one projectile per character hit, all at once
    EXPECT_FALSE(rangedMoved);
    // The action waited for the flights: every hit has landed when it ends.
    EXPECT_EQ(ActiveChildrenNamed(field, "Fly1004"), 0);
    EXPECT_EQ(field.GetCharacterById(102)->hp, 895);
}

TEST_F(PlaybackTest, AFlightLastsTheHorizontalDistanceAtTheFlySpeed) {
    auto* const fieldStarted = StartDungeon({Hero(4, 0, 1004, 4)}, {Monster(100, 0), Monster(101, 7)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    const Character& ranged = *field.GetCharacterById(4);
    const float a = ranged.GetTransform().LocalPosition().x;
    ASSERT_FLOAT_EQ(a, -2.07f);
    // Hero 1004's projectile leaves 50 hundredths in front of it and flies 1200 hundredths a
    // second: single precision, in this order.
    for (int32_t target : {100, 101}) {
        SCOPED_TRACE(target);
        const float endX = field.GetCharacterById(target)->GetTransform().LocalPosition().x;
        const float startX = a + 1.0f * static_cast<float>(50) * 0.01f;
        const float hSpeed = static_cast<float>(1200) / 100;
        EXPECT_EQ(BattleField::FlightDuration(ranged, *field.GetCharacterById(target)), std::abs(startX - endX) / hSpeed);
    }
    EXPECT_NEAR(BattleField::FlightDuration(ranged, *field.GetCharacterById(101)), (4.14f + 1.57f) / 12, 1e-6);
}

TEST_F(PlaybackTest, AFullChargeSlidesAHeadInAndUsingItChangesTheBoardOnlyWhenTheServerAgrees) {
    auto owner = Hero(1, 0, 1001, 1);
    owner.mutable_frontskill()->set_skillid(5001);
    owner.mutable_frontskill()->set_skilllevel(1);
    owner.mutable_frontskill()->set_triggernum(4);
    auto* const fieldStarted = StartDungeon({owner}, {Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    Gameplay& scene = *game::Game::Instance().Get<Gameplay>();
    Character& hero = *field.GetCharacterById(1);
    ASSERT_TRUE(field.skillHeadList.empty());

    hero.UpdateEnergy(4);
    ASSERT_EQ(field.skillHeadList.size(), 1u);
    game::SkillHead& head = *field.skillHeadList[0];
    EXPECT_FLOAT_EQ(head.GetTransform().LocalPosition().x, 6.0f);
    host.RunFrames(70, 16);  // the slide takes a second
    EXPECT_NEAR(head.GetTransform().LocalPosition().x, -5.2f, 1e-4);
    EXPECT_FLOAT_EQ(head.GetTransform().LocalPosition().y, -4.77f);
    hero.UpdateEnergy(5);  // already shown: no second head
    EXPECT_EQ(field.skillHeadList.size(), 1u);

    // Refused: the board takes input again, and head, charge and board stay.
    server.Expect(CmdCode::UseFrontSkill).ReplyWithoutBody(3);
    const auto before = Cells(scene);
    TouchField(field, head.GetTransform().LocalPosition());
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::UseFrontSkill) == 1 && scene.phase == GamePhase::Prepare; }));
    EXPECT_EQ(field.skillHeadList.size(), 1u);
    EXPECT_EQ(hero.frontSkill->energy, 5);
    EXPECT_EQ(Cells(scene), before);
    EXPECT_EQ(field.aimSelf, 0);  // a press on a head aims nothing

    // Agreed: the new board, an empty charge, the head leaves the list and rides on its owner.
    Proto::CmdUseFrontSkillRspMsg used;
    *used.mutable_beads() = Board({"666666", "555555", "444444", "333333", "222222"});
    server.Expect(CmdCode::UseFrontSkill).Reply(0, used);
    TouchField(field, head.GetTransform().LocalPosition());
    ASSERT_TRUE(host.RunUntilIo([&] { return field.skillHeadList.empty(); }));
    EXPECT_THAT(Cells(scene), testing::ElementsAre("666666", "555555", "444444", "333333", "222222"));
    EXPECT_EQ(hero.frontSkill->energy, 0);
    EXPECT_EQ(scene.phase, GamePhase::Block);
    ASSERT_TRUE(host.RunUntil([&] { return scene.phase == GamePhase::Prepare; }, 60));
    EXPECT_TRUE(hero.skillHead);
    Proto::CmdUseFrontSkillReqMsg request;
    const auto sent = server.Received().back();
    ASSERT_TRUE(request.ParseFromArray(sent.body.data(), static_cast<int>(sent.body.size())));
    EXPECT_EQ(request.id(), 1);
    field.ClearTurn();
    EXPECT_FALSE(hero.skillHead);
}

TEST_F(PlaybackTest, WithTheConfirmSettingAHeadAsksFirstAndSendsNothingUntilConfirmed) {
    world->confirmSkill = true;
    messages->texts.clear();
    auto owner = Hero(1, 0, 1001, 1);
    owner.mutable_frontskill()->set_skillid(5001);
    owner.mutable_frontskill()->set_skilllevel(1);
    owner.mutable_frontskill()->set_triggernum(2);
    owner.mutable_frontskill()->set_energy(2);
    auto* const fieldStarted = StartDungeon({owner}, {Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    ASSERT_EQ(field.skillHeadList.size(), 1u);
    TouchField(field, field.skillHeadList[0]->GetTransform().LocalPosition());
    ASSERT_EQ(messages->dialogs.size(), 1u);
    EXPECT_EQ(messages->dialogs[0].kind, "confirm");
    host.RunFrames(10, 16);
    EXPECT_EQ(server.Count(CmdCode::UseFrontSkill), 0);
    EXPECT_EQ(field.aimSelf, 0);

    server.Expect(CmdCode::UseFrontSkill).Reply(0, Proto::CmdUseFrontSkillRspMsg());
    messages->dialogs[0].ok();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::UseFrontSkill) == 1; }));
}

TEST_F(PlaybackTest, HitsClampAtZeroTakeTheServersHpOnAMismatchAndCuresFillTheBarExactly) {
    auto* const fieldStarted = StartDungeon({Hero(1, 0, 1001, 1, 1000, 100, 1000)}, {Monster(100, 0, 2001, 900)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    Character& enemy = *field.GetCharacterById(100);
    Character& hero = *field.GetCharacterById(1);

    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> entries;  // difHp, the server's hp
        int32_t hp;
    } cases[] = {
        {"two entries in agreement", {{-100, 800}, {-50, 750}}, 750},
        {"a mismatch takes the server's", {{-100, 600}}, 600},
        {"the client's sum is held at zero", {{-5000, 3}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::TargetInfo info;
        info.attacker = engine::Ref<Character>(hero);
        info.target = engine::Ref<Character>(enemy);
        info.attackerElement = hero.element;
        for (auto [dif, hp] : c.entries) info.actionTargets.push_back(Hit(100, dif, hp));
        auto hit = enemy.Damaged(info, 0, 1);
        ASSERT_TRUE(host.RunUntil([&] { return hit.IsCompleted(); }, 120));
        EXPECT_EQ(enemy.hp, c.hp);
    }

    hero.hp = 900;
    hero.Cured(&hero, 500, true);
    EXPECT_EQ(hero.hp, 1000);

    // A server hp of 0 removes the character before its hit shows anything.
    game::TargetInfo kill;
    kill.attacker = engine::Ref<Character>(hero);
    kill.target = engine::Ref<Character>(enemy);
    kill.actionTargets = {Hit(100, -3, 0)};
    auto last = enemy.Damaged(kill, 0, 1);
    EXPECT_EQ(field.GetCharacterById(100), nullptr);
    engine::Ref<Character> dying(enemy);
    ASSERT_TRUE(host.RunUntil([&] { return !dying; }, 100));  // flies off and is destroyed
}

TEST_F(PlaybackTest, TrainingCombatCountsEachHpLossOfAnEnemy) {
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Proto::CmdStartGameplayTrainCombatRspMsg rsp;
    *rsp.mutable_beads() = Board({"612345", "123456", "234561", "345612", "456123"});
    *rsp.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0, 2001, 900)});
    ASSERT_TRUE(scene.StartUpTrainCombat(rsp));
    ASSERT_TRUE(UntilPrepare(scene));
    flow->totalDamage = 1000;
    // The loss counts before the server's correction; a heal of an enemy does not count.
    ASSERT_TRUE(Play(*scene.battleField, Action(1, {Step({Hit(100, -200, 700), Hit(100, -100, 650), Hit(100, 30, 680)})})));
    EXPECT_EQ(flow->totalDamage, 1300);
    EXPECT_EQ(flow->shownScore, 1300);
    EXPECT_EQ(scene.battleField->GetCharacterById(100)->hp, 680);
}

TEST_F(PlaybackTest, FacingFollowsTheSignOnlyAndKeepsTheSizeOfTheFigure) {
    auto* const fieldStarted = StartDungeon({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    Character& c = *field.GetCharacterById(100);
    ASSERT_TRUE(c.bodyRoot);
    c.bodyRoot->GetTransform().SetLocalScale({-1.3f, 1.3f, 1});
    c.faceSide = -1;
    struct Case {
        int32_t s;
        int32_t face;
        float scaleX;
    } cases[] = {{0, -1, -1.3f}, {-7, -1, -1.3f}, {5, 1, 1.3f}, {1, 1, 1.3f}, {-1, -1, -1.3f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.s);
        c.SetFaceSide(k.s);
        EXPECT_EQ(c.faceSide, k.face);
        EXPECT_FLOAT_EQ(c.bodyRoot->GetTransform().LocalScale().x, k.scaleX);
    }
}

TEST_F(PlaybackTest, ADamageNumberAddsUpOneAttackGrowsPerStepAndLeavesAfterTheLast) {
    auto* const fieldStarted = StartDungeon({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    ASSERT_NE(field.damagePool, nullptr);
    game::DamageText::count = 0;
    auto& object = field.damagePool->Spawn(&field.GetGameObject());
    object.SetActive(true);
    auto& number = *object.GetComponent<game::DamageText>();
    struct Case {
        int32_t damage, step;
        bool last;
        const char* shown;
        float settled;
    } cases[] = {
        {-120, 0, false, "-120", 1.0f},
        {-30, 1, false, "-150", 1.1f},
        {-50, 2, true, "-200", 1.2f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        number.PlayNewDamage(c.damage, c.step, c.last, game::NumberRoom{}, -3.0f);
        EXPECT_EQ(number.textNum->text, c.shown);
        EXPECT_FLOAT_EQ(number.GetTransform().LocalPosition().z, -3.0f - static_cast<float>(n++) * 0.00001f);
        host.RunFrames(50, 16);  // 0.8 s: popped and settled
        EXPECT_NEAR(number.GetTransform().LocalScale().x, c.settled, 1e-4);
    }
    host.RunFrames(40, 16);  // the last call sent it off: it faded and went back to its pool
    EXPECT_FALSE(object.ActiveSelf());

    // Taken again, it starts its total afresh; a positive total shows no sign.
    auto& again = *field.damagePool->Spawn(&field.GetGameObject()).GetComponent<game::DamageText>();
    again.GetGameObject().SetActive(true);
    again.PlayNewDamage(40, 0, true, game::NumberRoom{}, -3.0f);
    EXPECT_EQ(again.textNum->text, "40");

    // Totals past the range of a damage stop at its ends.
    again.PlayNewDamage(INT32_MAX, 1, false, game::NumberRoom{}, -3.0f);
    EXPECT_EQ(again.textNum->text, std::to_string(INT32_MAX));
    again.totalDamage = 0;
    again.PlayNewDamage(INT32_MIN, 1, false, game::NumberRoom{}, -3.0f);
    again.PlayNewDamage(-1, 2, false, game::NumberRoom{}, -3.0f);
    EXPECT_EQ(again.textNum->text, std::to_string(INT32_MIN));
}

}  // namespace
