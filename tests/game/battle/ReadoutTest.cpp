// What the battle field shows of a turn as it is drawn: every damage and cure number ends with
// its turn, and with its fighter's last hit of an attack; the turn's attack and recovery values
// go with the turn; a living fighter's hp bar keeps a sliver, and the blow that fells it shows
// its number before everything else; each number is drawn over its own fighter, clear of its
// neighbours' glyphs; a used front skill's head goes when its turn is done, also when its owner
// falls; the combo counter ends at the turn's count.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/battle/DamageText.h"
#include "game/battle/ElementText.h"
#include "game/battle/SkillHead.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/SpriteProgressBar.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tools/gallery/SceneCheck.h"

using namespace battletest;
using game::BattleField;
using game::Character;
using game::GamePhase;
using game::Gameplay;
namespace CmdCode = game::CmdCode;

namespace {

const std::vector<std::string> kBoard = {"612345", "123456", "234561", "345612", "456123"};

class ReadoutTest : public BattleTest {
protected:
    ReadoutTest() { Connect(); }

    // Null (and the test failed) when it does not start.
    [[nodiscard]] Gameplay* StartDungeonScene(std::vector<Proto::BattleObjData> friends,
                                              std::vector<Proto::BattleObjData> enemies) {
        if (!StartDungeon(std::move(friends), std::move(enemies))) return nullptr;
        return game::Game::Instance().Get<Gameplay>();
    }
    // Drags the bottom-left bead one cell right; `sample` sees every frame until the turn is
    // over and the board waits again.
    [[nodiscard]] bool PlayTurn(
        Gameplay& scene, const std::function<void()>& sample = [] {}) {
        const int before = server.Count(CmdCode::GameTurnDungeon);
        Drag(scene, {0, 0}, {{1, 0}});
        if (!host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnDungeon) > before; })) return false;
        return host.RunUntil(
            [&] {
                sample();
                return scene.phase == GamePhase::Prepare || !scene.inStage;
            },
            1200, 16);
    }

    std::optional<gallery::ScreenBox> Drawn(const engine::Renderer* r) {
        return r ? gallery::DrawnBox(host.Engine(), *r) : std::nullopt;
    }
    // The damage and cure numbers drawn now at `alpha` or more (not faded out), with what they
    // say.
    std::vector<std::pair<std::string, gallery::ScreenBox>> Numbers(float alpha = 0.1f) {
        std::vector<std::pair<std::string, gallery::ScreenBox>> shown;
        for (const engine::TextMesh* text : host.Scene().FindObjectsOfType<engine::TextMesh>()) {
            const engine::GameObject& object = text->GetGameObject();
            const bool number = object.GetComponentInParent<game::DamageText>() || object.Name().rfind("Cure", 0) == 0;
            if (!number || text->color.a < alpha || text->text.empty()) continue;
            if (auto box = Drawn(text)) shown.emplace_back(text->text, *box);
        }
        return shown;
    }
    // The attack and recovery values drawn over the fighters now.
    std::vector<std::string> ValuesShown(const BattleField& field) {
        std::vector<std::string> shown;
        for (int32_t side = 0; side < 2; ++side)
            for (const Character* c : field.GetSideCharacter(side)) {
                std::vector<const game::ElementText*> labels{c->recoveryText.Get()};
                for (const auto& label : c->attackTexts) labels.push_back(label.Get());
                for (const game::ElementText* label : labels)
                    if (label && Drawn(label->text.Get())) shown.push_back(std::to_string(c->id) + ":" + label->text->text);
            }
        return shown;
    }
    // Where the figure's picture lies on the screen: its sprite's rectangle around the figure's
    // place (drawn or not: a figure without art has no picture here).
    std::optional<gallery::ScreenBox> FigureBox(const Character& c) {
        const engine::SkeletonAnimation* figure = c.Figure();
        const auto* sprite = figure ? figure->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
        const engine::Camera* camera = game::GameCamera::mainCamera.Get();
        if (!sprite || !camera) return std::nullopt;
        const engine::Transform& t = sprite->GetTransform();
        const engine::Vec3 a = camera->WorldToScreenPoint(t.TransformPoint({-sprite->size.x / 2, -sprite->size.y / 2, 0}));
        const engine::Vec3 b = camera->WorldToScreenPoint(t.TransformPoint({sprite->size.x / 2, sprite->size.y / 2, 0}));
        return gallery::ScreenBox{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The glyph a stand-in figure carries: the middle of its figure.
    static gallery::ScreenBox Glyph(const gallery::ScreenBox& figure) {
        return {figure.x0 + figure.Width() * 0.2f, figure.y0 + figure.Height() * 0.25f, figure.x1 - figure.Width() * 0.2f,
                figure.y1 - figure.Height() * 0.25f};
    }
    static bool Overlap(const gallery::ScreenBox& a, const gallery::ScreenBox& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    }
    int SkillHeadsDrawn() {
        int n = 0;
        for (const game::SkillHead* head : host.Scene().FindObjectsOfType<game::SkillHead>())
            if (head->GetGameObject().ActiveInHierarchy())
                for (const engine::Renderer* r : head->GetGameObject().GetComponentsInChildren<engine::Renderer>())
                    if (Drawn(r)) {
                        ++n;
                        break;
                    }
        return n;
    }
};

// Hero 1 strikes enemy 100, then, in the attack's next step, enemy 101; the life bead the drag
// cleared gave both heroes a recovery value, and no one is wounded, so nobody heals.
TEST_F(ReadoutTest, NumbersAndTheTurnsValuesEndWithTheTurn) {
    Proto::CmdGameTurnDungeonRspMsg reply;
    Proto::BoardAction board;
    *board.add_elibeadgroups() = Group({{2, 0}});  // the bottom row's life bead
    *reply.add_boardactions() = board;
    *reply.add_battleactions() = Action(1, {Step({Hit(100, -120, 780)}), Step({Hit(101, -90, 810)})});
    reply.set_result(-1);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, reply);
    auto* const sceneStarted = StartDungeonScene({Hero(1, 0, 1001, 1), Hero(2, 1, 1002, 2)}, {Monster(100, 0), Monster(101, 1)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    BattleField& field = *scene.battleField;

    std::set<std::string> seen, valuesSeen;
    ASSERT_TRUE(PlayTurn(scene, [&] {
        for (const auto& [text, box] : Numbers()) seen.insert(text);
        for (const std::string& v : ValuesShown(field)) valuesSeen.insert(v);
    }));
    EXPECT_TRUE(seen.contains("-120") && seen.contains("-90")) << "each blow's number was drawn";
    EXPECT_THAT(valuesSeen, testing::Contains(testing::StartsWith("2:"))) << "the recovery value was drawn in the turn";
    host.RunFrames(60, 16);  // one second of the next turn's wait
    EXPECT_THAT(Numbers(), testing::IsEmpty()) << "a number outlived its turn";
    EXPECT_THAT(ValuesShown(field), testing::IsEmpty()) << "a value of the last turn is still drawn";
}

// Enemy 100 is left with 5 of 5000 hp: its bar still shows it alive; the next turn's blow
// fells it and its "-5" is drawn before every fighter's parts.
TEST_F(ReadoutTest, ALivingFightersBarKeepsASliverAndTheFellingBlowShowsItsNumber) {
    Proto::CmdGameTurnDungeonRspMsg first;
    *first.add_battleactions() = Action(1, {Step({Hit(100, -4995, 5)})});
    first.set_result(-1);
    Proto::CmdGameTurnDungeonRspMsg second;
    *second.add_battleactions() = Action(1, {Step({Hit(100, -5, 0)})});
    second.set_result(-1);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, first);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, second);
    auto* const sceneStarted = StartDungeonScene({Hero(1, 0, 1001, 1)}, {Monster(100, 0, 2001, 5000), Monster(101, 1, 2001, 5000)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    BattleField& field = *scene.battleField;
    Character& enemy = *field.GetCharacterById(100);
    const auto full = Drawn(enemy.hpBar->bar.Get());
    ASSERT_TRUE(full);

    ASSERT_TRUE(PlayTurn(scene));
    host.RunFrames(30, 16);
    ASSERT_EQ(enemy.hp, 5);
    const auto sliver = Drawn(enemy.hpBar->bar.Get());
    ASSERT_TRUE(sliver) << "a living enemy's bar is drawn empty";
    EXPECT_GE(sliver->Width(), full->Width() * Character::MIN_HP_FILL - 0.5f);
    EXPECT_LT(sliver->Width(), full->Width() * 0.1f);

    bool felled = false, inFront = true;
    ASSERT_TRUE(PlayTurn(scene, [&] {
        for (const game::DamageText* number : host.Scene().FindObjectsOfType<game::DamageText>()) {
            if (number->textNum->text != "-5" || !Drawn(number->textNum.Get()) || number->textNum->color.a < 0.9f) continue;
            felled = true;
            const float z = number->textNum->GetTransform().Position().z;
            for (int32_t side = 0; side < 2; ++side)
                for (const Character* c : field.GetSideCharacter(side))
                    for (const engine::Renderer* part : c->GetGameObject().GetComponentsInChildren<engine::Renderer>())
                        inFront &= z < part->GetTransform().Position().z;
        }
    }));
    EXPECT_TRUE(felled) << "the felling blow's number was never drawn";
    EXPECT_TRUE(inFront) << "a fighter's part lies before the number";
    EXPECT_EQ(field.GetCharacterById(100), nullptr);
}

// A full formation: nine enemies in two columns and five heroes. The numbers of blows on an
// enemy of the middle row (front and back column) and on the middle hero are each drawn in
// their own fighter's row, beside it, and the battle field's rules hold at every frame: no
// number covers another or any fighter's glyph, or is cut at the window's edge.
TEST_F(ReadoutTest, EachNumberIsDrawnOverItsOwnFighterClearOfTheNeighbours) {
    std::vector<Proto::BattleObjData> heroes, enemies;
    for (int32_t pos = 0; pos < 5; ++pos) heroes.push_back(Hero(1 + pos, pos, 1001 + pos % 5, 1 + pos % 5));
    for (int32_t pos = 0; pos < 9; ++pos) enemies.push_back(Monster(100 + pos, pos, 2001, 90000));
    Proto::CmdGameTurnDungeonRspMsg reply;
    *reply.add_battleactions() = Action(3, {Step({Hit(102, -12345, 77655)})});  // front column, row 2
    *reply.add_battleactions() = Action(4, {Step({Hit(107, -1067, 88933)})});   // back column, row 2
    *reply.add_battleactions() = Action(101, {Step({Hit(3, -321, 679)})});      // the middle hero
    reply.set_result(-1);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, reply);
    auto* const sceneStarted = StartDungeonScene(heroes, enemies);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    BattleField& field = *scene.battleField;
    const std::map<std::string, int32_t> targetOf = {{"-12345", 102}, {"-1067", 107}, {"-321", 3}};

    std::set<std::string> checked;
    std::vector<std::string> faults;
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    const float rowHeight = camera->WorldToScreenPoint({0, BattleField::ROW_SPACING, 0}).y - camera->WorldToScreenPoint({0, 0, 0}).y;
    ASSERT_TRUE(PlayTurn(scene, [&] {
        for (const auto& p : gallery::CheckBattleField(host.Engine())) faults.push_back(gallery::Describe(p));
        // Each as it stands, before it fades out and floats off.
        for (const auto& [text, box] : Numbers(0.99f)) {
            auto it = targetOf.find(text);
            if (it == targetOf.end()) continue;
            const Character* target = field.GetCharacterById(it->second);
            if (!target || target->animationStr == std::string(game::CharacterAnimation::ATTACK)) continue;
            const auto bar = Drawn(target->hpBar->bar.Get());
            const auto figure = FigureBox(*target);
            if (!bar || !figure) continue;
            checked.insert(text);
            const float stand = figure->y0;
            if (box.y0 < stand - 1 || box.y1 > stand + rowHeight + 1) faults.push_back(text + " leaves its fighter's row");
            if (box.x1 < figure->x0 - figure->Width() || box.x0 > figure->x1 + figure->Width())
                faults.push_back(text + " is not beside its fighter");
        }
    }));
    EXPECT_THAT(checked, testing::ElementsAre("-1067", "-12345", "-321"));
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A full charge's head, pressed where it is drawn, is used; in that turn an enemy fells its
// owner before the owner acts: the head the owner carried goes with it, and no head stays drawn
// into the next turn. While it rides, it is drawn at its owner's head, covering no glyph.
TEST_F(ReadoutTest, AUsedSkillsHeadGoesWithItsTurnAlsoWhenItsOwnerFalls) {
    auto owner = Hero(1, 1, 1001, 1);
    owner.mutable_frontskill()->set_skillid(5001);
    owner.mutable_frontskill()->set_skilllevel(1);
    owner.mutable_frontskill()->set_triggernum(2);
    owner.mutable_frontskill()->set_energy(2);
    auto* const sceneStarted = StartDungeonScene({owner, Hero(2, 0, 1002, 2)}, {Monster(100, 0)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    BattleField& field = *scene.battleField;
    ASSERT_EQ(field.skillHeadList.size(), 1u);
    EXPECT_EQ(SkillHeadsDrawn(), 1);

    Proto::CmdUseFrontSkillRspMsg used;
    *used.mutable_beads() = Board(kBoard);
    server.Expect(CmdCode::UseFrontSkill).Reply(0, used);
    TouchField(field, field.skillHeadList[0]->GetTransform().LocalPosition());
    ASSERT_TRUE(host.RunUntilIo([&] { return field.skillHeadList.empty(); }));
    ASSERT_TRUE(host.RunUntil([&] { return scene.phase == GamePhase::Prepare; }, 120));
    Character& hero = *field.GetCharacterById(1);
    ASSERT_TRUE(hero.skillHead);
    std::optional<gallery::ScreenBox> riding;
    for (const engine::Renderer* r : hero.skillHead->GetGameObject().GetComponentsInChildren<engine::Renderer>())
        if (auto box = Drawn(r); box && !riding) riding = box;
    const auto ownerBox = FigureBox(hero);
    const auto above = FigureBox(*field.GetCharacterById(2));
    ASSERT_TRUE(riding && ownerBox && above) << !!riding << !!ownerBox << !!above;
    EXPECT_LT(std::abs(riding->Centre().x - ownerBox->Centre().x), ownerBox->Width() * 1.5f) << "not beside its owner";
    EXPECT_LT(std::abs(riding->Centre().y - ownerBox->y1), ownerBox->Height() * 0.5f) << "not at its owner's head";
    EXPECT_FALSE(Overlap(*riding, Glyph(*ownerBox))) << "the head covers its owner";
    EXPECT_FALSE(Overlap(*riding, Glyph(*above))) << "the head covers the hero above its owner";

    Proto::CmdGameTurnDungeonRspMsg reply;
    *reply.add_battleactions() = Action(100, {Step({Hit(1, -1000, 0)})});
    reply.set_result(-1);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, reply);
    ASSERT_TRUE(PlayTurn(scene));
    host.RunFrames(30, 16);
    EXPECT_EQ(field.GetCharacterById(1), nullptr);
    EXPECT_EQ(SkillHeadsDrawn(), 0) << "a used skill's head stays on the field";
}

// A turn of three groups, the third dropped in by the refill of the first two: the counter
// ends at 3.
TEST_F(ReadoutTest, TheComboCounterEndsAtTheTurnsCount) {
    Proto::CmdGameTurnDungeonRspMsg reply;
    Proto::BoardAction first;
    *first.add_elibeadgroups() = Group({{0, 1}, {1, 1}, {2, 1}});
    *first.add_elibeadgroups() = Group({{3, 1}, {4, 1}, {5, 1}});
    for (int32_t x = 0; x < 6; ++x) *first.add_fallbeads() = Fall(x, {x < 3 ? 3 : 4});
    Proto::BoardAction cascade;
    *cascade.add_elibeadgroups() = Group({{0, 4}, {1, 4}, {2, 4}});
    for (int32_t x = 0; x < 3; ++x) *cascade.add_fallbeads() = Fall(x, {5});
    *reply.add_boardactions() = first;
    *reply.add_boardactions() = cascade;
    reply.set_result(-1);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, reply);
    auto* const sceneStarted = StartDungeonScene({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;

    std::string last;
    ASSERT_TRUE(PlayTurn(scene, [&] {
        if (scene.comboInfo->ActiveInHierarchy() && Drawn(scene.comboText.Get())) last = scene.comboText->text;
    }));
    EXPECT_EQ(last, "3");
}

}  // namespace
