/*
 * Gives names to the numeric result codes that server replies and the error table have in common,
 * so that code can compare a reply or pick a row without writing a bare number. The struct holds
 * nothing but compile-time constants: it needs no instance, keeps no state and asks for no order
 * of calls.
 */
#pragma once
// Ids of PropError rows, which are also the result codes of the server's replies: the
// command module number times 100 plus a running number. 10 is never shown.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

// Integer division takes a code apart: 2102 / 100 = 21 is the module and 2102 % 100 = 2 the
// running number. A module therefore has room for running numbers up to 99; a hundredth one in
// module 8 would give 900 and fall into module 9.
struct ConstError {
    // Codes below 100 divide to module 0, so 1 to 13 form the system group.
    static constexpr int32_t ERROR_SYSTEM_WRONG_PARAM = 1;
    static constexpr int32_t ERROR_SYSTEM_NAME_LENGTH = 2;
    static constexpr int32_t ERROR_SYSTEM_NAME_EMPTY = 3;
    static constexpr int32_t ERROR_SYSTEM_NAME_INVALID_CHARACTER = 4;
    static constexpr int32_t ERROR_SYSTEM_CONNECT_FAIL = 5;
    static constexpr int32_t ERROR_SYSTEM_CLIENT_VER_TOO_OLD = 6;
    static constexpr int32_t ERROR_SYSTEM_CLIENT_VER_TOO_NEW = 7;
    static constexpr int32_t ERROR_SYSTEM_RECONNECT_FAIL = 8;
    static constexpr int32_t ERROR_SYSTEM_SENSITIVE_WORDS = 9;
    static constexpr int32_t ERROR_SYSTEM_EMPTY = 10;
    static constexpr int32_t ERROR_SYSTEM_NOT_SUPPORTED = 11;
    static constexpr int32_t ERROR_SYSTEM_ALREADY_RECEIVED = 12;
    static constexpr int32_t ERROR_SYSTEM_CONDITION_NOT_MET = 13;
    static constexpr int32_t ERROR_ACCOUNT_TOKEN_TIME_OUT = 101;
    static constexpr int32_t ERROR_ACCOUNT_WRONG_PASSWORD = 102;
    static constexpr int32_t ERROR_ACCOUNT_INVALID = 103;
    static constexpr int32_t ERROR_ACCOUNT_FAIL_TO_VERFIFY = 104;
    static constexpr int32_t ERROR_GAMEPLAY_TEAM_EMPTY = 201;
    static constexpr int32_t ERROR_GAMEPLAY_TEAM_MAX_NUM = 202;
    static constexpr int32_t ERROR_PLAYER_SIGNATURE_LENGTH = 301;
    static constexpr int32_t ERROR_HERO_EXP_NOT_ENOUGH = 401;
    static constexpr int32_t ERROR_ITEM_NOT_ENOUGH = 601;
    static constexpr int32_t ERROR_ITEM_NOT_ENOUGH_REFRESH_TICKET = 602;
    static constexpr int32_t ERROR_ITEM_SCROLL_NOT_ENOUGH = 603;
    static constexpr int32_t ERROR_ITEM_RANK_STONE_NOT_ENOUGH = 604;
    static constexpr int32_t ERROR_ITEM_USE_NO_PRUDUCT = 605;
    static constexpr int32_t ERROR_ITEM_USE_EQUIP_MAX = 606;
    static constexpr int32_t ERROR_STAGE_ENERGY_NOT_ENOUGH = 701;
    static constexpr int32_t ERROR_STAGE_ENERGY_MAX_BUY = 702;
    // The running numbers do not follow the ids in ConstCurrency, so 800 + currency id is no way
    // to find the code. Dust has currency id 3 but code 805, while 803 belongs to information,
    // whose id is 5.
    static constexpr int32_t ERROR_CURRENCY_COIN_NOT_ENOUGH = 801;
    static constexpr int32_t ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH = 802;
    static constexpr int32_t ERROR_CURRENCY_INFORMATION_NOT_ENOUGH = 803;
    static constexpr int32_t ERROR_CURRENCY_GOLD_NOT_ENOUGH = 804;
    static constexpr int32_t ERROR_CURRENCY_DUST_NOT_ENOUGH = 805;
    static constexpr int32_t ERROR_CURRENCY_STAR_LIGHT_NOT_ENOUGH = 806;
    static constexpr int32_t ERROR_CURRENCY_PAY_COIN_NOT_ENOUGH = 807;
    static constexpr int32_t ERROR_DRAW_POOL_CHANGED = 901;
    static constexpr int32_t ERROR_DRAW_POOL_NO_ACTIVITY_POOL = 902;
    static constexpr int32_t ERROR_DRAW_DAY_LIMIT = 903;
    static constexpr int32_t ERROR_FRIEND_FULL = 1901;
    static constexpr int32_t ERROR_FRIEND_OTHER_FULL = 1902;
    static constexpr int32_t ERROR_FRIEND_TAKE_GIFT_MAX = 1903;
    static constexpr int32_t ERROR_TRIAL_MAX_COUNT = 2001;
    static constexpr int32_t ERROR_TRIAL_MAX_BUY_COUNT = 2002;
    static constexpr int32_t ERROR_MISSION_TOO_MANY_START = 2101;
    // By its number this is in module 21, next to the mission code 2101. ERROR_ITEM_USE_EQUIP_MAX
    // (606) is a separate code, so a test for one does not catch the other.
    static constexpr int32_t ERROR_EQUIP_MAX = 2102;
    static constexpr int32_t ERROR_STORE_SOLD_OUT = 2401;
    static constexpr int32_t ERROR_REDEEM_CODE_INVALID = 3001;
    static constexpr int32_t ERROR_REDEEM_CODE_USED = 3002;
    // Equal to ConstFunctionality::FUNC_BATTLE_PASS, also 3201. Both are plain int32_t, so the
    // compiler does not notice when they are mixed up.
    static constexpr int32_t ERROR_BATTLE_PASS_CHANGED = 3201;
    static constexpr int32_t ERROR_BATTLE_PASS_NOT_OPEN = 3202;
    static constexpr int32_t ERROR_BATTLE_PASS_BUYED = 3203;
};

}  // namespace game
