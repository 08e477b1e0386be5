// How the floating numbers move: a damage number's pop per step and its float as it goes, a
// cure number's float in its second. Both float only half a unit, so that they stay over their
// own fighter's head instead of reaching the fighter above.

#include <algorithm>

#include <gtest/gtest.h>

#include "game/battle/DamageText.h"
#include "game/core/ObjectPool.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace battletest;

namespace {

class DamageTextTest : public BattleTest {
protected:
    DamageTextTest() { Connect(); }

    // `frames` frames of 20 ms, each seen by `sample` after it.
    void Run(int frames, const std::function<void()>& sample) {
        for (int i = 0; i < frames; ++i) {
            host.Step(20);
            sample();
        }
    }
};

TEST_F(DamageTextTest, NumbersPopAFifthLargerAndFloatUpHalfAUnitAsTheyFade) {
    game::BattleField* field = StartDungeon({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->damagePool, nullptr);
    game::Character& enemy = *field->GetCharacterById(100);
    game::Character& hero = *field->GetCharacterById(1);

    // The second step of an attack, also its last: from 1 it pops to 1.2 in 0.4 s, settles at
    // 1.1 in 0.4 s more, then floats up and fades in 0.5 s and goes back to its pool.
    engine::GameObject& object = field->damagePool->Spawn(enemy.GetGameObject().Parent());
    auto* number = object.GetComponent<game::DamageText>();
    ASSERT_NE(number, nullptr);
    object.SetActive(true);
    const engine::Vec3 place = enemy.GetTransform().Position();
    number->PlayNewDamage(-120, 1, true, game::NumberRoom::Around(place), enemy.GetTransform().LocalPosition().z - 0.001f);
    const float y0 = object.GetTransform().LocalPosition().y;
    EXPECT_EQ(number->textNum->text, "-120");
    float largest = 0;
    Run(20, [&] { largest = std::max(largest, object.GetTransform().LocalScale().x); });
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    Run(20, [] {});
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.1f, 0.01f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, y0, 1e-4f) << "the number moved before its last impact's end";
    float highest = y0;
    Run(24, [&] { highest = std::max(highest, object.GetTransform().LocalPosition().y); });
    EXPECT_NEAR(highest - y0, 0.5f, 0.02f);
    EXPECT_LT(number->textNum->color.a, 0.1f);
    Run(3, [] {});
    EXPECT_FALSE(object.ActiveSelf()) << "the number is not back in its pool 1.3 s after its last impact";

    // A cure: "+50" floats up half a unit in one second; it starts to fade after half of it.
    ASSERT_NE(field->curePool, nullptr);
    hero.hp = hero.maxHp - 50;
    hero.Cured(nullptr, 50, true);
    engine::TextMesh* cure = nullptr;
    for (engine::TextMesh* text : host.Scene().FindObjectsOfType<engine::TextMesh>())
        if (text->text == "+50" && text->GetGameObject().ActiveInHierarchy()) cure = text;
    ASSERT_NE(cure, nullptr);
    // The number's own object, under the fighters' parent: its rise is in that parent's units.
    engine::GameObject* cureObject = &cure->GetGameObject();
    while (cureObject && cureObject->Parent() != hero.GetGameObject().Parent()) cureObject = cureObject->Parent();
    ASSERT_NE(cureObject, nullptr);
    engine::Transform& cureAt = cureObject->GetTransform();
    const float c0 = cureAt.LocalPosition().y;
    Run(20, [] {});
    EXPECT_GT(cure->color.a, 0.9f) << "the cure number faded in its first half second";
    float cureHighest = c0;
    Run(48, [&] { cureHighest = std::max(cureHighest, cureAt.LocalPosition().y); });
    EXPECT_NEAR(cureHighest - c0, 0.5f, 0.02f);
    EXPECT_LT(cure->color.a, 0.1f);
}

}  // namespace
