#pragma once
// The sound output the mixer drives: voices that play a clip, with a volume that the mixer
// changes while it fades. A platform backend plays them; the recording device (tests)
// remembers what was asked of it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"

namespace engine {

enum class SoundChannel {
    Music,
    Effect,
    Interface
};
const char* SoundChannelName(SoundChannel channel);

using VoiceId = int64_t;

class ISoundDevice {
public:
    virtual ~ISoundDevice() = default;
    // Starts `clip`; `volume` is the final output level 0..1.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, SoundChannel channel, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice has stopped or a one-shot has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Unscaled frame time, for devices that keep time themselves.
    virtual void Advance(int64_t /*elapsedUs*/) {}
};

// Plays nothing and records every call. A one-shot counts as playing for its clip's length
// (a clip of unknown length ends at the next Advance); a loop until it is stopped.
class RecordingSoundDevice : public ISoundDevice {
public:
    struct Call {
        enum class Kind {
            Play,
            Volume,
            Stop
        } kind;
        VoiceId voice;
        std::string clip;
        SoundChannel channel;
        float volume;
        bool loop;
    };

    VoiceId Play(std::shared_ptr<const AudioClip> clip, SoundChannel channel, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(int64_t elapsedUs) override;

    const std::vector<Call>& Calls() const { return calls; }
    // Clips started on `channel`, in order.
    std::vector<std::string> Played(SoundChannel channel) const;
    // The current volume of a voice (0 once stopped).
    float VolumeOf(VoiceId voice) const;
    // Voices playing now.
    std::vector<VoiceId> Playing() const;
    void Clear() { calls.clear(); }

private:
    struct Voice {
        std::string clip;
        SoundChannel channel;
        float volume;
        bool loop;
        int64_t remainingUs;
    };
    std::vector<Call> calls;
    std::map<VoiceId, Voice> voices;
    VoiceId nextVoice = 1;
};

}  // namespace engine
