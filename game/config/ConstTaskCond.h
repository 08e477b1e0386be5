/*
 * Numbers the task conditions from 1 to 29 in one sequence, which several tables share. ConstQuest
 * is a separate numbering although PropQuest also has a column called completeCond: the player
 * level is 28 here and 8 there, the plot stage 29 here and 10 there. Choose the struct by the
 * table a value comes from, not by the column's name.
 */
#pragma once
// Task conditions (PropAchievementRecord.cond, PropBattlePassTask.cond,
// PropCommission.completeCond). LOONG is the dragon skill, PHOENIX the phoenix skill.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstTaskCond {
    static constexpr int32_t TASK_COND_MAX_COMBO = 1;
    static constexpr int32_t TASK_COND_BEAD_NUM = 2;
    // The LOONG, PHOENIX and LOONG_PHOENIX groups each take three values in the order plain, HERO,
    // MUL, starting at 3, 6 and 9.
    static constexpr int32_t TASK_COND_LOONG_SKILL = 3;
    static constexpr int32_t TASK_COND_LOONG_SKILL_HERO = 4;
    static constexpr int32_t TASK_COND_LOONG_SKILL_MUL = 5;
    static constexpr int32_t TASK_COND_PHOENIX_SKILL = 6;
    static constexpr int32_t TASK_COND_PHOENIX_SKILL_HERO = 7;
    static constexpr int32_t TASK_COND_PHOENIX_SKILL_MUL = 8;
    static constexpr int32_t TASK_COND_LOONG_PHOENIX_SKILL = 9;
    static constexpr int32_t TASK_COND_LOONG_PHOENIX_SKILL_HERO = 10;
    static constexpr int32_t TASK_COND_LOONG_PHOENIX_SKILL_MUL = 11;
    // This group has no MUL member: adding 2 to its first value, as works for the groups above,
    // gives 14, which is TASK_COND_KILL_NUM.
    static constexpr int32_t TASK_COND_ORLISK_SKILL = 12;
    static constexpr int32_t TASK_COND_ORLISK_SKILL_HERO = 13;
    static constexpr int32_t TASK_COND_KILL_NUM = 14;
    static constexpr int32_t TASK_COND_BOARD = 15;
    static constexpr int32_t TASK_COND_PASS_DUNGEON = 16;
    static constexpr int32_t TASK_COND_LOGIN_GAME = 17;
    static constexpr int32_t TASK_COND_COMPLETE_COMMISSION = 18;
    static constexpr int32_t TASK_COND_ELIMINATE_BEAD_TIMES = 19;
    static constexpr int32_t TASK_COND_COST_ENERGY = 20;
    static constexpr int32_t TASK_COND_COST_CURRENCY_GOLD = 21;
    static constexpr int32_t TASK_COND_WONDERLAND_SHOP_TIMES = 22;
    static constexpr int32_t TASK_COND_TRIAL_TOWER_SWEEP_TIMES = 23;
    static constexpr int32_t TASK_COND_MISSION_TIMES = 24;
    static constexpr int32_t TASK_COND_N_COMBO_TIMES = 25;
    static constexpr int32_t TASK_COND_FALL_ELIMINATE_TIMES = 26;
    static constexpr int32_t TASK_COND_DRAW_TIMES = 27;
    static constexpr int32_t TASK_COND_PLAYER_LEVEL = 28;
    static constexpr int32_t TASK_COND_PLOT_STAGE = 29;
};

}  // namespace game
