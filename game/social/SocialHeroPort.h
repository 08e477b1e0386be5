#pragma once
// What the social windows ask of the hero subsystem, which is built beside them: the owned
// heroes with their rank texts, and the small interface figure of a hero. The composition root
// registers the implementation at start-up; until then Get() answers with NullSocialHeroPort,
// as if nothing were owned or shown. Whether a hero id is owned is read from the hero store
// port of player state. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Service.h"

namespace engine {
class GameObject;
}

namespace game {

// One owned hero as the profile's assist block shows it.
struct OwnedHeroInfo {
    int64_t heroUid = 0;
    int32_t heroId = 0;
    int32_t level = 0;
    int32_t rankLv = 0;
};

class NullSocialHeroPort;

class SocialHeroPort : public Service<SocialHeroPort> {
public:
    using Null = NullSocialHeroPort;
    virtual ~SocialHeroPort() = default;

    // The owned hero of a unique id; none when it is not owned.
    virtual std::optional<OwnedHeroInfo> FindHero(int64_t heroUid) = 0;
    // The rank text of a rank level.
    virtual std::string RankString(int32_t rankLv) = 0;
    // Shows the figure template at `path` in the figure widget `figure`, looping its idle
    // animation; the same path again does nothing.
    virtual void LoadCharacterUI(engine::GameObject& figure, const std::string& path) = 0;
};

// No hero subsystem: nothing owned, no rank text, no figure.
class NullSocialHeroPort : public SocialHeroPort {
public:
    std::optional<OwnedHeroInfo> FindHero(int64_t) override { return std::nullopt; }
    std::string RankString(int32_t) override { return {}; }
    void LoadCharacterUI(engine::GameObject&, const std::string&) override {}
};

}  // namespace game
