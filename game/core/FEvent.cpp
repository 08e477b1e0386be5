/*
 * Numbers closures from 1, so that 0 marks handlers bound to methods.
 */
#include "game/core/FEvent.h"

namespace game::detail {

uint64_t NextClosureId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace game::detail
