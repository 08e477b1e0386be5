#pragma once
// Speaker sides (PropPlot.pos), story commands (PropPlot.command), the option icon and the
// modes of the story player.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstPlot {
    static constexpr int32_t DPOS_LEFT = 1;
    static constexpr int32_t DPOS_RIGHT = 2;
    static constexpr int32_t D_OPEN_SCENE = 1;
    static constexpr int32_t D_REWARD = 2;
    static constexpr int32_t D_HIDE_AVATAR = 3;
    static constexpr int32_t D_DIALOG = 4;
    static constexpr int32_t D_ASIDE_TEXT = 5;
    static constexpr int32_t D_OPTION = 6;
    static constexpr int32_t D_NAME_PLAYER = 7;
    static constexpr int32_t D_GUIDE_BATTLE = 8;
    static constexpr int32_t OPTION_ICON_NORMAL = 1;
    static constexpr int32_t PLOT_MODE_MAIN = 1;
    static constexpr int32_t PLOT_MODE_RECALL = 2;
    static constexpr int32_t PLOT_MODE_COMMISSION = 3;
    static constexpr int32_t PLOT_MODE_TEST = 4;
};

}  // namespace game
