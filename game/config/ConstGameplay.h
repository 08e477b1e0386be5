/*
 * Names the small numbers by which battle tables and battle code tell their cases apart. Six
 * independent groups share one struct, and each starts again at 1, so a value has meaning only
 * together with the column or field it came from.
 */
#pragma once
// Battle kinds, battle-line moments and timing (PropBattleDialog, PropMonsterBattleDialog),
// win conditions (PropDungeonStage.battleCond), battle object types and difficulty grades.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstGameplay {
    static constexpr int32_t BATTLE_TYPE_CHALLENGE = 1;
    static constexpr int32_t BATTLE_TYPE_FORM_LESSON = 2;
    static constexpr int32_t BATTLE_TYPE_COMBO_CHALLENGE = 3;
    static constexpr int32_t BATTLE_TYPE_GUIDE = 4;
    static constexpr int32_t BATTLE_TYPE_TRAIN_COMBAT = 5;
    static constexpr int32_t BATTLE_TYPE_DUNGEON = 6;
    static constexpr int32_t BATTLE_TYPE_TRIAL = 7;
    // When a battle line is spoken; the B_DIALOG_SHOW group below is its timing. The value 3 is
    // ATTACK here but SAME_TIME there.
    static constexpr int32_t BATTLE_DIALOG_APPEAR = 1;
    static constexpr int32_t BATTLE_DIALOG_NEXT = 2;
    static constexpr int32_t BATTLE_DIALOG_ATTACK = 3;
    static constexpr int32_t BATTLE_DIALOG_UNDER_ATTACK = 4;
    static constexpr int32_t BATTLE_DIALOG_DEAD = 5;
    static constexpr int32_t BATTLE_DIALOG_GUIDE = 6;
    static constexpr int32_t BATTLE_DIALOG_SKILL_DRAGON = 7;
    static constexpr int32_t BATTLE_DIALOG_SKILL_PHOENIX = 8;
    // A value of its own, not a combination of flags: 7 | 8 is 15, not 9.
    static constexpr int32_t BATTLE_DIALOG_SKILL_DRAGON_PHOENIX = 9;
    static constexpr int32_t BATTLE_DIALOG_SKILL_FRONTSIDE = 10;
    // The numbers are not in time order, since AFTER is 1 and BEFORE is 2; compare for equality,
    // not with less-than.
    static constexpr int32_t B_DIALOG_SHOW_AFTER = 1;
    static constexpr int32_t B_DIALOG_SHOW_BEFORE = 2;
    static constexpr int32_t B_DIALOG_SHOW_SAME_TIME = 3;
    static constexpr int32_t BATTLE_COND_KILL_ALL_MONSTER = 1;
    static constexpr int32_t BATTLE_COND_ALL_SURVIVE = 2;
    static constexpr int32_t BATTLE_COND_TURN = 3;
    static constexpr int32_t OT_HERO = 1;
    static constexpr int32_t OT_MONSTER = 2;
    static constexpr int32_t DIFFICULTY_EASY = 1;
    static constexpr int32_t DIFFICULTY_NORMAL = 2;
    static constexpr int32_t DIFFICULTY_DIFFICULT = 3;
    static constexpr int32_t DIFFICULTY_HELL = 4;
};

}  // namespace game
