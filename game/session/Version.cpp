/*
 * Logs one line through a function-local static, whose initializer runs on the first call only.
 */
#include "game/session/Version.h"

#include "engine/core/Log.h"

namespace game {

void Version::Init() {
    static const bool logged = [] {
        engine::LogInfo("Version init");
        return true;
    }();
    (void)logged;
}

}  // namespace game
