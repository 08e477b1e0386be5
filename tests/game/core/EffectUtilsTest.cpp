/*
 * Tries the visual helpers on small headless scenes: alpha changes and fades, points on a
 * parabola, and waits for skeleton animations. The alpha tests share one object tree that holds
 * each coloured component kind and one inactive child, all starting in opaque red, so both a
 * changed alpha and a damaged colour show. Fades and animations move on as the test runs frames
 * through the host, and each wait has a frame limit so that a hang becomes a failure.
 */
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Tasks.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/SkeletonAnimUtils.h"
#include "tests/support/HeadlessHost.h"

using game::EffectUtils;
using game::SkeletonAnimUtils;

namespace {

constexpr engine::Color RED{1, 0, 0, 1};

class EffectUtilsTest : public testing::Test {
protected:
    EffectUtilsTest() {
        sprite.color = RED;
        hidden.color = RED;
        text.color = RED;
        image.color = RED;
        label.color = RED;
        // The object is switched off but its renderer keeps its colour, so a test can tell whether
        // a pass touched it.
        hiddenObject.SetActive(false);
    }
    // Has to stay the first member: the initialisers below run in declaration order and build
    // their objects in this host's scene.
    testsupport::HeadlessHost host;
    engine::GameObject& root = host.Scene().CreateObject("Effect");
    engine::SpriteRenderer& sprite = root.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& hiddenObject = root.CreateChild("Hidden");
    engine::SpriteRenderer& hidden = hiddenObject.AddComponent<engine::SpriteRenderer>();
    engine::TextMesh& text = root.CreateChild("Label").AddComponent<engine::TextMesh>();
    engine::Image& image = root.CreateChild("Panel").AddComponent<engine::Image>();
    engine::Label& label = root.CreateChild("Caption").AddComponent<engine::Label>();
};

TEST_F(EffectUtilsTest, AlphaChangesOnActiveObjectsOnlyAndKeepsTheColour) {
    EffectUtils::SetAlpha(root, 0.5f);
    EXPECT_EQ(sprite.color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(image.color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(label.color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(hidden.color, RED);

    // Once active, the same object is reached by the same call, so it was skipped for its state
    // and not for its place in the tree.
    hiddenObject.SetActive(true);
    EffectUtils::SetAlpha(root, 0.25f);
    EXPECT_FLOAT_EQ(hidden.color.a, 0.25f);
}

TEST_F(EffectUtilsTest, TheVisiblePassStopsAtTheFirstInactiveComponent) {
    // SetAlpha steps over the inactive child and carries on; this pass ends there. The root's
    // sprite comes before that point and is changed, the hidden one and the text are not.
    EffectUtils::SetAlphaVisible(root, 0.5f);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
    EXPECT_FLOAT_EQ(hidden.color.a, 1.0f);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);  // a later kind: left as it was
}

TEST_F(EffectUtilsTest, AFadeEndsAtItsTargetAndDiesWithItsObject) {
    auto tween = EffectUtils::DoFade(root, 1, 0, 0.5f);
    // The comparison with 0 is exact on purpose: the last step must land on the target, not merely
    // near it.
    ASSERT_TRUE(host.RunUntil([&] { return sprite.color.a == 0 && text.color.a == 0; }, 40));
    EXPECT_EQ(sprite.color, (engine::Color{1, 0, 0, 0}));

    auto& other = host.Scene().CreateObject("Other");
    auto& renderer = other.AddComponent<engine::SpriteRenderer>();
    auto fade = EffectUtils::DoFade(other, 1, 0, 1);
    // Taken while the fade is still running, so that the test can watch how the fade ends after
    // its object is gone.
    auto done = fade->Completion();
    host.RunFrames(5);
    EXPECT_LT(renderer.color.a, 1.0f);
    engine::Destroy(&other);
    // The fade would last a full second, so completion within three frames can come only from the
    // destruction. Code that waits for the fade is let go too.
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 3));
}

struct ArcCase {
    float t;
    engine::Vec3 expected;
    friend std::ostream& operator<<(std::ostream& os, const ArcCase& c) { return os << "t=" << c.t; }
};
class ParabolaTest : public testing::TestWithParam<ArcCase> {};

TEST_P(ParabolaTest, TheArcRisesHeightAboveTheHigherEnd) {
    // With both ends at height 0 and a rise of 1, the expected heights follow 4t(1-t): 0.75 at
    // t=0.25, 1 at t=0.5, and -3 at t=1.5.
    const auto p = EffectUtils::Parabola({0, 0, 0}, {2, 0, 0}, 1, GetParam().t);
    EXPECT_FLOAT_EQ(p.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(p.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(p.z, GetParam().expected.z);
}

INSTANTIATE_TEST_SUITE_P(Points, ParabolaTest,
                         testing::Values(ArcCase{0, {0, 0, 0}}, ArcCase{0.25f, {0.5f, 0.75f, 0}}, ArcCase{0.5f, {1, 1, 0}},
                                         ArcCase{1, {2, 0, 0}},
                                         ArcCase{1.5f, {2, -3, 0}}));  // x held at the end, y below it

TEST(ParabolaTest, EndsAtDifferentHeights) {
    // The ends lie at heights 1 and 3, so the middle of the arc is 3 + 2 = 5, while z is simply
    // halfway from 0 to 2.
    const auto top = EffectUtils::Parabola({0, 1, 0}, {4, 3, 2}, 2, 0.5f);
    EXPECT_FLOAT_EQ(top.y, 5);  // height above the higher end
    EXPECT_FLOAT_EQ(top.z, 1);
}

class SkeletonAnimUtilsTest : public testing::Test {
protected:
    engine::SkeletonAnimation& Figure(const char* name) {
        auto& figure = host.Scene().CreateObject(name).AddComponent<engine::SkeletonAnimation>();
        // The placeholder data brings the named animations and events used below, so no asset
        // files are needed.
        figure.SetSkeletonData(engine::SkeletonData::Placeholder(name));
        return figure;
    }
    testsupport::HeadlessHost host;
};

TEST_F(SkeletonAnimUtilsTest, AWaitEndsWhenTheAnimationCompletesAndTogetherWithTheSlowest) {
    auto& fast = Figure("Fast");
    auto& slow = Figure("Slow");
    fast.GetGameObject().SetActive(false);  // the play activates it
    // Both animations start during these calls, before anything is awaited, which is why the state
    // of the fast figure can be checked on the next lines.
    auto both = engine::WhenAll(SkeletonAnimUtils::PlayAnimationAndGetTask(fast, "hit"),      // 0.4 s
                                SkeletonAnimUtils::PlayAnimationAndGetTask(slow, "attack"));  // 0.8 s
    EXPECT_TRUE(fast.GetGameObject().ActiveSelf());
    EXPECT_FALSE(fast.State()->GetCurrent(0)->Loop());
    // 0.6 s lies after the end of "hit" and before the end of "attack", so a wait that ended with
    // the first animation would be caught. Another 15 frames reach 0.9 s.
    host.RunFrames(30, 20);  // 0.6 s
    EXPECT_FALSE(both.IsCompleted());
    ASSERT_TRUE(host.RunUntil([&] { return both.IsCompleted(); }, 15, 20));
    both.Result();
    EXPECT_EQ(fast.State()->onComplete.Count(), 0u);  // the handler removed itself

    auto unknown = SkeletonAnimUtils::PlayAnimationAndWait(fast, "dance");
    EXPECT_TRUE(unknown.IsCompleted());  // it can never complete, so it does not wait
}

TEST_F(SkeletonAnimUtilsTest, AWaitEndsWhenTheFigureIsDestroyed) {
    auto& figure = Figure("Card");
    auto wait = SkeletonAnimUtils::PlayAnimationAndWait(figure, "idle");
    host.RunFrames(3);
    engine::Destroy(&figure.GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return wait.IsCompleted(); }, 3));
    // The wait ends as cancelled, so its caller can tell a destroyed figure from an animation that
    // played to its end.
    EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(SkeletonAnimUtilsTest, AFinishedEffectGoesBackToItsPoolAndEventsAreFoundByName) {
    auto prefab = engine::GameObject::CreateDetached("Boom");
    prefab->AddComponent<engine::SkeletonAnimation>().SetSkeletonData(engine::SkeletonData::Placeholder("Boom"));
    auto& pool = game::ObjPoolManager::Instance().GetPool(*prefab);
    auto* effect = pool.Spawn<engine::SkeletonAnimation>();
    ASSERT_NE(effect, nullptr);
    SkeletonAnimUtils::PlayAnimationAndRecyle(*effect, "hit");
    // Parking is the visible sign that the animation completed and the effect was handed back.
    ASSERT_TRUE(host.RunUntil([&] { return pool.ParkedCount() == 1; }, 40, 20));
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
    // The pool gives out the parked instance again, so the pointer from the first spawn is the
    // same object.
    EXPECT_EQ(pool.Spawn<engine::SkeletonAnimation>(), effect);

    // Here "hit" is the name of an event inside "attack", not the animation of that name played
    // above.
    EXPECT_TRUE(SkeletonAnimUtils::AnimationContainsEvent(*effect, "attack", "hit"));
    EXPECT_FALSE(SkeletonAnimUtils::AnimationContainsEvent(*effect, "idle", "hit"));
    EXPECT_FALSE(SkeletonAnimUtils::AnimationContainsEvent(*effect, "missing", "hit"));
    // Without skeleton data there is nothing to search, and the answer is false rather than an
    // error.
    engine::SkeletonAnimation bare;
    EXPECT_FALSE(SkeletonAnimUtils::AnimationContainsEvent(bare, "attack", "hit"));
}

}  // namespace
