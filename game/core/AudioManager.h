#pragma once
// All sound goes through here: a library of clips by audio id, played on the three channels
// of the engine's sound manager (music, sound effects, interface sounds), each with a global
// volume. The join registers every clip of the audio table; an id without a clip is logged
// and plays nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "game/core/BaseLoader.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class SoundManager;
}

namespace game {

class AudioManager : public MonoSingleton<AudioManager> {
public:
    std::map<int32_t, std::shared_ptr<const engine::AudioClip>> audioLib;

    // Stores the clip under the id, replacing an earlier one.
    void RegisterAudio(int32_t audioId, std::shared_ptr<const engine::AudioClip> audioClip);

    // Looping, fading in over 1 s while the music playing before fades out over 1 s; a scene
    // load stops it.
    void PlayMusic(int32_t audioId);
    void PlaySound(int32_t audioId);
    void PlayUISound(int32_t audioId);
    // Every music fades out over 1 s.
    void StopMusic();

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void SetUISoundVolume(float volume);

protected:
    // Takes the engine's sound manager.
    void Awake() override;

private:
    std::shared_ptr<const engine::AudioClip> Clip(int32_t audioId) const;
    engine::SoundManager* sound = nullptr;
};

// The join's step of one clip of the audio table. A clip that fails to load shows text 13,
// whose OK logs out, and fails the step.
class AudioLoader : public BaseLoader {
public:
    AudioLoader(int32_t audioId, std::string path) : audioId(audioId), path(std::move(path)) {}
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 30; }

    const int32_t audioId;
    const std::string path;
};

}  // namespace game
