#include "game/core/GameConfig.h"

#include "engine/core/Log.h"

#ifndef GAME_VERSION_SERVER
#define GAME_VERSION_SERVER "http://127.0.0.1:7780"
#endif

namespace game {

const char* const GameConfig::verlink = GAME_VERSION_SERVER "/version2.txt";

void GameConfig::Init() {
    static const bool logged = [] {
        engine::LogInfo("GameConfig init");
        return true;
    }();
    (void)logged;
}

}  // namespace game
