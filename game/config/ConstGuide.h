/*
 * Names the numbers that drive the tutorial: what a step does, which event lets a waiting step go
 * on, and which condition starts or completes a guide. The three groups are told apart by prefix
 * alone and each counts from 1, so 1 is a step type, an event and a condition at once. There is no
 * state here, just compile-time constants.
 */
#pragma once
// Tutorial step types (PropGuideStep.type), the step-advance events a waiting step listens
// for, and guide conditions (PropGuide.triggerCond and completeCond).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstGuide {
    // Related steps are not kept in one run of numbers. The WAIT steps, for instance, are found at
    // 11, 13, 17 to 19, 21, 26 to 29, 32, 43 and 44, so a range test cannot pick them out; 20 in
    // between is HIDE_CIRCLE.
    static constexpr int32_t GUIDE_STEP_ENTER_BATTLE_NEW = 1;
    static constexpr int32_t GUIDE_STEP_EXPLAIN = 2;
    static constexpr int32_t GUIDE_STEP_FALL_FIRST_ROW_BEADS = 3;
    static constexpr int32_t GUIDE_STEP_MASK_BEADS = 4;
    static constexpr int32_t GUIDE_STEP_FALL_TO_BOTTOM = 5;
    static constexpr int32_t GUIDE_STEP_HIDE_MASK = 6;
    static constexpr int32_t GUIDE_STEP_FALL_REMAIN_BEADS = 7;
    static constexpr int32_t GUIDE_STEP_BEAD_PATH = 8;
    static constexpr int32_t GUIDE_STEP_BATTLE_DIALOG = 9;
    static constexpr int32_t GUIDE_STEP_BATTLE_DIALOG_TYPE = 10;
    static constexpr int32_t GUIDE_STEP_WAIT_BATTLE_END = 11;
    static constexpr int32_t GUIDE_STEP_HIDE_EXPLAIN = 12;
    static constexpr int32_t GUIDE_STEP_WAIT_CLICK = 13;
    static constexpr int32_t GUIDE_STEP_WORKING = 14;
    // From here on a MASK step is followed directly by the CIRCLE step for the same target, as
    // with 15 and 16 or 40 and 41. MASK_BEADS (4) has no such partner.
    static constexpr int32_t GUIDE_STEP_MASK_UI = 15;
    static constexpr int32_t GUIDE_STEP_CIRCLE_UI = 16;
    static constexpr int32_t GUIDE_STEP_WAIT_UI = 17;
    static constexpr int32_t GUIDE_STEP_WAIT_UI_STATE = 18;
    static constexpr int32_t GUIDE_STEP_WAIT_UI_CLOSE = 19;
    static constexpr int32_t GUIDE_STEP_HIDE_CIRCLE = 20;
    static constexpr int32_t GUIDE_STEP_WAIT_UI_CLOSE_IF = 21;
    static constexpr int32_t GUIDE_STEP_RESUME_GUIDE = 22;
    static constexpr int32_t GUIDE_STEP_CUSTOM_TEAM = 23;
    static constexpr int32_t GUIDE_STEP_MASK_TEAM_HERO = 24;
    static constexpr int32_t GUIDE_STEP_CIRCLE_TEAM_HERO = 25;
    static constexpr int32_t GUIDE_STEP_WAIT_DOWN_CLICK = 26;
    static constexpr int32_t GUIDE_STEP_WAIT_BATTLE_START = 27;
    static constexpr int32_t GUIDE_STEP_WAIT_BATTLE_READY = 28;
    static constexpr int32_t GUIDE_STEP_WAIT_END_BATTLE_OP = 29;
    static constexpr int32_t GUIDE_STEP_BLOCK_UI = 30;
    static constexpr int32_t GUIDE_STEP_HIDE_BLOCK = 31;
    static constexpr int32_t GUIDE_STEP_WAIT_WONDERLAND_LOAD = 32;
    static constexpr int32_t GUIDE_STEP_MASK_BUILDING = 33;
    static constexpr int32_t GUIDE_STEP_CIRCLE_BUILDING = 34;
    static constexpr int32_t GUIDE_STEP_MASK_HERO = 35;
    static constexpr int32_t GUIDE_STEP_CIRCLE_HERO = 36;
    static constexpr int32_t GUIDE_STEP_MASK_ASSIST = 37;
    static constexpr int32_t GUIDE_STEP_CIRCLE_ASSIST = 38;
    static constexpr int32_t GUIDE_STEP_SHOW_CUSTOM_ASSIST = 39;
    static constexpr int32_t GUIDE_STEP_MASK_FIRST_ASSIST = 40;
    static constexpr int32_t GUIDE_STEP_CIRCLE_FIRST_ASSIST = 41;
    static constexpr int32_t GUIDE_STEP_TEAM_ASSIST = 42;
    static constexpr int32_t GUIDE_STEP_WAIT_BATTLE_LOADED = 43;
    static constexpr int32_t GUIDE_STEP_WAIT_BATTLE_ROUND = 44;
    static constexpr int32_t GUIDE_STEP_BLOCK_OP = 45;
    static constexpr int32_t GUIDE_STEP_UNBLOCK_OP = 46;
    // Event numbers cannot be computed from the WAIT step numbers, because the distance varies:
    // WAIT_UI is 17 and UI_OPEN 3, a distance of 14, but WAIT_BATTLE_START is 27 and BATTLE_START
    // 7, a distance of 20. The match has to be made case by case.
    static constexpr int32_t NEXT_STEP_BATTLE_ROUND = 1;
    static constexpr int32_t NEXT_STEP_BATTLE_END = 2;
    static constexpr int32_t NEXT_STEP_UI_OPEN = 3;
    static constexpr int32_t NEXT_STEP_UI_STATE = 4;
    static constexpr int32_t NEXT_STEP_UI_CLOSE = 5;
    static constexpr int32_t NEXT_STEP_BATTLE_LOADED = 6;
    static constexpr int32_t NEXT_STEP_BATTLE_START = 7;
    static constexpr int32_t NEXT_STEP_BATTLE_READY = 8;
    static constexpr int32_t NEXT_STEP_BATTLE_END_OP = 9;
    static constexpr int32_t NEXT_STEP_WONDERLAND_LOADED = 10;
    // Start and completion conditions draw on this one set, so a changed meaning affects both
    // columns.
    static constexpr int32_t GCOND_QUEST_STATE = 1;
    static constexpr int32_t GCOND_QUEST_COMPLETE = 2;
    static constexpr int32_t GCOND_PLOT_UNLOCK = 3;
    static constexpr int32_t GCOND_PLOT_STATE = 4;
    static constexpr int32_t GCOND_FORM_LESSON_PASS = 5;
    static constexpr int32_t GCOND_FUNC_OPEN = 6;
    static constexpr int32_t GCOND_TRIAL_PASS = 7;
    static constexpr int32_t GCOND_MISSION_STARTED = 8;
    static constexpr int32_t GCOND_DUNGEON_OPEN = 9;
};

}  // namespace game
