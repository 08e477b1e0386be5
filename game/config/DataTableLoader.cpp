/*
 * Runs one table's load function; an error thrown there leaves the loaded flag false.
 */
#include "game/config/DataTableLoader.h"

namespace game {

engine::Task<bool> DataTableLoader::Load() {
    loaded = false;
    co_await loadFunc();
    loaded = true;
    co_return true;
}

}  // namespace game
