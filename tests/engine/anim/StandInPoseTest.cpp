// The stand-in pose: what the clips make of a figure that has no drawn skeleton.

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/StandInPose.h"

namespace engine {
namespace {

TEST(StandInPoseTest, AnAttackReachesFurthestAtItsHitAndIsBackByItsEnd) {
    const float duration = 0.8f, hit = 0.3f;
    float best = -1, bestAt = -1;
    for (int i = 0; i <= 80; ++i) {
        const float t = duration * static_cast<float>(i) / 80;
        const StandInPose pose = PoseOfClip("attack", t, duration, hit);
        if (pose.offset.x > best) best = pose.offset.x, bestAt = t;
    }
    EXPECT_NEAR(bestAt, hit, 0.011f);
    EXPECT_GT(best, 0.3f);  // a lunge a player sees: a third of the picture's width and more
    EXPECT_NEAR(PoseOfClip("attack", 0, duration, hit).offset.x, 0, 1e-6f);
    EXPECT_NEAR(PoseOfClip("attack", duration, duration, hit).offset.x, 0, 1e-6f);
    // Without a hit event the blow still lands inside the clip.
    EXPECT_GT(PoseOfClip("attack", 0.4f * duration, duration, -1).offset.x, 0.3f);
}

TEST(StandInPoseTest, EachClipMovesThePictureItsOwnWay) {
    struct Case {
        const char* clip;
        float at;  // fraction of the clip
        bool moves, tinted, fades;
    };
    const Case cases[] = {
        {"idle", 0.25f, true, false, false},
        {"walk", 0.25f, true, false, false},
        {"run", 0.25f, true, false, false},
        {"hit", 0.0f, true, true, false},
        {"die", 0.5f, true, true, true},
        {"animation", 0.5f, false, false, false},
        {"appear", 0.5f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const StandInPose pose = PoseOfClip(c.clip, c.at, 1.0f, -1);
        EXPECT_EQ(!pose.IsRest(), c.moves);
        EXPECT_EQ(pose.tint.g < 0.99f || pose.tint.a < 0.99f, c.tinted);
        EXPECT_EQ(pose.tint.a < 0.99f, c.fades);
    }
    // A hit knocks the figure back, away from where it faces.
    EXPECT_LT(PoseOfClip("hit", 0.1f, 0.4f, -1).offset.x, 0);
}

TEST(StandInPoseTest, ABreathKeepsTheFeetWhereTheyStand) {
    const StandInPose pose = PoseOfClip("idle", 0.25f, 1.0f, -1);
    ASSERT_NE(pose.scale.y, 1.0f);
    const Vec2 size{1.6f, 2.2f};
    const Vec2 shift = pose.OffsetFor(size);
    const float bottom = shift.y - size.y * pose.scale.y / 2;
    EXPECT_NEAR(bottom, -size.y / 2, 1e-5f);
}

TEST(StandInPoseTest, ThePoseFollowsWhatPlaysOnTrackZero) {
    AnimationState state(SkeletonData::Placeholder("Assets/Art/Avatar/Sd/Sd1001.json"));
    EXPECT_TRUE(PoseOf(&state).IsRest());  // nothing plays
    state.SetAnimation(0, "attack", false);
    state.Update(0.3f);  // the placeholder's hit
    EXPECT_GT(PoseOf(&state).offset.x, 0.5f);
    state.Update(1.0f);  // past its end: it holds its last frame, back where it started
    EXPECT_NEAR(PoseOf(&state).offset.x, 0, 1e-4f);
    EXPECT_TRUE(PoseOf(nullptr).IsRest());
}

}  // namespace
}  // namespace engine
