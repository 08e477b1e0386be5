/*
 * Simulates sound output with two records: a log of calls and a map of the voices now playing.
 * Play, SetVolume and Stop update both, while Advance only counts one-shots down and drops the
 * finished ones without a log entry. SetVolume and Stop on a voice no longer in the map change
 * nothing and log nothing.
 */
#include "engine/audio/SoundDevice.h"

namespace engine {

const char* SoundChannelName(SoundChannel channel) {
    switch (channel) {
        case SoundChannel::Music: return "music";
        case SoundChannel::Effect: return "effect";
        case SoundChannel::Interface: return "interface";
    }
    return "?";
}

VoiceId RecordingSoundDevice::Play(std::shared_ptr<const AudioClip> clip, SoundChannel channel, float volume, bool loop) {
    // Ids start at 1 and are not reused, so the id of a finished voice cannot name a later one.
    VoiceId id = nextVoice++;
    std::string name = clip ? clip->address : std::string();
    // Converted to microseconds, the unit Advance counts in: a 500 ms clip gets 500000.
    int64_t length = clip ? clip->lengthMs * 1000 : 0;
    voices[id] = Voice{name, channel, volume, loop, length};
    calls.push_back({Call::Kind::Play, id, name, channel, volume, loop});
    return id;
}

void RecordingSoundDevice::SetVolume(VoiceId voice, float volume) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    it->second.volume = volume;
    calls.push_back({Call::Kind::Volume, voice, it->second.clip, it->second.channel, volume, it->second.loop});
}

void RecordingSoundDevice::Stop(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    // Logged before the erase, which destroys the entry being read here.
    calls.push_back({Call::Kind::Stop, voice, it->second.clip, it->second.channel, 0, it->second.loop});
    voices.erase(it);
}

bool RecordingSoundDevice::IsPlaying(VoiceId voice) const { return voices.count(voice) > 0; }

void RecordingSoundDevice::Advance(int64_t elapsedUs) {
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        if (!v.loop) {
            v.remainingUs -= elapsedUs;
            if (v.remainingUs <= 0) {
                it = voices.erase(it);
                continue;
            }
        }
        ++it;
    }
}

std::vector<std::string> RecordingSoundDevice::Played(SoundChannel channel) const {
    // Built from the log, so clips that have ended still appear until Clear.
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.kind == Call::Kind::Play && c.channel == channel) out.push_back(c.clip);
    return out;
}

float RecordingSoundDevice::VolumeOf(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : it->second.volume;
}

std::vector<VoiceId> RecordingSoundDevice::Playing() const {
    std::vector<VoiceId> out;
    for (const auto& [id, v] : voices) out.push_back(id);
    return out;
}

}  // namespace engine
