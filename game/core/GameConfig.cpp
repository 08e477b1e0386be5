/*
 * Holds the server addresses fixed at build time and decides which web addresses this build
 * accepts. Each default below applies only when the build does not define that macro itself.
 */
#include "game/core/GameConfig.h"

#include <cctype>

#include "engine/core/Log.h"

#ifndef GAME_VERSION_SERVER
#define GAME_VERSION_SERVER "http://127.0.0.1:7780"
#endif
#ifndef GAME_TEST_SERVER_HOST
#define GAME_TEST_SERVER_HOST "test-server.invalid"
#endif
#ifndef GAME_DEV_SERVER_HOST
#define GAME_DEV_SERVER_HOST "127.0.0.1"
#endif

namespace game {

// The two literals are joined at compile time, so the macro must be a string literal, without a
// trailing slash.
std::string GameConfig::verlink = GAME_VERSION_SERVER "/version2.txt";
#if GAME_DEVELOPMENT_BUILD
std::string GameConfig::testServerHost = GAME_TEST_SERVER_HOST;
std::string GameConfig::devServerHost = GAME_DEV_SERVER_HOST;
#endif

bool GameConfig::IsAllowedWebAddress(std::string_view url) {
    auto hasScheme = [url](std::string_view scheme) {
        // A bare scheme is refused: at least one character must follow it.
        if (url.size() <= scheme.size()) return false;
        // Only the address is lowered, so the scheme passed in must be lower case.
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return hasScheme("https://") || (allowPlainHttp && hasScheme("http://"));
}

std::string GameConfig::VersionAddressProblem() {
    // With checkVersion off the address is not judged, so even an http one gives the empty result.
    if (!checkVersion || IsAllowedWebAddress(verlink)) return {};
    return "the version file address " + verlink +
           " is not https, which this build requires: build it with GAME_VERSION_SERVER set to an https address";
}

void GameConfig::Init() {
    static const bool logged = [] {
        engine::LogInfo("GameConfig init");
        return true;
    }();
    (void)logged;
}

}  // namespace game
