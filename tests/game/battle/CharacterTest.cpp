// The battle character's figure: the animation asked for before the figure arrives, the same
// name asked again, a load of the current address and a load replaced by a later one; the
// attack's impact exactly once, at the "hit" event or, on a figure without one, at the end.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "game/battle/BaseCharacter.h"
#include "tests/game/battle/BattleTestSupport.h"

using game::BaseCharacter;
using game::Character;
using game::CharacterAsset;

namespace {

constexpr const char* kPlainFigure = "Assets/Test/Figures/Plain.prefab";
constexpr const char* kNoHitFigure = "Assets/Test/Figures/NoHit.prefab";

// A figure whose "attack" lasts 0.5 s, with a "hit" event at 0.2 s when `hitEvent`.
std::unique_ptr<engine::GameObject> Figure(const std::string& name, bool hitEvent) {
    std::vector<engine::SkeletonClip> clips;
    for (const char* clip : {"idle", "walk", "run", "hit"})
        clips.emplace_back(clip, 1.0f, std::vector<engine::SkeletonTimeline>{engine::SkeletonTimeline{"bone", {}}});
    std::vector<engine::SkeletonTimeline> attack{engine::SkeletonTimeline{"bone", {}}};
    if (hitEvent) attack.push_back(engine::SkeletonTimeline{"event", {engine::SkeletonEvent{"hit", 0.2f, 0}}});
    clips.emplace_back("attack", 0.5f, std::move(attack));
    auto root = engine::GameObject::CreateDetached(name);
    auto& body = root->CreateChild("body");
    body.AddComponent<engine::SkeletonAnimation>().SetSkeletonData(
        std::make_shared<const engine::SkeletonData>(name, std::move(clips)));
    root->AddComponent<CharacterAsset>();
    return root;
}

class CharacterTest : public battletest::BattleTest {
protected:
    CharacterTest() {
        host.Assets().RegisterTemplate(kPlainFigure, [] { return Figure("Plain", true); });
        host.Assets().RegisterTemplate(kNoHitFigure, [] { return Figure("NoHit", false); });
        auto& object = host.Scene().CreateObject("walker");
        host.Scene().CreateObject("bodyRoot", &object);
        walker = &object.AddComponent<BaseCharacter>();
        host.Step();
    }
    std::string Playing() const {
        engine::SkeletonAnimation* figure = walker->Figure();
        return figure ? figure->AnimationName() : std::string("(no figure)");
    }
    void Load(const char* path) {
        auto load = walker->LoadAnimation(path);
        ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 20));
    }
    BaseCharacter* walker = nullptr;
};

TEST_F(CharacterTest, TheAnimationAskedForBeforeTheFigureStartsWhenItArrivesAndTheSameNameDoesNothing) {
    walker->PlayAnimation(game::CharacterAnimation::IDLE);
    ASSERT_NO_FATAL_FAILURE(Load(kPlainFigure));
    EXPECT_EQ(Playing(), "idle");
    walker->PlayAnimation(game::CharacterAnimation::RUN, true);
    EXPECT_EQ(Playing(), "run");
    EXPECT_TRUE(walker->Figure()->loop);
    walker->PlayAnimation(game::CharacterAnimation::RUN, false);  // the same name: not even the loop flag changes
    EXPECT_TRUE(walker->Figure()->loop);

    // The current address again: done at once, the same figure kept.
    const engine::SkeletonAnimation* before = walker->Figure();
    auto again = walker->LoadAnimation(kPlainFigure);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(walker->Figure(), before);
}

TEST_F(CharacterTest, ALoadReplacedByALaterOneLeavesOnlyTheLaterFigure) {
    auto first = walker->LoadAnimation(kPlainFigure);
    auto second = walker->LoadAnimation(kNoHitFigure);
    ASSERT_TRUE(host.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 20));
    ASSERT_NE(walker->Figure(), nullptr);
    EXPECT_EQ(walker->animationPath, kNoHitFigure);
    EXPECT_EQ(walker->bodyRoot->ChildCount(), 1u);
    walker->ClearAnimation();
    EXPECT_EQ(walker->Figure(), nullptr);
    EXPECT_EQ(walker->animationPath, "");
    host.Step();  // destroyed at the frame's end
    EXPECT_EQ(walker->bodyRoot->ChildCount(), 0u);
}

TEST_F(CharacterTest, AnAttackStrikesOnceAtItsHitEventOrWithoutOneAtItsEnd) {
    auto* const fieldStarted = StartDungeon({battletest::Hero(1, 0, 1001, 1)}, {battletest::Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    game::BattleField& field = *fieldStarted;
    Character& hero = *field.GetCharacterById(1);
    struct Case {
        const char* figure;
        double impactAtMs;  // after the attack's start, within a frame
    } cases[] = {{kPlainFigure, 200}, {kNoHitFigure, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        engine::LogCapture capture;
        auto load = hero.LoadAnimation(c.figure);
        ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 20));
        hero.PlayAnimation(game::CharacterAnimation::IDLE);
        host.Step(10);  // frames of 10 ms from here
        int impacts = 0;
        double impactAt = -1;
        const int64_t started = host.Engine().ScaledTimeUs();
        auto attack = hero.AttackAni([&] {
            ++impacts;
            impactAt = static_cast<double>(host.Engine().ScaledTimeUs() - started) / 1000;
        });
        ASSERT_TRUE(host.RunUntil([&] { return attack.IsCompleted(); }, 100, 10));
        EXPECT_EQ(impacts, 1);
        EXPECT_NEAR(impactAt, c.impactAtMs, 20);
        EXPECT_EQ(hero.animationStr, std::string(game::CharacterAnimation::IDLE));
        const bool logged = capture.Count(engine::LogLevel::Error, "角色攻击动作没有打击事件") == 1;
        EXPECT_EQ(logged, c.figure == kNoHitFigure);
    }
}

}  // namespace
