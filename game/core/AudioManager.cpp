/*
 * Keeps audio clips by id and plays them through the engine's sound manager. Loading steps fill
 * the library, and each play call looks its clip up there, so an id must be registered before it
 * can sound. Without an engine the play, stop and volume calls do nothing.
 */
#include "game/core/AudioManager.h"

#include <exception>

#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "game/core/AccountSession.h"

namespace game {

namespace {
// A row of the text table, ConstText's TEXT_SYSTEM_RESOURCE_LOAD_FAIL: game/config builds on this
// library, so ConstText is not included here.
constexpr int32_t TEXT_AUDIO_LOAD_FAILED = 13;
constexpr float FADE_SECONDS = 1.0f;
}  // namespace

void AudioManager::Awake() {
    MonoSingleton::Awake();
    // With no engine running, the pointer stays null, which is why each later use tests it.
    if (auto* host = engine::Engine::Current()) sound = &engine::SoundManager::Of(*host);
}

void AudioManager::RegisterAudio(int32_t audioId, std::shared_ptr<const engine::AudioClip> audioClip) {
    audioLib[audioId] = std::move(audioClip);
}

std::shared_ptr<const engine::AudioClip> AudioManager::Clip(int32_t audioId) const {
    auto it = audioLib.find(audioId);
    // An id stored with a null clip counts as missing too, so callers need only one null test.
    if (it == audioLib.end() || !it->second) {
        engine::LogWarning("Audio id not found: {}", audioId);
        return nullptr;
    }
    return it->second;
}

void AudioManager::PlayMusic(int32_t audioId) {
    auto clip = Clip(audioId);
    // The lookup comes first, so an unknown id is logged even when there is no sound manager.
    if (!clip || !sound) return;
    engine::MusicOptions options;
    options.volume = 1.0f;
    options.loop = true;
    options.fadeInSeconds = FADE_SECONDS;
    options.fadeOutPreviousSeconds = FADE_SECONDS;
    options.persistAcrossLoads = false;
    sound->PlayMusic(std::move(clip), options);
}

void AudioManager::PlaySound(int32_t audioId) {
    auto clip = Clip(audioId);
    if (clip && sound) sound->PlaySound(std::move(clip), 1.0f);
}

void AudioManager::PlayUISound(int32_t audioId) {
    auto clip = Clip(audioId);
    if (clip && sound) sound->PlayUISound(std::move(clip), 1.0f);
}

void AudioManager::StopMusic() {
    if (sound) sound->StopMusic(FADE_SECONDS);
}

// The value is passed on as given, without clamping; with no sound manager it is dropped, not kept
// for later.
void AudioManager::SetMusicVolume(float volume) {
    if (sound) sound->SetVolume(engine::SoundChannel::Music, volume);
}

void AudioManager::SetSoundVolume(float volume) {
    if (sound) sound->SetVolume(engine::SoundChannel::Effect, volume);
}

void AudioManager::SetUISoundVolume(float volume) {
    if (sound) sound->SetVolume(engine::SoundChannel::Interface, volume);
}

// Loads the clip, then registers it, so a failed load leaves any earlier clip of this id in place.
// An exception from either step is logged and turned into false instead of leaving the task.
engine::Task<bool> AudioLoader::Load() {
    std::exception_ptr failure;
    try {
        auto clip = co_await engine::AssetCatalogue::Current().LoadAudioClip(path);
        AudioManager::Instance().RegisterAudio(audioId, std::move(clip));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    engine::LogException(failure, "loading audio " + std::to_string(audioId) + " from " + path);
    // This does not wait for the player: the step fails at once, and the logout follows only when
    // OK is pressed.
    AccountSession::ShowInfoThenLogout(TEXT_AUDIO_LOAD_FAILED, "an audio clip failed to load");
    co_return false;
}

}  // namespace game
