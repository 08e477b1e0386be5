#pragma once
// Ids of PropAudio rows: music, the normal click, one sound per combo count 1 to 12
// (20100 + count), the turn sound and interface sounds.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstAudio {
    static constexpr int32_t BGM_MAIN_THEME = 1;
    static constexpr int32_t BGM_BATTLE = 2;
    static constexpr int32_t UISOUND_CLICK_NORMAL = 10000;
    static constexpr int32_t SOUND_COMBO_1 = 20101;
    static constexpr int32_t SOUND_COMBO_2 = 20102;
    static constexpr int32_t SOUND_COMBO_3 = 20103;
    static constexpr int32_t SOUND_COMBO_4 = 20104;
    static constexpr int32_t SOUND_COMBO_5 = 20105;
    static constexpr int32_t SOUND_COMBO_6 = 20106;
    static constexpr int32_t SOUND_COMBO_7 = 20107;
    static constexpr int32_t SOUND_COMBO_8 = 20108;
    static constexpr int32_t SOUND_COMBO_9 = 20109;
    static constexpr int32_t SOUND_COMBO_10 = 20110;
    static constexpr int32_t SOUND_COMBO_11 = 20111;
    static constexpr int32_t SOUND_COMBO_12 = 20112;
    static constexpr int32_t SOUND_GAMEPLAY_TURN = 20200;
    static constexpr int32_t SOUND_UI_LEVELUP = 20301;
    static constexpr int32_t SOUND_UI_PLAYER_LEVEL_UP = 20302;
    static constexpr int32_t SOUND_UI_BATTLE_START = 20303;
};

}  // namespace game
