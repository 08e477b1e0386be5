#pragma once
// The checks of the battle records that the server sends, made once when a reply arrives: a
// whole board has 30 beads of elements 1 to 6, a cell lies on the 6 × 5 board, a stand index
// is 0 to 9, a character's hp maximum and a front skill's trigger count are at least 1 (both
// divide), a cleared group names at least one cell, a guide column holds at most five beads,
// a won dungeon carries three condition flags. A record that fails is logged with its fault
// and dropped as a whole: the caller uses none of it.

#include <cstdint>
#include <string>
#include <string_view>

#include "CmdGameplay.pb.h"
#include "game/protocol/Proto.h"

namespace game {

class BattleRecords {
public:
    static constexpr int BOARD_WIDTH = 6;
    static constexpr int BOARD_HEIGHT = 5;
    static constexpr int BOARD_SIZE = BOARD_WIDTH * BOARD_HEIGHT;
    static constexpr int STAND_COUNT = 10;

    static constexpr bool IsBeadElement(int32_t id) { return id >= 1 && id <= 6; }
    static constexpr bool IsColumn(int32_t x) { return x >= 0 && x < BOARD_WIDTH; }
    static constexpr bool IsRow(int32_t y) { return y >= 0 && y < BOARD_HEIGHT; }
    static bool IsCell(const Proto::BoardPos& pos) { return IsColumn(pos.x()) && IsRow(pos.y()); }

    // Start replies.
    static bool Check(const Proto::CmdStartGameplayChallengeRspMsg& msg);
    static bool Check(const Proto::CmdStartGameplayTrainCombatRspMsg& msg);
    static bool Check(const Proto::CmdStartGameplayDungeonRspMsg& msg);
    static bool Check(const Proto::CmdStartGameplayTrialRspMsg& msg);
    static bool Check(const Proto::CmdStartGameplayGuideRspMsg& msg);
    static bool Check(const Proto::CmdStartGameplayComboChallengeRspMsg& msg);
    // Turn replies.
    static bool Check(const Proto::CmdGameTurnChallengeRspMsg& msg);
    static bool Check(const Proto::CmdGameTurnFormLessonRspMsg& msg);
    static bool Check(const Proto::CmdGameTurnComboChallengeRspMsg& msg);
    static bool Check(const Proto::CmdGameTurnGuideRspMsg& msg);
    static bool Check(const Proto::CmdGameTurnTrainCombatRspMsg& msg);
    static bool Check(const Proto::CmdGameTurnDungeonRspMsg& msg);
    static bool Check(const Proto::CmdGameTurnTrialRspMsg& msg);
    // The board after a front skill.
    static bool Check(const Proto::CmdUseFrontSkillRspMsg& msg);

    // The parts, each giving the fault ("" when sound).
    static std::string BoardFault(const google::protobuf::RepeatedPtrField<Proto::BeadInfo>& beads);
    static std::string CharacterFault(const Proto::BattleObjData& data);
    static std::string CharactersFault(const google::protobuf::RepeatedPtrField<Proto::BattleObjData>& list);
    static std::string BattlefieldFault(const Proto::BattlefieldData& data);
    static std::string FallBeadsFault(const google::protobuf::RepeatedPtrField<Proto::FallBeadInfo>& falls,
                                      int maxPerColumn);
    static std::string BoardActionsFault(const google::protobuf::RepeatedPtrField<Proto::BoardAction>& actions);

private:
    // Logs the drop when `fault` is not empty; true when it is.
    static bool Accept(std::string_view record, const std::string& fault);
};

}  // namespace game
