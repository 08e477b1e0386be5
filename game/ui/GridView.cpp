/*
 * Turns an alignment into a fraction; Middle shares the default with unknown values.
 */
#include "game/ui/GridView.h"

namespace game {

float GetAlignment(Alignment alignment) {
    switch (static_cast<uint32_t>(alignment)) {
        case 0: return 0.0f;
        case 2: return 1.0f;
        default: return 0.5f;
    }
}

}  // namespace game
