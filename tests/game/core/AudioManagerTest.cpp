/*
 * Drives the audio manager against a headless host and checks what reaches the recorded sound
 * device. Clips are loaded through the host's assets, registered under a numeric id, and then
 * played by that id on the music, effect or interface channel. The last test runs the same
 * registration as a join step, alone and inside the load pipeline, with fakes standing in for the
 * message service and the account session. Registration must come before playing, since an unknown
 * id only logs a warning.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/AudioManager.h"
#include "game/core/LoadManager.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using engine::SoundChannel;
using game::AudioManager;
using testing::ElementsAre;

namespace {

constexpr const char* CLICK = "Assets/Audio/Test/click.wav";

class AudioManagerTest : public testing::Test {
protected:
    // Runs the host until the load completes and returns null if the limit is reached first.
    std::shared_ptr<const engine::AudioClip> Clip(const char* address) {
        auto task = host.Assets().LoadAudioClip(address);
        if (!host.RunUntil([&] { return task.IsCompleted(); }, 5)) return nullptr;
        return task.Result();
    }
    testsupport::HeadlessHost host;
    // The manager is a singleton, so this is a reference to shared state, not an object owned by
    // the fixture.
    AudioManager& audio = AudioManager::Instance();
};

TEST_F(AudioManagerTest, AnIdWithoutAClipIsLoggedAndPlaysNothing) {
    engine::LogCapture capture;
    audio.PlaySound(20200);
    audio.PlayMusic(2);
    audio.PlayUISound(10000);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Audio id not found: 20200"), 1);
    // Count matches part of a message, so the text ending in 2 is also found in the one ending in
    // 20200.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Audio id not found: 2"), 2);  // 2 and 20200
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Audio id not found: 10000"), 1);
    EXPECT_TRUE(host.SoundDevice().Calls().empty());
}

TEST_F(AudioManagerTest, ClipsPlayOnTheirChannelsAndALaterRegistrationReplacesTheFirst) {
    audio.RegisterAudio(1, Clip("Assets/Audio/Test/theme.ogg"));
    audio.RegisterAudio(2, Clip("Assets/Audio/Test/battle.ogg"));
    audio.RegisterAudio(20200, Clip("Assets/Audio/Test/turn.wav"));
    audio.RegisterAudio(10000, Clip(CLICK));

    audio.PlayMusic(1);
    audio.PlaySound(20200);
    audio.PlayUISound(10000);
    // Id 20200 has already played once, so the effect channel must show the old clip first and the
    // new one second.
    audio.RegisterAudio(20200, Clip("Assets/Audio/Test/turn2.wav"));
    audio.PlaySound(20200);
    EXPECT_THAT(host.SoundDevice().Played(SoundChannel::Music), ElementsAre("Assets/Audio/Test/theme.ogg"));
    EXPECT_THAT(host.SoundDevice().Played(SoundChannel::Effect),
                ElementsAre("Assets/Audio/Test/turn.wav", "Assets/Audio/Test/turn2.wav"));
    EXPECT_THAT(host.SoundDevice().Played(SoundChannel::Interface), ElementsAre(CLICK));
    EXPECT_TRUE(host.SoundDevice().Calls().front().loop);

    // The new music fades in while the old fades out; a stop fades all music out over 1 s.
    audio.PlayMusic(2);
    host.RunFrames(70);
    EXPECT_TRUE(host.Sound().IsMusicPlaying());
    audio.StopMusic();
    // No frame runs after StopMusic, so music counts as stopped from the call on, not from the end
    // of the fade.
    EXPECT_FALSE(host.Sound().IsMusicPlaying());

    // Three different values reveal a setter that reaches the wrong channel.
    audio.SetMusicVolume(0.25f);
    audio.SetSoundVolume(0.5f);
    audio.SetUISoundVolume(0.75f);
    EXPECT_FLOAT_EQ(host.Sound().Volume(SoundChannel::Music), 0.25f);
    EXPECT_FLOAT_EQ(host.Sound().Volume(SoundChannel::Effect), 0.5f);
    EXPECT_FLOAT_EQ(host.Sound().Volume(SoundChannel::Interface), 0.75f);
}

TEST_F(AudioManagerTest, TheJoinStepRegistersItsClipAndAFailureShowsText13WithLogout) {
    auto messages = coretest::FakeMessageService::Install({{13, "音频加载失败"}});
    auto session = coretest::FakeAccountSession::Install(game::AccountSession::STATE_JOIN);

    game::AudioLoader loader(10000, CLICK);
    EXPECT_EQ(loader.GetCost(), 30);
    auto loaded = loader.Load();
    ASSERT_TRUE(host.RunUntil([&] { return loaded.IsCompleted(); }, 5));
    EXPECT_TRUE(loaded.Result());
    audio.PlayUISound(10000);
    EXPECT_THAT(host.SoundDevice().Played(SoundChannel::Interface), ElementsAre(CLICK));

    // With placeholders off, the missing file makes its step fail.
    host.Assets().SetPlaceholdersEnabled(false);
    game::LoaderList steps;
    steps.push_back(std::make_unique<game::AudioLoader>(20101, "Assets/Audio/Test/missing.wav"));
    // This clip is valid, so its absence afterwards shows that the step wasn't run.
    steps.push_back(std::make_unique<game::AudioLoader>(20102, CLICK));
    auto join = game::LoadManager::Instance().Load(std::move(steps));
    ASSERT_TRUE(host.RunUntil([&] { return join.IsCompleted(); }, 5));
    EXPECT_FALSE(join.Result());
    EXPECT_FALSE(audio.audioLib.contains(20102));  // the pipeline stopped
    ASSERT_EQ(messages->dialogs.size(), 1u);
    EXPECT_EQ(messages->dialogs[0].kind, "info");
    EXPECT_EQ(messages->dialogs[0].text, "音频加载失败");
    // The fake only records the dialog; calling its stored action plays the part of the confirming
    // user and triggers the logout.
    messages->dialogs[0].ok();
    EXPECT_EQ(session->logouts, 1);
}

}  // namespace
