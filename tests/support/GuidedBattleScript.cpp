/*
 * Builds the fixed data of one tutorial battle: the guide table, the two server replies and the
 * boards expected before and after the turn. The pieces depend on each other, since the replies
 * carry the beads from which the expected boards follow and the accepted drag is the one that
 * makes the cleared triple. A change to a column, the refill or the route must be carried through
 * to the boards and to the winning turn.
 */
#include "tests/support/GuidedBattleScript.h"

#include <array>

namespace testsupport::guided {

namespace Proto = game::Proto;

namespace {

// The beads of every column, bottom first.
constexpr std::array<std::array<int32_t, 5>, 6> kColumns = {{
    {1, 2, 3, 4, 5},
    {2, 3, 4, 5, 1},
    {3, 1, 1, 2, 4},
    {4, 5, 2, 3, 2},
    {5, 4, 5, 1, 3},
    {2, 5, 3, 4, 1},
}};
// The beads that fall into column 2 after its triple is cleared.
constexpr std::array<int32_t, 3> kRefill = {5, 3, 2};

// Both replies use these ids, so the blow in the turn reply finds the characters placed by the
// start reply. The hit points are shared too, so one blow takes exactly all of them.
constexpr int32_t kHeroId = 1;
constexpr int32_t kMonsterId = 11;
constexpr int32_t kMonsterHp = 900;

// Fills the fields that both sides share; the caller adds the hero id or the monster id.
Proto::BattleObjData Character(int32_t id, int32_t type, int32_t pos, int32_t element, int32_t maxHp) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_type(type);
    data.set_pos(pos);
    data.set_level(1);
    data.set_element(element);
    data.set_maxhp(maxHp);
    data.set_attack(1000);
    return data;
}

}  // namespace

// One row per step, in the order of the header's six columns, with CRLF line ends. An operand that
// a step lacks is left empty between its bars, while a missing parameter is written as null.
std::string GuideStepTable() {
    return std::string("id|type|opData|param_0|param_1|param_2\r\n") + "1|1|" + kBeadHeroes + "|" +
           std::to_string(kGuideBattleId) +
           "|null|null\r\n"
           "1|2|" +
           kExplain +
           "|800|null|null\r\n"
           "1|3||null|null|null\r\n"
           "1|5||null|null|null\r\n"
           "1|7||null|null|null\r\n"
           "1|4|" +
           kMaskedCells +
           "|null|null|null\r\n"
           "1|13||null|null|null\r\n"
           "1|12||null|null|null\r\n"
           "1|8|" +
           kRoute +
           "|null|null|null\r\n"
           "1|44||null|null|null\r\n"
           "1|2|" +
           kSkippedExplain +
           "|600|null|null\r\n"
           "1|11||null|null|null\r\n"
           "2|22||null|null|null\r\n"
           "2|15|UIMain,Explore|null|null|null\r\n"
           "2|16|UIMain,Explore|null|null|null\r\n"
           "2|17|UIExplore|null|null|null\r\n"
           "2|20||null|null|null\r\n"
           "3|13||null|null|null\r\n"
           "3|35||1001|null|null\r\n"
           "3|36||1001|null|null\r\n"
           "3|19|UIHeroList|null|null|null\r\n";
}

Proto::CmdStartGameplayGuideRspMsg StartReply() {
    Proto::CmdStartGameplayGuideRspMsg reply;
    // The column's index becomes x, and beads are added bottom first, so their order in the
    // message gives their height.
    for (size_t x = 0; x < kColumns.size(); ++x) {
        Proto::FallBeadInfo* fall = reply.add_fallbeads();
        fall->set_x(static_cast<int32_t>(x));
        for (int32_t id : kColumns[x]) fall->add_bead()->set_id(id);
    }
    Proto::BattleObjData hero = Character(kHeroId, 1, 1, 1, 1000);
    hero.set_heroid(1001);
    *reply.mutable_battlefield()->add_friends() = hero;
    Proto::BattleObjData monster = Character(kMonsterId, 2, 1, 3, kMonsterHp);
    monster.set_monsterid(2001);
    *reply.mutable_battlefield()->add_enemies() = monster;
    return reply;
}

// The same beads as kColumns, turned into rows: the first string takes the last entry of each
// column, 5, 1, 4, 2, 3, 1.
std::vector<std::string> OpeningBoard() { return {"514231", "452314", "341253", "231545", "123452"}; }

// After the drag the bottom row is 2, 3, 1, 4, 5, 2 and column 2 reads 1, 1, 1, 2, 4 upwards.
// Clearing the ones leaves 2, 4, and the refill 5, 3, 2 lands on top, giving 2, 4, 5, 3, 2.
std::vector<std::string> BoardAfterTurn() { return {"512231", "453314", "345253", "234545", "232452"}; }

// Must name the same cells as kRoute, which gives them to the guide table as text.
std::vector<std::pair<int32_t, int32_t>> Route() { return {{0, 0}, {1, 0}, {2, 0}}; }

Proto::CmdGameTurnGuideRspMsg WinningTurn() {
    Proto::CmdGameTurnGuideRspMsg reply;
    Proto::BoardAction* action = reply.add_boardactions();
    Proto::BeadGroup* triple = action->add_elibeadgroups();
    // The cleared cells are (2, 0), (2, 1) and (2, 2). Three beads leave and three fall in, so the
    // column stays at five.
    for (int32_t y = 0; y < 3; ++y) {
        Proto::BoardPos* cell = triple->add_beads();
        cell->set_x(2);
        cell->set_y(y);
    }
    Proto::FallBeadInfo* refill = action->add_fallbeads();
    refill->set_x(2);
    for (int32_t id : kRefill) refill->add_bead()->set_id(id);

    Proto::BattleAction* blow = reply.add_battleactions();
    blow->set_actor(kHeroId);
    Proto::BattleActionTarget* target = blow->add_attacksteps()->add_targets();
    target->set_target(kMonsterId);
    // The change is negative for damage and has to agree with the remaining points below: 900 -
    // 900 = 0.
    target->set_difhp(-kMonsterHp);
    target->set_hp(0);
    reply.set_result(1);
    return reply;
}

// Compares only the start and the last cell, so another path between the same two ends is accepted
// as well. A body that does not parse gives false.
bool IsForcedDrag(const Request& request) {
    Proto::CmdGameTurnGuideReqMsg drag;
    if (!drag.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()))) return false;
    // The empty path is turned away here because the next line indexes the last element.
    if (drag.startpos().x() != 0 || drag.startpos().y() != 0 || drag.movepath().empty()) return false;
    const Proto::BoardPos& last = drag.movepath(drag.movepath_size() - 1);
    return last.x() == 2 && last.y() == 0;
}

}  // namespace testsupport::guided
