/*
 * Keeps a list of voices and, on each frame, moves their fades and sends changed levels to the
 * device. The play and stop calls go through Start and FadeOut, which only set up a voice's fade;
 * Advance carries it out and stops voices that have faded away. Output combines the three levels
 * wherever one is sent. Without a device nothing plays, but channel volumes are still stored.
 */
#include "engine/audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Service.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// std::clamp would let NaN through, so a non-finite value becomes silence instead.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
int64_t SecondsToUs(float s) { return std::isfinite(s) && s > 0 ? static_cast<int64_t>(std::llround(s * 1e6)) : 0; }
}  // namespace

SoundManager::SoundManager(Engine& e) : engine(e) {
    hook = engine.AddPhaseHook(FramePhase::Animation, [this] {
        Advance(static_cast<int64_t>(std::llround(engine.UnscaledDeltaTimeMs() * 1000)));
    });
    clearListener = Scene::Of(engine).AddClearListener([this] { OnSceneLoad(); });
}

SoundManager::~SoundManager() {
    // Both callbacks capture this, so they must be removed before the object goes.
    engine.RemovePhaseHook(hook);
    if (Scene* scene = engine.Find<Scene>()) scene->RemoveClearListener(clearListener);
}

SoundManager& SoundManager::Of(Engine& engine) { return Service<SoundManager>(engine); }

void SoundManager::SetDevice(std::shared_ptr<ISoundDevice> d) {
    // Voice ids belong to the device that issued them, so the old device stops its voices and the
    // list is emptied before the switch.
    if (device)
        for (auto& v : voices) device->Stop(v.id);
    voices.clear();
    device = std::move(d);
}

float SoundManager::Output(const Voice& v) const {
    return Clamp01(v.clipVolume * v.fade * volumes[static_cast<int>(v.channel)]);
}

VoiceId SoundManager::Start(std::shared_ptr<const AudioClip> clip, SoundChannel channel, float volume, bool loop,
                            float fadeIn, bool persist) {
    if (!clip || !device) return 0;
    Voice v{0, channel, Clamp01(volume), 1, 1, 1, 0, 0, false, persist};
    // A fade-in starts at level 0, so the Play call below is already silent. Zero, negative or
    // non-finite seconds leave the voice at full fade from the start.
    if (int64_t us = SecondsToUs(fadeIn)) {
        v.fade = v.fadeFrom = 0;
        v.fadeTo = 1;
        v.fadeDurationUs = us;
    }
    v.id = device->Play(std::move(clip), channel, Output(v), loop);
    voices.push_back(v);
    return v.id;
}

void SoundManager::FadeOut(Voice& v, float seconds) {
    // Starts from the present level, so a voice caught halfway through its fade-in falls from 0.5
    // without a jump.
    v.fadeFrom = v.fade;
    v.fadeTo = 0;
    v.fadeElapsedUs = 0;
    v.fadeDurationUs = SecondsToUs(seconds);
    v.stopAtEnd = true;
}

VoiceId SoundManager::PlayMusic(std::shared_ptr<const AudioClip> clip, MusicOptions options) {
    if (!clip) return 0;
    for (auto& v : voices)
        if (v.channel == SoundChannel::Music && !v.stopAtEnd) FadeOut(v, options.fadeOutPreviousSeconds);
    Advance(0);  // a zero fade-out stops at once
    return Start(std::move(clip), SoundChannel::Music, options.volume, options.loop, options.fadeInSeconds,
                 options.persistAcrossLoads);
}

void SoundManager::StopMusic(float fadeOutSeconds) {
    // A voice already fading out keeps its fade if that is no longer than the one asked for. With
    // 1 second asked, a 0.5 second fade goes on and a 2 second fade is replaced.
    for (auto& v : voices)
        if (v.channel == SoundChannel::Music && !(v.stopAtEnd && v.fadeDurationUs <= SecondsToUs(fadeOutSeconds)))
            FadeOut(v, fadeOutSeconds);
    Advance(0);
}

VoiceId SoundManager::PlaySound(std::shared_ptr<const AudioClip> clip, float volume) {
    return Start(std::move(clip), SoundChannel::Effect, volume, false, 0, true);
}

VoiceId SoundManager::PlayUISound(std::shared_ptr<const AudioClip> clip, float volume) {
    return Start(std::move(clip), SoundChannel::Interface, volume, false, 0, true);
}

void SoundManager::SetVolume(SoundChannel channel, float volume) {
    volumes[static_cast<int>(channel)] = Clamp01(volume);
    if (!device) return;
    for (auto& v : voices)
        if (v.channel == channel) device->SetVolume(v.id, Output(v));
}

float SoundManager::Volume(SoundChannel channel) const { return volumes[static_cast<int>(channel)]; }

bool SoundManager::IsMusicPlaying() const {
    for (const auto& v : voices)
        if (v.channel == SoundChannel::Music && !v.stopAtEnd) return true;
    return false;
}

void SoundManager::Advance(int64_t elapsedUs) {
    if (!device) return;
    device->Advance(elapsedUs);
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = *it;
        if (!device->IsPlaying(v.id)) {
            it = voices.erase(it);
            continue;
        }
        if (v.fade != v.fadeTo || v.fadeElapsedUs < v.fadeDurationUs) {
            v.fadeElapsedUs = std::min(v.fadeElapsedUs + elapsedUs, v.fadeDurationUs);
            // After 250000 µs of a 1 second fade-in, t and the fade are both 0.25; with clip
            // volume 0.8 and channel volume 0.5 the output is 0.1. A zero duration takes t = 1,
            // which avoids dividing by it.
            float t = v.fadeDurationUs > 0 ? static_cast<float>(v.fadeElapsedUs) / static_cast<float>(v.fadeDurationUs) : 1;
            float fade = v.fadeFrom + (v.fadeTo - v.fadeFrom) * t;
            if (fade != v.fade) {
                v.fade = fade;
                device->SetVolume(v.id, Output(v));
            }
        }
        if (v.stopAtEnd && v.fadeElapsedUs >= v.fadeDurationUs) {
            device->Stop(v.id);
            it = voices.erase(it);
            continue;
        }
        ++it;
    }
}

void SoundManager::OnSceneLoad() {
    if (!device) return;
    for (auto it = voices.begin(); it != voices.end();) {
        // Music that is already fading out is cut as well. The persist flag matters for this
        // channel only.
        if (it->channel == SoundChannel::Music && !it->persist) {
            device->Stop(it->id);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
