/*
 * Runs tweens and skeleton figures on real scene objects, with a headless host stepping the
 * frames. The first test follows tweens of two objects and destroys one half way; the second loads
 * skeleton data, plays a clip by name and copies the figure.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SceneTweens.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testsupport::HeadlessHost;

TEST(SceneAnimTest, ShortcutsMoveTheirTargetAndStopWithIt) {
    HeadlessHost host;
    auto& scene = Scene::Of(host.Engine());
    auto& a = scene.CreateObject("a");
    auto& b = scene.CreateObject("b");
    auto& sprite = b.AddComponent<SpriteRenderer>();
    TweenLocalMove(a.GetTransform(), {10, 20, 0}, 0.5f)->SetEase(Ease::Linear);
    TweenRotateZ(a.GetTransform(), 90, 0.5f, true)->SetEase(Ease::Linear);
    TweenFade(sprite, 0.0f, 0.5f)->SetEase(Ease::Linear);
    // 16 frames of 15.625 ms make exactly 250 ms, so the linear tweens can be compared with their
    // exact middle values.
    host.RunFrames(16, 15.625);  // 0.25 s: half way
    EXPECT_FLOAT_EQ(a.GetTransform().LocalPosition().x, 5);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalRotation(), 45);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);

    // Takes the sprite away in the middle of its fade, while the tweens of the other object must
    // still reach their ends.
    scene.Destroy(b);
    host.RunFrames(40);  // the fade must not touch the freed renderer
    host.RunFrames(1);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalPosition().y, 20);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalRotation(), 90);
}

TEST(SceneAnimTest, SkeletonFigurePlaysByNameLoadsByAddressAndCopies) {
    HeadlessHost host;
    auto& scene = Scene::Of(host.Engine());
    auto& catalogue = AssetCatalogue::Of(host.Engine());
    auto load = catalogue.Load<SkeletonData>("Assets/Art/Spine/Hero1001/Hero1001.json");
    // The load completes over frames, so the host has to run before the result can be read.
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    auto data = load.Result();  // no such file: the placeholder with the standard clips
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->FindClip("attack"));

    auto& figure = scene.CreateObject("figure").AddComponent<SkeletonAnimation>();
    figure.SetSkeletonData(data);
    std::vector<std::string> events;
    figure.State()->onEvent.Add([&](const TrackEntry&, const SkeletonEvent& e) { events.push_back(e.name); });
    // Without looping the hit fires once, however far the frames run past the end of the clip.
    figure.loop = false;
    figure.SetAnimationName("attack");
    EXPECT_EQ(figure.AnimationName(), "attack");
    EXPECT_TRUE(figure.State()->HasEvent("attack", "hit"));
    host.RunFrames(120);
    EXPECT_EQ(events, std::vector<std::string>{"hit"});

    figure.loop = true;
    figure.SetAnimationName("idle");
    auto& copy = scene.Instantiate(figure);
    EXPECT_EQ(copy.AnimationName(), "idle");
    // The copy takes over the clip's name but plays it in a state of its own, so the two figures
    // do not share tracks or listeners.
    EXPECT_NE(copy.State(), figure.State());
}
