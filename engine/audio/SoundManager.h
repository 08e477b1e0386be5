#pragma once
// The sound manager: music, effect and interface sounds on one sound device, with a global
// volume per channel and fades for music. Fades run on unscaled time (the battle's play speed
// does not shorten them). A voice's output level is its clip volume × its fade × its
// channel's global volume.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundDevice.h"
#include "engine/core/Engine.h"

namespace engine {

struct MusicOptions {
    float volume = 1;
    bool loop = true;
    float fadeInSeconds = 1;
    float fadeOutPreviousSeconds = 1;  // the music playing before fades out over this
    bool persistAcrossLoads = false;   // false: a scene load stops it
};

class SoundManager {
public:
    explicit SoundManager(Engine& engine);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    static SoundManager& Of(Engine& engine);

    void SetDevice(std::shared_ptr<ISoundDevice> device);
    ISoundDevice* Device() const { return device.get(); }

    // Null clips play nothing and give 0.
    VoiceId PlayMusic(std::shared_ptr<const AudioClip> clip, MusicOptions options = {});
    // Every music voice fades out over `fadeOutSeconds`, then stops.
    void StopMusic(float fadeOutSeconds = 1);
    VoiceId PlaySound(std::shared_ptr<const AudioClip> clip, float volume = 1);
    VoiceId PlayUISound(std::shared_ptr<const AudioClip> clip, float volume = 1);

    // Global volume of a channel, clamped to 0..1 (applies to what plays now, too).
    void SetVolume(SoundChannel channel, float volume);
    float Volume(SoundChannel channel) const;
    // Music that is playing and not fading out.
    bool IsMusicPlaying() const;

    // Advances fades by `elapsedUs`; the frame loop calls it with the unscaled frame time.
    void Advance(int64_t elapsedUs);
    // A scene load: music that does not persist stops at once.
    void OnSceneLoad();

private:
    struct Voice {
        VoiceId id;
        SoundChannel channel;
        float clipVolume;
        float fade;
        float fadeFrom, fadeTo;
        int64_t fadeElapsedUs, fadeDurationUs;
        bool stopAtEnd;
        bool persist;
    };
    VoiceId Start(std::shared_ptr<const AudioClip> clip, SoundChannel channel, float volume, bool loop, float fadeIn,
                  bool persist);
    void FadeOut(Voice& v, float seconds);
    float Output(const Voice& v) const;

    Engine& engine;
    std::shared_ptr<ISoundDevice> device;
    std::vector<Voice> voices;
    float volumes[3] = {1, 1, 1};
    int hook = 0;
    int clearListener = 0;
};

}  // namespace engine
