#pragma once
// What each battle mode (a BATTLE_TYPE_ value of ConstGameplay, 0 while a team is only
// edited) turns on: pure tests of the mode.

#include <cstdint>

#include "game/config/ConstGameplay.h"

namespace game {

struct BattleModes {
    // The stands with both sides of characters: every mode but the form lesson and the
    // combo challenge.
    static constexpr bool IsBattleFieldShowed(int32_t type) {
        return type == ConstGameplay::BATTLE_TYPE_CHALLENGE || type == ConstGameplay::BATTLE_TYPE_GUIDE ||
               type == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT || type == ConstGameplay::BATTLE_TYPE_DUNGEON ||
               type == ConstGameplay::BATTLE_TYPE_TRIAL;
    }
    // The 10-second move time and the idle hint: challenge, training combat and dungeon.
    static constexpr bool HasTimeLimit(int32_t type) {
        return type == ConstGameplay::BATTLE_TYPE_CHALLENGE || type == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT ||
               type == ConstGameplay::BATTLE_TYPE_DUNGEON;
    }
    static constexpr bool IsHintEnabled(int32_t type) { return HasTimeLimit(type); }
    // The modes that take an assist hero.
    static constexpr bool IsAssist(int32_t type) {
        return type == ConstGameplay::BATTLE_TYPE_CHALLENGE || type == ConstGameplay::BATTLE_TYPE_DUNGEON;
    }
    // Every mode but the trial, whose turns play by themselves.
    static constexpr bool IsOperable(int32_t type) { return type != ConstGameplay::BATTLE_TYPE_TRIAL; }
};

}  // namespace game
