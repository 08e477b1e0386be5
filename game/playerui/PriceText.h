#pragma once
// The price of every buy window.

#include <cstdint>
#include <string>

namespace game {

// "<need>/<held>" in shown numbers, red when the held amount is below the need.
std::string PriceText(int64_t need, int64_t held);

}  // namespace game
