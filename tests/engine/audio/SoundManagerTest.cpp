/*
 * Plays clips through the sound manager of a headless host and reads the outcome from a recording
 * device, which keeps the calls made to it and the present volume of a voice. Time moves when a
 * test runs frames, so a fade can be examined at an exact point. The cases cover cross-fades,
 * channel volumes, one-shots and scene loads.
 */
#include "engine/audio/SoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/HeadlessHost.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::shared_ptr<const AudioClip> Clip(const char* address, int64_t lengthMs = 0) {
    auto c = std::make_shared<AudioClip>();
    c->address = address;
    c->lengthMs = lengthMs;
    return c;
}

class SoundManagerTest : public ::testing::Test {
protected:
    testsupport::HeadlessHost host;
    // Both references come from the host, so host must stay declared first: members are
    // initialised in declaration order.
    SoundManager& sound = host.Sound();
    RecordingSoundDevice& device = host.SoundDevice();
};

TEST_F(SoundManagerTest, MusicFadesInAndThePreviousFadesOut) {
    VoiceId main = sound.PlayMusic(Clip("Assets/Audio/main.ogg"));
    ASSERT_NE(main, 0);
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_TRUE(device.Calls()[0].loop);
    EXPECT_FLOAT_EQ(device.Calls()[0].volume, 0);  // starts silent
    host.RunFrames(5, 100);
    // No fade time was given and 500 ms reach half volume, so the default fade-in is one second.
    EXPECT_NEAR(device.VolumeOf(main), 0.5f, 1e-4);
    host.RunFrames(5, 100);
    EXPECT_NEAR(device.VolumeOf(main), 1.0f, 1e-4);

    VoiceId battle = sound.PlayMusic(Clip("Assets/Audio/battle.ogg"));
    host.RunFrames(3, 100);
    // The two fades overlap: after 300 ms the old track is down to 1 - 0.3 and the new one is up
    // to 0.3.
    EXPECT_NEAR(device.VolumeOf(main), 0.7f, 1e-4);
    EXPECT_NEAR(device.VolumeOf(battle), 0.3f, 1e-4);
    host.RunFrames(7, 100);
    EXPECT_FALSE(device.IsPlaying(main));  // stopped at the end of its fade
    EXPECT_NEAR(device.VolumeOf(battle), 1.0f, 1e-4);
    EXPECT_THAT(device.Played(SoundChannel::Music), ElementsAre("Assets/Audio/main.ogg", "Assets/Audio/battle.ogg"));

    sound.StopMusic(0.5f);
    EXPECT_FALSE(sound.IsMusicPlaying());
    host.RunFrames(2, 125);
    EXPECT_NEAR(device.VolumeOf(battle), 0.5f, 1e-4);
    host.RunFrames(2, 125);
    EXPECT_FALSE(device.IsPlaying(battle));
}

TEST_F(SoundManagerTest, FadesIgnoreTheTimeScale) {
    // If the fade followed scaled time, 5 × 100 ms at scale 3 would count as 1500 ms and reach
    // full volume.
    host.Engine().SetTimeScale(3);
    VoiceId v = sound.PlayMusic(Clip("Assets/Audio/main.ogg"));
    host.RunFrames(5, 100);
    EXPECT_NEAR(device.VolumeOf(v), 0.5f, 1e-4);
}

TEST_F(SoundManagerTest, GlobalVolumesScaleEveryChannel) {
    sound.SetVolume(SoundChannel::Music, 0.5f);
    sound.SetVolume(SoundChannel::Effect, 0.25f);
    sound.SetVolume(SoundChannel::Interface, 2.0f);  // clamped
    VoiceId music = sound.PlayMusic(Clip("Assets/Audio/main.ogg"), {.volume = 0.8f, .fadeInSeconds = 0});
    VoiceId effect = sound.PlaySound(Clip("Assets/Audio/hit.wav", 300));
    VoiceId click = sound.PlayUISound(Clip("Assets/Audio/click.wav", 300), 0.5f);
    // Clip volume times channel volume: 0.8 × 0.5 = 0.4 for music, 1 × 0.25 for the effect, and
    // 0.5 × 1 for the click, whose channel was clamped from 2.
    EXPECT_NEAR(device.VolumeOf(music), 0.4f, 1e-6);
    EXPECT_NEAR(device.VolumeOf(effect), 0.25f, 1e-6);
    EXPECT_NEAR(device.VolumeOf(click), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(sound.Volume(SoundChannel::Interface), 1.0f);

    sound.SetVolume(SoundChannel::Music, 0);
    EXPECT_NEAR(device.VolumeOf(music), 0, 1e-6);  // what plays follows the slider
    sound.SetVolume(SoundChannel::Music, std::nanf(""));
    EXPECT_FLOAT_EQ(sound.Volume(SoundChannel::Music), 0);

    auto& last = device.Calls().back();
    EXPECT_EQ(last.kind, RecordingSoundDevice::Call::Kind::Volume);
    // Music without a fade-in takes a single device call, so index 1 is the start of the effect.
    EXPECT_FALSE(device.Calls()[1].loop);  // one-shots
    EXPECT_THAT(device.Played(SoundChannel::Effect), ElementsAre("Assets/Audio/hit.wav"));
    EXPECT_THAT(device.Played(SoundChannel::Interface), ElementsAre("Assets/Audio/click.wav"));

    host.RunFrames(20, 16);  // one-shots end with their clips
    EXPECT_FALSE(device.IsPlaying(effect));
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_EQ(sound.PlaySound(nullptr), 0);
}

TEST_F(SoundManagerTest, SceneLoadStopsMusicThatDoesNotPersist) {
    VoiceId scoped = sound.PlayMusic(Clip("Assets/Audio/main.ogg"));
    // The ten-second fade keeps the first track sounding until the load, so its silence afterwards
    // comes from the load and not from the fade.
    VoiceId kept = sound.PlayMusic(Clip("Assets/Audio/theme.ogg"), {.fadeOutPreviousSeconds = 10, .persistAcrossLoads = true});
    VoiceId effect = sound.PlaySound(Clip("Assets/Audio/hit.wav", 5000));
    auto next = GameObject::CreateDetached("Level");
    host.Scene().Load(*next);
    EXPECT_FALSE(device.IsPlaying(scoped));
    EXPECT_TRUE(device.IsPlaying(kept));
    EXPECT_TRUE(device.IsPlaying(effect));
}

}  // namespace
