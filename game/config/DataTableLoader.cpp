#include "game/config/DataTableLoader.h"

namespace game {

engine::Task<bool> DataTableLoader::Load() {
    co_await loadFunc();
    co_return true;
}

}  // namespace game
