#pragma once
// Ids of PropText rows, built like the error ids (module number times 100 plus a running
// number); 16 is not used.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstText {
    static constexpr int32_t TEXT_SYSTEM_CONFIRM_TITLE = 1;
    static constexpr int32_t TEXT_SYSTEM_NO_IN_RANKING = 2;
    static constexpr int32_t TEXT_SYSTEM_HOUR_OF = 3;
    static constexpr int32_t TEXT_SYSTEM_DIGIT = 4;
    static constexpr int32_t TEXT_SYSTEM_DIGIT_2 = 5;
    static constexpr int32_t TEXT_SYSTEM_SELECT_SERVER = 6;
    static constexpr int32_t TEXT_SYSTEM_LOG_OUT_ACCOUNT = 7;
    static constexpr int32_t TEXT_SYSTEM_COMMOM_INFO = 8;
    static constexpr int32_t TEXT_SYSTEM_ATTR_ADD = 9;
    static constexpr int32_t TEXT_SYSTEM_ATTR_ADD_PERCENT = 10;
    static constexpr int32_t TEXT_SYSTEM_DAYS_OF = 11;
    static constexpr int32_t TEXT_SYSTEM_NETWORK_ERROR = 12;
    static constexpr int32_t TEXT_SYSTEM_RESOURCE_LOAD_FAIL = 13;
    static constexpr int32_t TEXT_SYSTEM_STR = 14;
    static constexpr int32_t TEXT_SYSTEM_USER_PROTOCOL_TITLE = 15;
    static constexpr int32_t TEXT_SYSTEM_PRIVACY_POLICY_TITLE = 17;
    // The sensitive-word list could not be loaded, so a text cannot be checked now.
    static constexpr int32_t TEXT_SYSTEM_SENSITIVE_WORDS_MISSING = 18;
    static constexpr int32_t TEXT_ACCOUNT_LOGOUT_CONFIRM = 101;
    static constexpr int32_t TEXT_ACCOUNT_BAN = 102;
    static constexpr int32_t TEXT_ACCOUNT_MUTE = 103;
    static constexpr int32_t TEXT_GAMEPLAY_QUIT_CONFIRM = 201;
    static constexpr int32_t TEXT_GAMEPLAY_STAGE = 202;
    static constexpr int32_t TEXT_GAMEPLAY_ROUND = 203;
    static constexpr int32_t TEXT_GAMEPLAY_TURN_UNKNOWN = 204;
    static constexpr int32_t TEXT_GAMEPLAY_QUICK_PASS_TIMES = 205;
    static constexpr int32_t TEXT_GAMEPLAY_NEW_MONSTER = 206;
    static constexpr int32_t TEXT_GAMEPLAY_CHANGE_BOSS = 207;
    static constexpr int32_t TEXT_GAMEPLAY_START_REFUSED = 208;
    // Said when the combo challenge is left: the run's best combo and the best on record.
    static constexpr int32_t TEXT_GAMEPLAY_COMBO_RUN_BEST = 209;
    // A battle whose assets or scene could not be had; the player is back where it was entered.
    static constexpr int32_t TEXT_GAMEPLAY_BATTLE_NOT_LOADED = 210;
    // A trial turn the server refused: the tower cannot go on and is offered to be left.
    static constexpr int32_t TEXT_GAMEPLAY_TRIAL_TURN_REFUSED = 211;
    static constexpr int32_t TEXT_PLAYER_LEVEL = 301;
    static constexpr int32_t TEXT_PLAYER_DEFAULT_SIGNATURE = 302;
    static constexpr int32_t TEXT_PLAYER_NEED_LEVEL = 303;
    static constexpr int32_t TEXT_HERO_TEAM_SAVED = 401;
    static constexpr int32_t TEXT_HERO_STAR = 402;
    static constexpr int32_t TEXT_HERO_RANK = 403;
    static constexpr int32_t TEXT_HERO_NEED_STAGE = 404;
    static constexpr int32_t TEXT_HERO_COLLECTION = 405;
    static constexpr int32_t TEXT_HERO_IDENTITY = 406;
    static constexpr int32_t TEXT_HERO_BIRTHDAY = 407;
    static constexpr int32_t TEXT_HERO_CONSTELLATION = 408;
    static constexpr int32_t TEXT_HERO_LIKE = 409;
    static constexpr int32_t TEXT_HERO_DISLIKE = 410;
    static constexpr int32_t TEXT_HERO_NONE = 411;
    static constexpr int32_t TEXT_HERO_EXIST = 412;
    static constexpr int32_t TEXT_ITEM_HAS_NUM = 601;
    static constexpr int32_t TEXT_ITEM_CHOOSE_TIP = 602;
    static constexpr int32_t TEXT_STAGE_TITLE = 701;
    static constexpr int32_t TEXT_STAGE_CHALLENGE = 702;
    static constexpr int32_t TEXT_STAGE_COUNT_DOWN_NEXT = 703;
    static constexpr int32_t TEXT_STAGE_UNLOCK_PLOT_NEED = 704;
    static constexpr int32_t TEXT_STAGE_CHALLENGE_NEED_LEVEL = 705;
    static constexpr int32_t TEXT_STAGE_CHALLENGE_NEED_ENERGY = 706;
    static constexpr int32_t TEXT_STAGE_ENERGY_BUY_CONFIRM = 707;
    static constexpr int32_t TEXT_STAGE_ENERGY_ITEM_TIP = 708;
    static constexpr int32_t TEXT_CHALLENGE_REWARD_NOT_REACHED = 711;
    static constexpr int32_t TEXT_STAGE_ENERGY_COIN_TIP = 709;
    static constexpr int32_t TEXT_STAGE_NO = 710;
    static constexpr int32_t TEXT_DRAW_BUY_SCROLL = 901;
    static constexpr int32_t TEXT_DRAW_COUNT = 902;
    static constexpr int32_t TEXT_DRAW_RESULT_SR = 903;
    static constexpr int32_t TEXT_DRAW_RESULT_R = 904;
    static constexpr int32_t TEXT_DRAW_RESULT_N = 905;
    static constexpr int32_t TEXT_DRAW_LOG_INFO = 906;
    static constexpr int32_t TEXT_DRAW_REMAIN_TIME = 907;
    static constexpr int32_t TEXT_DRAW_NORMAL_UP = 908;
    static constexpr int32_t TEXT_DRAW_ACTIVITY_UP = 909;
    static constexpr int32_t TEXT_DRAW_DAY_LIMIT = 910;
    static constexpr int32_t TEXT_DRAW_EQUIP_MAX = 911;
    static constexpr int32_t TEXT_REWARD_GET = 1101;
    static constexpr int32_t TEXT_TRAIN_COMBAT_TITLE = 1201;
    // A training-combat run's result: its title, the run's damage and the best on record.
    static constexpr int32_t TEXT_TRAIN_COMBAT_END = 1202;
    static constexpr int32_t TEXT_TRAIN_COMBAT_RUN_DAMAGE = 1203;
    static constexpr int32_t TEXT_TRAIN_COMBAT_BEST = 1204;
    // The running damage of the run under way.
    static constexpr int32_t TEXT_TRAIN_COMBAT_CURRENT = 1205;
    // The day's place on the training-combat board.
    static constexpr int32_t TEXT_TRAIN_COMBAT_DAILY_RANK = 1206;
    static constexpr int32_t TEXT_WONDERLAND_BUILD_CONFIRM = 1301;
    static constexpr int32_t TEXT_DUNGEON_USE_ITEM_CONFIRM = 1701;
    static constexpr int32_t TEXT_DUNGEON_USE_ITEM = 1702;
    static constexpr int32_t TEXT_DUNGEON_USE_ENERGY = 1703;
    static constexpr int32_t TEXT_FRIEND_DELETE_CONFIRM = 1901;
    static constexpr int32_t TEXT_FRIEND_MESSAGE_PLACE_HOLDER = 1902;
    static constexpr int32_t TEXT_FRIEND_MESSAGE_REPLY_PLACE_HOLDER = 1903;
    static constexpr int32_t TEXT_FRIEND_MESSAGE_REPLY = 1904;
    static constexpr int32_t TEXT_FRIEND_DESC_FRIEND = 1905;
    static constexpr int32_t TEXT_FRIEND_DESC_STRANGER = 1906;
    static constexpr int32_t TEXT_FRIEND_ADD_FRIEND_POINT = 1907;
    static constexpr int32_t TEXT_FRIEND_BATTLE_FRIEND_POINT = 1908;
    static constexpr int32_t TEXT_TRIAL_NO_OP = 2001;
    static constexpr int32_t TEXT_TRIAL_STAGE = 2002;
    static constexpr int32_t TEXT_TRIAL_BUY_TIMES_CONFIRM = 2003;
    static constexpr int32_t TEXT_TRIAL_STAGE_2 = 2004;
    static constexpr int32_t TEXT_TRIAL_COUNT_DOWN_NEXT = 2005;
    static constexpr int32_t TEXT_TRIAL_COUNT_DOWN_QUIT = 2006;
    static constexpr int32_t TEXT_MISSION_SPEED_UP_CONFIRM = 2101;
    static constexpr int32_t TEXT_MISSION_NEED_ELEMENT = 2102;
    static constexpr int32_t TEXT_EQUIP_INFO_CLASS = 2201;
    static constexpr int32_t TEXT_EQUIP_INFO_QUALITY = 2202;
    static constexpr int32_t TEXT_EQUIP_ATTR_NOT_IDENTIFY = 2203;
    static constexpr int32_t TEXT_EQUIP_EXTRA_INFO_ELEMENT = 2204;
    static constexpr int32_t TEXT_EQUIP_EXTRA_INFO_PERSONAL = 2205;
    static constexpr int32_t TEXT_EQUIP_EXTRA_ATTR = 2206;
    static constexpr int32_t TEXT_EQUIP_TITLE_EQUIP = 2207;
    static constexpr int32_t TEXT_EQUIP_TITLE_REPLACE = 2208;
    static constexpr int32_t TEXT_EQUIP_EXTRA_BASE = 2209;
    static constexpr int32_t TEXT_EQUIP_LEVEL = 2210;
    static constexpr int32_t TEXT_EQUIP_EXP = 2211;
    static constexpr int32_t TEXT_EQUIP_STAT_STRENTHEN = 2212;
    static constexpr int32_t TEXT_EQUIP_STAT_NEW = 2213;
    static constexpr int32_t TEXT_EQUIP_MATERIAL_NUM_LIMIT = 2214;
    static constexpr int32_t TEXT_EQUIP_ENHANCE_EQUIP_MATERIAL_CONFIRM = 2215;
    static constexpr int32_t TEXT_EQUIP_EXP_OVERFLOW = 2216;
    static constexpr int32_t TEXT_EQUIP_NO_AUTO_SELECT = 2217;
    static constexpr int32_t TEXT_EQUIP_ADD_EXP = 2218;
    static constexpr int32_t TEXT_EQUIP_ADD_EXP_SUCCESS = 2219;
    static constexpr int32_t TEXT_EQUIP_MAX_LEVEL = 2220;
    static constexpr int32_t TEXT_EQUIP_MAX_LEVEL_AFTER = 2221;
    static constexpr int32_t TEXT_EQUIP_BREAK_TIMES_OVERFLOW_CONFIRM = 2222;
    static constexpr int32_t TEXT_EQUIP_NEED_MATERIAL = 2223;
    static constexpr int32_t TEXT_EQUIP_COST_GOLD = 2224;
    static constexpr int32_t TEXT_EQUIP_NO_EQUIP = 2225;
    static constexpr int32_t TEXT_EQUIP_NO_FUNC_GAMBLE = 2226;
    static constexpr int32_t TEXT_EQUIP_NOT_SELECTABLE_LOCK = 2227;
    static constexpr int32_t TEXT_EQUIP_HIGH_STAR_MATERIAL_CONFIRM = 2228;
    static constexpr int32_t TEXT_EQUIP_HERO_ATTR_AFTER = 91125;
    static constexpr int32_t TEXT_SKILL_LEVEL = 2301;
    static constexpr int32_t TEXT_SKILL_NEED_PREVIOUS = 2302;
    static constexpr int32_t TEXT_SKILL_NEED_ACTIVATE = 2303;
    static constexpr int32_t TEXT_SKILL_MAX_LEVEL = 2304;
    static constexpr int32_t TEXT_STORE_REFRESH_TIME = 2401;
    static constexpr int32_t TEXT_STORE_REMAIN_NUM = 2402;
    static constexpr int32_t TEXT_STORE_HAS_NUM = 2403;
    static constexpr int32_t TEXT_STORE_LIMIT = 2404;
    static constexpr int32_t TEXT_STORE_MONTH_CARD_PACK_LIMIT = 2405;
    static constexpr int32_t TEXT_PAY_NOT_OPEN = 2701;
    static constexpr int32_t TEXT_PAY_GET_COIN = 2702;
    static constexpr int32_t TEXT_PAY_GET_COIN_EX = 2703;
    static constexpr int32_t TEXT_PAY_BUY_MONTH_CARD = 2704;
    static constexpr int32_t TEXT_PAY_MONTH_CARD_INFO = 2705;
    static constexpr int32_t TEXT_PAY_MONTH_TIPS_NORMAL = 2706;
    static constexpr int32_t TEXT_PAY_MONTH_TIPS_EXPIRE = 2707;
    static constexpr int32_t TEXT_PAY_VIRTUAL_RECHARGE_CONFIRM = 2708;
    static constexpr int32_t TEXT_FUNCTIONALITY_LOCK_BY_PLAYER_LEVEL = 2801;
    static constexpr int32_t TEXT_FUNCTIONALITY_LOCK_BY_CHALLENGE_STAGE = 2802;
    static constexpr int32_t TEXT_FUNCTIONALITY_LOCK_SPEED_CHALLENGE_STAGE = 2803;
    static constexpr int32_t TEXT_CRAFT_CONFIRM = 2901;
    static constexpr int32_t TEXT_CRAFT_ENERGY_NOT_ENOUGH = 2902;
    static constexpr int32_t TEXT_CRAFT_DONE = 2903;
    static constexpr int32_t TEXT_CRAFT_ITEM_TOO_MANY = 2904;
    static constexpr int32_t TEXT_COMMISSION_GIVE_UP_CONFIRM = 3101;
    static constexpr int32_t TEXT_BATTLE_PASS_EXP = 3201;
    static constexpr int32_t TEXT_BATTLE_PASS_BUY_LEVEL_TIP = 3202;
    static constexpr int32_t TEXT_BATTLE_PAY = 3203;
    static constexpr int32_t TEXT_BATTLE_PAY_ADV = 3204;
    static constexpr int32_t TEXT_BATTLE_PASS_REMAIN_TIME = 3205;
    static constexpr int32_t TEXT_BATTLE_PASS_TASK_REMAIN_TIME = 3206;
    static constexpr int32_t TEXT_PLAY_STYLE_DETAIL = 3401;
    // Texts numbered apart from the modules' ranges.
    // The consent window's welcome, which asks to read and agree to the two documents.
    static constexpr int32_t TEXT_CONSENT_WELCOME = 90062;
    // "User agreement and privacy policy".
    static constexpr int32_t TEXT_CONSENT_TITLE = 90067;
    // "Press OK to go on".
    static constexpr int32_t TEXT_PRESS_OK_TO_CONTINUE = 90072;
    // "Go ahead with this?".
    static constexpr int32_t TEXT_CONFIRM_OPERATION = 90073;
    // The caption of the version window's button without a download address.
    static constexpr int32_t TEXT_VERSION_QUIT_GAME = 90074;
    // "The stage could not be completed: try again?"; cancel leaves the story.
    static constexpr int32_t TEXT_PLOT_STAGE_COMPLETE_FAILED = 92001;
    // "Every floor is passed".
    static constexpr int32_t TEXT_TRIAL_TOP_FLOOR_PASSED = 92002;
    // The tip over a draw's further rewards: a hero met before comes as its bead.
    static constexpr int32_t TEXT_DRAW_MET_HEROES_TIP = 92003;
    // "Not enough refresh tickets".
    static constexpr int32_t TEXT_REFRESH_TICKET_SHORT = 92089;
    // "Next chapter: {0}", at the end of a chapter played through.
    static constexpr int32_t TEXT_MAP_NEXT_CHAPTER = 92130;
    // "The story goes on later", at the end of the last chapter the tables hold.
    static constexpr int32_t TEXT_MAP_STORY_GOES_ON = 92131;
    // "Ready to collect in {0}" and "Ready to collect", in a building's panel.
    static constexpr int32_t TEXT_BUILDING_COLLECT_IN = 96030;
    static constexpr int32_t TEXT_BUILDING_COLLECT_READY = 96031;
    static constexpr int32_t TEXT_TEAM_NO_LEADER_SKILL = 95088;
};

}  // namespace game
