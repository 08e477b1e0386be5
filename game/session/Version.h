#pragma once
// The client's own version: the text on the login screen and given to the publisher's SDK,
// the edit number shown after it when the build asks, and the version number that the
// version file's minimum is compared with (it depends on the build edition).

#include <cstdint>
#include <string_view>

#include "game/core/GameConfig.h"

namespace game {

// The version number of a build edition.
constexpr int32_t VersionNumberOf(GameEdition edition) {
    switch (edition) {
        case GameEdition::Ahead: return 4;
        case GameEdition::Review: return 2;
        case GameEdition::Caskren: return 3;
        case GameEdition::Pernoll: return 2;
        default: return 213;
    }
}

class Version {
public:
    static constexpr std::string_view VERSION_STRING = "1.0.3";
    static constexpr int32_t EDIT_VERSION = 6;
    static constexpr int32_t NUM_VER = VersionNumberOf(GameConfig::Edition());

    // Writes "Version init" to the log, once per process; the first users call it.
    static void Init();
};

}  // namespace game
