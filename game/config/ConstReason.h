/*
 * Gives each cause of a resource change a fixed integer, with nothing to run and no state to set
 * up. The values go from 1 to 54 without a gap or a repeat, so 0 names no reason. They are not
 * grouped by feature: related reasons can lie far apart, so test for each constant by name and not
 * for a range of numbers.
 */
#pragma once
// The reasons for which a resource changes, one per feature that grants or takes resources.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

// The members are plain int32_t constants, not an enum. They compare with any int32_t without a
// cast, but the compiler also accepts an unrelated integer in their place, such as a ConstReward
// kind.
struct ConstReason {
    static constexpr int32_t REASON_DEBUG = 1;
    static constexpr int32_t REASON_HERO_LEVEL_UP = 2;
    static constexpr int32_t REASON_DRAW = 3;
    static constexpr int32_t REASON_PAY = 4;
    static constexpr int32_t REASON_MONTH_CARD = 5;
    static constexpr int32_t REASON_PLAYER_LEVEL_UP = 6;
    static constexpr int32_t REASON_RENAME_PLAYER = 7;
    // The mission reasons are 8, 9 and 23, so a check for 8 to 9 would miss
    // REASON_REFRESH_MISSION.
    static constexpr int32_t REASON_MISSION = 8;
    static constexpr int32_t REASON_SPEED_UP_MISSION = 9;
    static constexpr int32_t REASON_BUY_TRIAL_QUICK_PASS = 10;
    static constexpr int32_t REASON_USE_ITEM = 11;
    static constexpr int32_t REASON_IDENTIFY_EQUIP = 12;
    static constexpr int32_t REASON_UNLOCK_PLOT = 13;
    static constexpr int32_t REASON_BUY_ENERY = 14;
    static constexpr int32_t REASON_REFINE_EQUIP = 15;
    static constexpr int32_t REASON_UPSTAR_EQUIP = 16;
    static constexpr int32_t REASON_LEVEL_UP_EQUIP = 17;
    static constexpr int32_t REASON_ACTIVATE_SKILL = 18;
    static constexpr int32_t REASON_LEVEL_UP_SKILL = 19;
    static constexpr int32_t REASON_BUY_STORE_ITEM = 20;
    static constexpr int32_t REASON_DUNGEON = 21;
    static constexpr int32_t REASON_RANK_UP_HERO = 22;
    static constexpr int32_t REASON_REFRESH_MISSION = 23;
    static constexpr int32_t REASON_LEVEL_UP_BUILDING = 24;
    static constexpr int32_t REASON_NEW_PLAYER = 25;
    static constexpr int32_t REASON_BREAK_LIMIT_EQUIP = 26;
    static constexpr int32_t REASON_FRIEND_GIFT = 27;
    static constexpr int32_t REASON_ASSIST = 28;
    static constexpr int32_t REASON_MAIL = 29;
    static constexpr int32_t REASON_QUEST = 30;
    // Not interchangeable with REASON_CHALLENGE (41), nor is REASON_TRIAL_PROGRESS (32) with
    // REASON_TRIAL (40). The two pairs differ by 10 and by 8, so neither value can be computed
    // from the other with one offset.
    static constexpr int32_t REASON_CHALLENGE_PROGRESS = 31;
    static constexpr int32_t REASON_TRIAL_PROGRESS = 32;
    static constexpr int32_t REASON_BUILDING_PRODUCT = 33;
    static constexpr int32_t REASON_FORM_LESSON = 34;
    static constexpr int32_t REASON_TRAIN_COMBAT = 35;
    static constexpr int32_t REASON_HERO_GIFT = 36;
    static constexpr int32_t REASON_RESPECT_TOP = 37;
    static constexpr int32_t REASON_COMBO_CHALLENGE = 38;
    static constexpr int32_t REASON_DAILY_COMBAT_RANK = 39;
    static constexpr int32_t REASON_TRIAL = 40;
    static constexpr int32_t REASON_CHALLENGE = 41;
    static constexpr int32_t REASON_PLOT_STAGE = 42;
    static constexpr int32_t REASON_CRAFT = 43;
    static constexpr int32_t REASON_REDEEM = 44;
    static constexpr int32_t REASON_COMMISSION = 45;
    static constexpr int32_t REASON_DAILY_ACTIVE = 46;
    static constexpr int32_t REASON_BATTLE_PASS = 47;
    static constexpr int32_t REASON_BATTLE_PASS_EXT = 48;
    static constexpr int32_t REASON_BUY_BATTLE_PASS_LEVEL = 49;
    static constexpr int32_t REASON_FIRST_PAY = 50;
    static constexpr int32_t REASON_FIRST_LOGIN = 51;
    static constexpr int32_t REASON_PACK = 52;
    static constexpr int32_t REASON_WONDERLAND_SHOP = 53;
    // The highest value in use; a new reason is appended as 55.
    static constexpr int32_t REASON_ACHIEVEMENT_TASK = 54;
};

}  // namespace game
