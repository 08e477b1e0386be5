/*
 * Decides whether a battle start or turn message is fit to use, by testing its beads, characters
 * and board actions against the limits of the board and the stands. The fault functions return a
 * text describing the first fault they meet, or an empty string when there is none. Where a
 * message has several parts to test, First picks one text, and Accept logs it and turns it into
 * the bool the caller acts on. The messages are only read and nothing is kept between calls, so
 * the checks can run in any order.
 */
#include "game/battle/BattleRecords.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/protocol/DungeonConditions.h"

namespace game {

namespace {

// Returns the first text that is not empty, or an empty string. The arguments are evaluated before
// the call, so every part is tested even when an earlier one has already failed.
template <class... Faults>
std::string First(const Faults&... faults) {
    // The fold below runs left to right and stops assigning once found is filled: ("", "b", "c")
    // gives "b".
    std::string found;
    ((found.empty() && !faults.empty() ? (void)(found = faults) : (void)0), ...);
    return found;
}

}  // namespace

// An empty fault means the message is accepted; record serves only as the label in the log.
bool BattleRecords::Accept(std::string_view record, const std::string& fault) {
    if (fault.empty()) return true;
    engine::LogError("battle record dropped: {}: {}", record, fault);
    return false;
}

std::string BattleRecords::BoardFault(const google::protobuf::RepeatedPtrField<Proto::BeadInfo>& beads) {
    // The count must match exactly, so a partly filled board is refused before any bead is looked
    // at.
    if (beads.size() != BOARD_SIZE) return fmt::format("a board of {} beads", beads.size());
    for (int i = 0; i < beads.size(); ++i)
        if (!IsBeadElement(beads[i].id())) return fmt::format("bead {} of element {}", i, beads[i].id());
    return {};
}

std::string BattleRecords::CharacterFault(const Proto::BattleObjData& data) {
    if (data.pos() < 0 || data.pos() >= STAND_COUNT) return fmt::format("character {} at stand {}", data.id(), data.pos());
    if (!IsBeadElement(data.element()))
        return fmt::format("character {} of element {}", data.id(), data.element());
    if (data.maxhp() < 1) return fmt::format("character {} with hp maximum {}", data.id(), data.maxhp());
    // The trigger count is tested only when a front skill is present, since an absent one reads as
    // a default message and would be judged on values nobody sent.
    if (data.has_frontskill() && data.frontskill().triggernum() < 1)
        return fmt::format("character {} with front-skill trigger {}", data.id(), data.frontskill().triggernum());
    return {};
}

// An empty list passes; otherwise the first faulty character ends the search.
std::string BattleRecords::CharactersFault(const google::protobuf::RepeatedPtrField<Proto::BattleObjData>& list) {
    for (const auto& data : list)
        if (auto fault = CharacterFault(data); !fault.empty()) return fault;
    return {};
}

std::string BattleRecords::BattlefieldFault(const Proto::BattlefieldData& data) {
    // When both sides have a fault, the log names the friend's.
    return First(CharactersFault(data.friends()), CharactersFault(data.enemies()));
}

std::string BattleRecords::FallBeadsFault(const google::protobuf::RepeatedPtrField<Proto::FallBeadInfo>& falls,
                                          int maxPerColumn) {
    for (const auto& fall : falls) {
        if (!IsColumn(fall.x())) return fmt::format("a fall into column {}", fall.x());
        // The limit applies to each fall entry, not to the sum of entries for the same column. A
        // maxPerColumn of 0 turns it off.
        if (maxPerColumn > 0 && fall.bead_size() > maxPerColumn)
            return fmt::format("{} beads falling into column {}", fall.bead_size(), fall.x());
        for (const auto& bead : fall.bead())
            if (!IsBeadElement(bead.id())) return fmt::format("a falling bead of element {}", bead.id());
    }
    return {};
}

std::string BattleRecords::BoardActionsFault(const google::protobuf::RepeatedPtrField<Proto::BoardAction>& actions) {
    for (const auto& action : actions) {
        for (const auto& group : action.elibeadgroups()) {
            // A group has to clear at least one cell, while an action with no groups at all
            // passes.
            if (group.beads().empty()) return "a cleared group without cells";
            for (const auto& cell : group.beads())
                if (!IsCell(cell)) return fmt::format("a cleared cell ({}, {})", cell.x(), cell.y());
        }
        // Passing 0 leaves the number of beads falling into a column unlimited during a turn;
        // column and elements are still tested.
        if (auto fault = FallBeadsFault(action.fallbeads(), 0); !fault.empty()) return fault;
    }
    return {};
}

bool BattleRecords::Check(const Proto::CmdStartGameplayChallengeRspMsg& msg) {
    return Accept("challenge start", First(BoardFault(msg.beads()), BattlefieldFault(msg.battlefield())));
}
bool BattleRecords::Check(const Proto::CmdStartGameplayTrainCombatRspMsg& msg) {
    return Accept("training-combat start", First(BoardFault(msg.beads()), BattlefieldFault(msg.battlefield())));
}
bool BattleRecords::Check(const Proto::CmdStartGameplayDungeonRspMsg& msg) {
    return Accept("dungeon start", First(BoardFault(msg.beads()), BattlefieldFault(msg.battlefield())));
}
bool BattleRecords::Check(const Proto::CmdStartGameplayTrialRspMsg& msg) {
    // Only the two sides are tested here, no board.
    return Accept("trial start", BattlefieldFault(msg.battlefield()));
}
bool BattleRecords::Check(const Proto::CmdStartGameplayGuideRspMsg& msg) {
    // The guide's beads are tested as falls instead of a full board, with at most BOARD_HEIGHT in
    // one entry.
    return Accept("guide start", First(FallBeadsFault(msg.fallbeads(), BOARD_HEIGHT), BattlefieldFault(msg.battlefield())));
}
bool BattleRecords::Check(const Proto::CmdStartGameplayComboChallengeRspMsg& msg) {
    return Accept("combo-challenge start", BoardFault(msg.beads()));
}

bool BattleRecords::Check(const Proto::CmdGameTurnChallengeRspMsg& msg) {
    return Accept("challenge turn", First(BoardActionsFault(msg.boardactions()), CharactersFault(msg.enemies())));
}
bool BattleRecords::Check(const Proto::CmdGameTurnFormLessonRspMsg& msg) {
    return Accept("form-lesson turn", BoardActionsFault(msg.boardactions()));
}
bool BattleRecords::Check(const Proto::CmdGameTurnComboChallengeRspMsg& msg) {
    return Accept("combo-challenge turn", BoardActionsFault(msg.boardactions()));
}
bool BattleRecords::Check(const Proto::CmdGameTurnGuideRspMsg& msg) {
    return Accept("guide turn", First(BoardActionsFault(msg.boardactions()), CharactersFault(msg.friends()),
                                      CharactersFault(msg.enemies())));
}
bool BattleRecords::Check(const Proto::CmdGameTurnTrainCombatRspMsg& msg) {
    // The boss is tested only when sent, because an absent one would be judged on default values.
    std::string boss = msg.has_boss() ? CharacterFault(msg.boss()) : std::string();
    return Accept("training-combat turn", First(BoardActionsFault(msg.boardactions()), boss, CharactersFault(msg.enemies())));
}
bool BattleRecords::Check(const Proto::CmdGameTurnDungeonRspMsg& msg) {
    std::string flags;
    // A result of 1 is a win and must bring exactly CONDITION_COUNT flags; with other results
    // their number is not tested.
    if (msg.result() == 1 && msg.condition_size() != DungeonConditions::CONDITION_COUNT)
        flags = fmt::format("a dungeon win with {} condition flags", msg.condition_size());
    return Accept("dungeon turn", First(BoardActionsFault(msg.boardactions()), flags));
}
// Accepts every trial turn without testing its contents.
bool BattleRecords::Check(const Proto::CmdGameTurnTrialRspMsg&) { return true; }

bool BattleRecords::Check(const Proto::CmdUseFrontSkillRspMsg& msg) {
    return Accept("front-skill board", BoardFault(msg.beads()));
}

}  // namespace game
