// The battle field: stand places, fronts, the roster's start-up with its skill heads, new
// monsters and the boss change, aiming with and without a sniper and an aim the server
// refuses, the leader skills and the turn's shown values, the team display of the team setup,
// and fighters reused from their pool in the next battle.

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/battle/ElementText.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstSkill.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/battle/SkillHead.h"
#include "game/core/ObjectPool.h"
#include "game/protocol/CmdCode.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/support/NetWaits.h"

using namespace battletest;
using game::BattleField;
using game::Character;
using game::Gameplay;
namespace CmdCode = game::CmdCode;
using testing::ElementsAre;

namespace {

class BattleFieldTest : public BattleTest {
protected:
    BattleFieldTest() { Connect(); }

    [[nodiscard]] BattleField* Start(std::vector<Proto::BattleObjData> friends, std::vector<Proto::BattleObjData> enemies,
                                     std::vector<Proto::LeaderSkillData> leaders = {}) {
        return StartDungeon(std::move(friends), std::move(enemies), std::move(leaders));
    }
    static Proto::LeaderSkillData Leader(int32_t owner, int32_t skill, int32_t level, int32_t attack) {
        Proto::LeaderSkillData data;
        data.set_ownerid(owner);
        data.set_skillid(skill);
        data.set_skilllevel(level);
        data.set_leaderattackvalue(attack);
        return data;
    }
    // A tap on the figure standing on `side`'s stand (row, column).
    void TouchStand(const BattleField& field, int32_t side, int32_t row, int32_t column) {
        const engine::Vec3 stand = BattleField::GetCharacterPosition(side, row, column);
        TouchField(field, {stand.x, stand.y + 1.0f, 0});
    }
    static std::vector<int32_t> Ids(const std::vector<Character*>& list) {
        std::vector<int32_t> ids;
        for (auto* c : list) ids.push_back(c->id);
        return ids;
    }
};

TEST(StandPlaces, FriendsOnTheLeftTopRowFirstEnemiesOnTheRightBottomRowFirst) {
    struct Case {
        int32_t side, pos;
        float x, y;
    } cases[] = {
        {0, 7, -4.14f, -1.8975f},  // row 2, back column
        {1, 7, 4.14f, -1.8975f},
        {0, 0, -2.07f, 1.2075f},   // the top of the friend front column
        {1, 0, 2.07f, -5.0025f},   // the bottom of the enemy front column
        {0, 4, -2.07f, -5.0025f},
        {1, 9, 4.14f, 1.2075f},
        {0, 1, -2.07f, -0.345f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.pos);
        const auto p = BattleField::GetCharacterPosition(c.side, c.pos % 5, c.pos / 5);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, c.y * 0.01f - 2.5f);
    }
}

TEST_F(BattleFieldTest, TheFrontTakesTheFrontColumnOrElseTheBackOfEachRow) {
    auto* const fieldStarted = Start({Hero(1, 0, 1001, 1)}, {Monster(100, 0), Monster(101, 5), Monster(102, 6), Monster(103, 3)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    // Row 0 has both columns, row 1 only its back, row 3 only its front.
    EXPECT_THAT(Ids(field.sides[1]->GetFront()), ElementsAre(100, 102, 103));
    EXPECT_THAT(Ids(field.GetSideCharacter(0)), ElementsAre(1));
    EXPECT_EQ(field.GetCharacter(1, 1, 1)->id, 102);
    EXPECT_EQ(field.GetCharacterById(101)->standY, 1);
    // The walk-ins, which may outlast the opening drop, end on the stands.
    Character* back = field.GetCharacterById(102);
    ASSERT_TRUE(host.RunUntil([&] { return back->GetTransform().LocalPosition().x < 4.1401f; }, 100, 50));
    const auto p = back->GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, 4.14f, 1e-4);
    EXPECT_NEAR(p.y, -3.45f, 1e-4);
}

TEST_F(BattleFieldTest, ReadyFrontSkillsShowTheirHeadsAtStartOnlyWhenTheBattleIsOperable) {
    auto ready = Hero(1, 0, 1001, 1);
    ready.mutable_frontskill()->set_triggernum(3);
    ready.mutable_frontskill()->set_energy(3);
    auto second = Hero(2, 1, 1002, 2);
    *second.mutable_frontskill() = ready.frontskill();
    auto* const fieldStarted = Start({ready, second, Hero(3, 2, 1003, 3)}, {Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    ASSERT_EQ(field.skillHeadList.size(), 2u);
    EXPECT_FLOAT_EQ(field.skillHeadList[0]->GetTransform().LocalPosition().y, -4.77f);
    EXPECT_FLOAT_EQ(field.skillHeadList[1]->GetTransform().LocalPosition().y, -2.87f);
    EXPECT_FALSE(field.GetCharacterById(3)->energyBar->GetGameObject().ActiveSelf());  // no front skill, no bar

    // The lower head's owner dies: the upper one moves down in 0.2 s.
    field.RemoveCharacterOnDie(*field.GetCharacterById(1));
    ASSERT_EQ(field.skillHeadList.size(), 1u);
    host.RunFrames(15, 20);
    EXPECT_NEAR(field.skillHeadList[0]->GetTransform().LocalPosition().y, -4.77f, 1e-4);

    // A trial plays by itself: no head, though the charge is full.
    auto* const trialStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_TRIAL);
    ASSERT_NE(trialStarted, nullptr);
    Gameplay& trial = *trialStarted;
    Proto::CmdStartGameplayTrialRspMsg start;
    *start.mutable_battlefield() = Field({ready}, {Monster(100, 0)});
    ASSERT_TRUE(trial.StartUpTrial(start));
    EXPECT_TRUE(trial.battleField->skillHeadList.empty());
}

TEST_F(BattleFieldTest, NewMonstersAndABossChange) {
    messages->texts[206] = "援军";
    messages->texts[207] = "首领变身";
    auto* const fieldStarted = Start({Hero(1, 0, 1001, 1)}, {Monster(100, 0, 2001, 900)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    auto none = field.AddNewMonsters({});
    ASSERT_TRUE(host.RunUntil([&] { return none.IsCompleted(); }, 5));
    EXPECT_TRUE(messages->dialogs.empty());

    field.ChangeMonster(Monster(200, 3));  // an empty stand: nothing at all
    EXPECT_TRUE(messages->dialogs.empty());
    EXPECT_EQ(field.GetCharacterById(200), nullptr);

    field.GetCharacterById(100)->hp = 400;
    Character* old = field.GetCharacterById(100);
    field.ChangeMonster(Monster(201, 0, 2002, 1500));
    ASSERT_EQ(messages->dialogs.size(), 1u);
    EXPECT_EQ(messages->dialogs[0].text, "首领变身");
    Character* boss = field.GetCharacterById(201);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->hp, 400);  // the new figure keeps the hp of the one it replaces
    EXPECT_EQ(field.GetCharacter(1, 0, 0), boss);
    EXPECT_THAT(Ids(field.GetSideCharacter(1)), ElementsAre(201));
    engine::Ref<Character> leaving(old);
    host.RunFrames(80, 50);  // the old one walks out and goes back to the pool
    EXPECT_FALSE(leaving->GetGameObject().ActiveSelf());
    EXPECT_EQ(field.GetCharacterById(100), nullptr);

    auto wave = field.AddNewMonsters({Monster(300, 1), Monster(301, 2)});
    ASSERT_TRUE(host.RunUntil([&] { return wave.IsCompleted(); }, 50));
    EXPECT_EQ(messages->dialogs.size(), 2u);
    EXPECT_EQ(messages->dialogs[1].text, "援军");
    EXPECT_NE(field.GetCharacterById(301), nullptr);
}

TEST_F(BattleFieldTest, AnEnemyBehindTheFrontIsAimedOnlyWithASniperAmongTheFriends) {
    auto* const fieldStarted = Start({Hero(1, 0, 1001, 1)}, {Monster(100, 0), Monster(101, 5), Monster(102, 1)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    TouchStand(field, 1, 0, 1);  // 101 stands behind 100
    EXPECT_EQ(field.aimEnemy, 0);
    TouchStand(field, 1, 0, 0);
    EXPECT_EQ(field.aimEnemy, 100);
    EXPECT_TRUE(field.GetCharacterById(100)->AimShown());
    TouchStand(field, 1, 1, 0);
    TouchStand(field, 1, 1, 0);  // again: the mark restarts and the server hears it again
    EXPECT_EQ(field.aimEnemy, 102);
    EXPECT_FALSE(field.GetCharacterById(100)->AimShown());
    TouchStand(field, 0, 0, 0);  // a friend needs no front
    EXPECT_EQ(field.aimSelf, 1);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::AimTarget) == 4; }));
    EXPECT_EQ(field.aimEnemy, 102);  // nothing waits for the replies

    // With a sniper the enemy behind the front can be aimed; the sniper's death keeps that aim,
    // its own test still counting the dying sniper.
    auto* const snipedStarted = Start({Hero(1, 0, 1004, 4), Hero(2, 1, 1001, 1)}, {Monster(100, 0), Monster(101, 5)});
    ASSERT_NE(snipedStarted, nullptr);
    BattleField& sniped = *snipedStarted;
    TouchStand(sniped, 1, 0, 1);
    EXPECT_EQ(sniped.aimEnemy, 101);
    sniped.RemoveCharacterOnDie(*sniped.GetCharacterById(1));
    EXPECT_EQ(sniped.aimEnemy, 101);
    // Without a sniper left, the aim goes at the next check, here the front's own death.
    sniped.RemoveCharacterOnDie(*sniped.GetCharacterById(100));
    EXPECT_EQ(sniped.aimEnemy, 0);
}

// An aim the server does not take goes back to the one it took last (or to none); only the
// reply to a side's latest tap may move the mark, whichever character that tap aimed.
TEST_F(BattleFieldTest, AnAimTheServerRefusesIsTakenBack) {
    auto* const fieldStarted = Start({Hero(1, 0, 1001, 1), Hero(2, 1, 1002, 2)}, {Monster(100, 0), Monster(102, 1)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    auto aimed = [&](int32_t id) { return field.GetCharacterById(id)->AimShown(); };
    auto answered = [&](int n) { return host.RunUntilIo([&] { return server.Count(CmdCode::AimTarget) == n; }); };

    server.Expect(CmdCode::AimTarget).ReplyWithoutBody(0);
    TouchStand(field, 1, 0, 0);
    ASSERT_TRUE(answered(1));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    server.Expect(CmdCode::AimTarget).Hold().ReplyWithoutBody(5);
    TouchStand(field, 1, 1, 0);
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(field.aimEnemy, 102) << "the mark moves at once";
    EXPECT_TRUE(aimed(102));
    ASSERT_TRUE(testsupport::ReleaseHeldAndWait(server, host));
    EXPECT_EQ(field.aimEnemy, 100) << "back on the enemy the server took";
    EXPECT_TRUE(aimed(100));
    EXPECT_FALSE(aimed(102));

    // A refused first tap, then a second on the same enemy that the server takes: the mark stays.
    server.Expect(CmdCode::AimTarget).ReplyWithoutBody(5);
    server.Expect(CmdCode::AimTarget).ReplyWithoutBody(0);
    TouchStand(field, 1, 1, 0);
    TouchStand(field, 1, 1, 0);
    ASSERT_TRUE(answered(4));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(field.aimEnemy, 102);
    EXPECT_TRUE(aimed(102));
    EXPECT_FALSE(aimed(100));

    // A friend never taken by the server loses its mark on a refusal; the enemy's aim is kept.
    server.Expect(CmdCode::AimTarget).Hold().ReplyWithoutBody(5);
    TouchStand(field, 0, 0, 0);
    ASSERT_TRUE(answered(5));
    EXPECT_TRUE(aimed(1));
    ASSERT_TRUE(testsupport::ReleaseHeldAndWait(server, host));
    EXPECT_EQ(field.aimSelf, 0);
    EXPECT_FALSE(aimed(1));
    EXPECT_EQ(field.aimEnemy, 102);
}

TEST_F(BattleFieldTest, TheTurnsShownAttackFollowsGroupsCombosAndLeaderSkills) {
    auto hero = Hero(1, 0, 1001, 1);
    hero.set_combobonus(2500);
    auto* const fieldStarted = Start({hero}, {Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    Character& c = *field.GetCharacterById(1);
    field.ApplyBeadPower(3, 0, c);
    EXPECT_EQ(c.attackText->text->text, "1000");
    field.ApplyBeadPower(4, 1, c);
    EXPECT_EQ(c.atkRate, 2.5);
    EXPECT_EQ(c.attackText->text->text, "2500");
    field.combo = 1;
    EXPECT_FALSE(field.EndUpdateCombo());  // a combo of 1: no bonus, no pause
    field.combo = 2;
    EXPECT_TRUE(field.EndUpdateCombo());
    EXPECT_EQ(c.comboRate, 1.25);
    EXPECT_EQ(c.attackText->text->text, "3125");
    EXPECT_EQ(c.attackText->addText->text, "125%");
    field.RoundStart();
    EXPECT_EQ(c.atkRate, 0.0);
    EXPECT_EQ(c.comboRate, 1.0);
    EXPECT_EQ(field.combo, 0);
}

TEST_F(BattleFieldTest, LeaderSkillsAddFromTheLeaderThenMultiplyAndEndWithTheLeader) {
    // Skill 11 level 3 adds 30% of the leader's attack to its own; skill 12 level 2 raises
    // every attribute of water friends by 20%.
    auto* const fieldStarted = Start({Hero(1, 0, 1002, 2, 1000), Hero(2, 1, 1001, 1, 1000)}, {Monster(100, 0)},
                                     {Leader(1, 11, 3, 1235), Leader(1, 12, 2, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    BattleField& field = *fieldStarted;
    EXPECT_EQ(field.GetLeaderBuffedAttr(1, game::ConstAttr::ATTR_ATTACK, 1000), 1644);
    EXPECT_EQ(field.GetLeaderBuffedAttr(2, game::ConstAttr::ATTR_ATTACK, 1000), 1370);  // fire: no 20%
    EXPECT_EQ(field.GetLeaderBuffedAttr(2, game::ConstAttr::ATTR_RECOVERY, 100), 100);  // skill 11 is attack only
    Character& fire = *field.GetCharacterById(2);
    field.ApplyBeadPower(3, 0, fire);
    EXPECT_EQ(fire.attackText->text->text, "1370");

    // The leader dies: the old sets count until the next evaluation, then nobody gains.
    field.RemoveCharacterOnDie(*field.GetCharacterById(1));
    EXPECT_EQ(field.GetLeaderBuffedAttr(2, game::ConstAttr::ATTR_ATTACK, 1000), 1370);
    field.TriggerLeaderSkill();
    EXPECT_EQ(field.GetLeaderBuffedAttr(2, game::ConstAttr::ATTR_ATTACK, 1000), 1000);

    // A count of distinct elements: every friend while exactly that many stand.
    auto* const countedStarted = Start({Hero(1, 0, 1001, 1), Hero(2, 1, 1002, 2), Hero(3, 2, 1003, 3)}, {Monster(100, 0)});
    ASSERT_NE(countedStarted, nullptr);
    BattleField& counted = *countedStarted;
    game::LeaderSkill skill;
    skill.ownerId = 1;
    skill.triggerType = game::ConstSkill::SKILL_LEAD_TRIGGER_ELEMENT_COUNT;
    skill.triggerParam = 3;
    skill.effectType = game::ConstSkill::SKILL_LEAD_EFFECT_MUL_ATTR;
    skill.effectValue = 5000;
    counted.leaderSkills = {skill};
    counted.TriggerLeaderSkill();
    EXPECT_EQ(counted.GetLeaderBuffedAttr(3, game::ConstAttr::ATTR_ATTACK, 1000), 1500);
    counted.RemoveCharacterOnDie(*counted.GetCharacterById(3));
    counted.TriggerLeaderSkill();
    EXPECT_EQ(counted.GetLeaderBuffedAttr(2, game::ConstAttr::ATTR_ATTACK, 1000), 1000);
}

TEST_F(BattleFieldTest, ATeamShowsOnTheFriendStandsWithItsAssistOnlyInAssistModes) {
    flow->battleType = game::ConstGameplay::BATTLE_TYPE_CHALLENGE;
    auto open = game::Game::Instance().Open<game::Gameplay>();
    ASSERT_TRUE(host.RunUntil([&] { return open.IsCompleted(); }, 20));
    Gameplay& scene = *game::Game::Instance().Get<game::Gameplay>();
    host.Step();
    BattleField& field = *scene.battleField;
    ASSERT_TRUE(field.InitializeBase());
    game::TeamDisplay team;
    team.heroes = {{0, 501}, {6, 502}, {3, 0}};
    team.assistHero = game::AssistHeroData{9, 1004, 30, 5000, 700, 100, 60, 90};
    auto owned = [](int64_t uid) -> std::optional<game::TeamHero> {
        if (uid == 501) return game::TeamHero{1001, 20, 2};
        if (uid == 502) return game::TeamHero{1002, 1, 1};
        return std::nullopt;
    };
    field.ShowTeam(team, game::ConstGameplay::BATTLE_TYPE_CHALLENGE, owned);
    EXPECT_TRUE(field.standPoints->ActiveSelf());
    ASSERT_EQ(field.GetSideCharacter(0).size(), 3u);
    Character* assist = field.GetCharacter(0, 3, 0);
    ASSERT_NE(assist, nullptr);
    EXPECT_TRUE(assist->assist);
    EXPECT_EQ(assist->maxHp, 5000);
    Character* levelled = field.GetCharacter(0, 0, 0);
    EXPECT_EQ(levelled->atk, game::PropHero::Get(1001)->Attribute(game::ConstAttr::ATTR_ATTACK, 20, 2));
    EXPECT_TRUE(levelled->teamInfo->ActiveSelf());
    EXPECT_FALSE(levelled->topInfo->ActiveSelf());
    EXPECT_TRUE(field.objMap.empty());  // team characters are no battle characters

    // A touch selects the figure standing there; an assist replaces the occupant of its stand.
    const engine::Vec3 stand = BattleField::GetCharacterPosition(0, 1, 1);
    EXPECT_EQ(field.SelectCharacterByPos({stand.x + 0.5f, stand.y + 0.8f, 0}), field.GetCharacter(0, 1, 1));
    EXPECT_EQ(field.SelectCharacterByPos({stand.x, stand.y + 1.2f, 0}), nullptr);
    field.AddTeamAssistCharacter(0, *team.assistHero);
    EXPECT_TRUE(field.GetCharacter(0, 0, 0)->assist);
    EXPECT_EQ(field.GetSideCharacter(0).size(), 3u);

    field.ShowTeam(team, game::ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, owned);  // no assist in training combat
    EXPECT_EQ(field.GetCharacter(0, 3, 0), nullptr);
    field.ClearTeam();
    EXPECT_TRUE(field.GetSideCharacter(0).empty());
}

// What can be told of a fighter: the character's values and, for every part, its activity,
// placement and look (pictures, texts, figures), the figure it stands in included.
std::string Fingerprint(const Character& c) {
    std::ostringstream out;
    out << "id " << c.id << " side " << c.side << " stand " << c.standX << c.standY << " type " << c.type << " hero " << c.heroId
        << " monster " << c.monsterId << " level " << c.level << " element " << c.element << " hp " << c.hp << "/" << c.maxHp
        << " atk " << c.atk << " rec " << c.recovery << " rates " << c.atkRate << " " << c.recoveryRate << " " << c.comboRate
        << " multi " << c.multiTarget << c.multiRecoveryTarget << " skill " << (c.frontSkill ? c.frontSkill->energy : -1)
        << " head " << static_cast<bool>(c.skillHead) << " face " << c.faceSide << " anim " << c.animationStr.value_or("-")
        << " loaded " << c.loadComplete << " pools " << (c.hitPool != nullptr) << (c.flyPool != nullptr) << " number "
        << static_cast<bool>(c.damageText) << " field " << (c.battleField.Get() != nullptr) << "\n";
    std::function<void(const engine::GameObject&, int)> part = [&](const engine::GameObject& o, int depth) {
        const auto& t = o.GetTransform();
        const engine::Vec3 p = t.LocalPosition(), s = t.LocalScale();
        out << std::string(static_cast<size_t>(depth), ' ') << o.Name() << (o.ActiveSelf() ? " on" : " off") << " at "
            << p.x << "," << p.y << "," << p.z << " rot " << t.LocalRotation() << " scale " << s.x << "," << s.y << "," << s.z;
        if (const auto* sprite = o.GetComponent<engine::SpriteRenderer>())
            out << " sprite " << (sprite->sprite ? sprite->sprite->address : "-") << " " << sprite->color.r << ","
                << sprite->color.g << "," << sprite->color.b << "," << sprite->color.a << " size " << sprite->size.x << ","
                << sprite->size.y;
        if (const auto* text = o.GetComponent<engine::TextMesh>())
            out << " text \"" << text->text << "\" " << text->color.r << "," << text->color.g << "," << text->color.b << ","
                << text->color.a;
        if (const auto* figure = o.GetComponent<engine::SkeletonAnimation>())
            out << " figure " << figure->AnimationName() << " loop " << figure->loop;
        out << "\n";
        for (const engine::GameObject* child : o.Children()) part(*child, depth + 1);
    };
    part(c.GetGameObject(), 0);
    return out.str();
}

// Hero 1002 attacks monster 101 (which survives) and is struck back; hero 1001, with a full
// charge, shows its skill head. The clean-up comes in the middle of the blows.
TEST_F(BattleFieldTest, FightersBackFromTheirPoolStartTheNextBattleAsNewOnesDo) {
    auto charged = Hero(1, 0, 1001, 1);
    charged.mutable_frontskill()->set_triggernum(3);
    charged.mutable_frontskill()->set_energy(3);
    auto* const firstStarted = Start({charged, Hero(2, 6, 1002, 2), Hero(3, 2, 1003, 3)}, {Monster(100, 0), Monster(101, 1, 2001, 900)});
    ASSERT_NE(firstStarted, nullptr);
    BattleField& first = *firstStarted;
    ASSERT_EQ(first.skillHeadList.size(), 1u);
    std::vector<engine::Ref<engine::GameObject>> before;
    for (int32_t side = 0; side < 2; ++side)
        for (Character* c : first.GetSideCharacter(side)) before.emplace_back(c->GetGameObject());
    auto playing = first.PlayBattle({Action(2, {Step({Hit(101, -300, 600)})}), Action(101, {Step({Hit(2, -200, 800)})})});
    ASSERT_TRUE(host.RunUntil([&] { return first.GetCharacterById(2)->animationStr == std::string("attack"); }, 200, 16));
    host.RunFrames(4, 16);
    ASSERT_FALSE(playing.IsCompleted());
    game::ObjectPool* pool = first.characterPool;
    ASSERT_NE(pool, nullptr);

    // The next battle: another roster, on other stands, with another front skill.
    auto other = Hero(11, 3, 1004, 4);
    other.mutable_frontskill()->set_triggernum(5);
    other.mutable_frontskill()->set_energy(1);
    const auto next = [&] {
        return std::make_pair(std::vector<Proto::BattleObjData>{other, Hero(12, 5, 1001, 1)},
                              std::vector<Proto::BattleObjData>{Monster(110, 4, 2001, 700), Monster(111, 7), Monster(112, 2)});
    };
    // What each fighter shows; none (and the test failed) when the battle does not start.
    auto play = [&](const char* what) -> std::optional<std::map<int32_t, std::string>> {
        SCOPED_TRACE(what);
        std::map<int32_t, std::string> shown;
        auto [friends, enemies] = next();
        BattleField* field = Start(friends, enemies);
        if (!field) return std::nullopt;
        host.RunFrames(20, 50);  // the figures in place, whatever the last battle left going
        for (int32_t side = 0; side < 2; ++side)
            for (Character* c : field->GetSideCharacter(side)) shown[c->id] = Fingerprint(*c);
        return shown;
    };
    auto putAway = [&] {
        game::Game::Instance().Get<Gameplay>()->CleanUp();
        game::Game::Instance().Close();
        host.Step();
    };
    putAway();
    EXPECT_EQ(pool->ParkedCount(), 5u);
    const auto reusedShown = play("reused");
    ASSERT_TRUE(reusedShown);
    const auto& reused = *reusedShown;
    int taken = 0;
    for (const auto& ref : before) taken += ref && ref->ActiveInHierarchy();
    EXPECT_EQ(taken, 5) << "every fighter of the next battle came from the pool";
    putAway();
    pool->ClearPool();
    host.Step();
    const auto freshShown = play("fresh");
    ASSERT_TRUE(freshShown);
    const auto& fresh = *freshShown;
    ASSERT_EQ(reused.size(), 5u);
    for (const auto& [id, shown] : fresh) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(reused.count(id));
        EXPECT_EQ(reused.at(id), shown);
    }
}

}  // namespace
