/*
 * Walks the recorded frames with a cursor that moves only when a frame is handed out. The digit
 * check comes after that, so a frame of odd length is used up as well.
 */
#include "game/devconsole/NetworkReproduction.h"

namespace game {

const std::string* NetworkReproduction::Next() {
    if (index < 0 || static_cast<size_t>(index) >= packets.size()) {
        engine::LogError("packet replay: no recorded frame {} (the list holds {})", index, packets.size());
        return nullptr;
    }
    return &packets[static_cast<size_t>(index++)];
}

bool NetworkReproduction::EvenDigits(std::string_view hex) {
    if (hex.size() % 2 == 0) return true;
    engine::LogError("packet replay: a frame of {} hexadecimal digits (an odd number)", hex.size());
    return false;
}

}  // namespace game
