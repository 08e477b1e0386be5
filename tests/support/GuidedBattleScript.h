#pragma once
// The tutorial's first battle, scripted so that the server's replies agree with the board the
// client shows: the steps of guide 1, the start reply (206) with the falling beads of every
// column, the forced drag along the bottom row and the turn reply (207) that clears the triple
// it makes, refills its column and ends the battle won.
//
// The board once every bead has fallen (top row first; column x from the left, row y from the
// bottom):
//
//     5 1 4 2 3 1
//     4 5 2 3 1 4
//     3 4 1 2 5 3
//     2 3 1 5 4 5
//     1 2 3 4 5 2
//
// The forced route drags the bead at (0, 0) to (2, 0); the beads it passes move one cell left,
// so column 2 holds 1, 1, 1 from the bottom, which the turn reply clears.

#include <string>
#include <utility>
#include <vector>

#include "CmdGameplay.pb.h"
#include "game/protocol/Proto.h"
#include "tests/support/FakeGameServer.h"

namespace testsupport::guided {

// The guide battle id of step 1 and the heroes whose beads elements 1 to 5 show.
constexpr int32_t kGuideBattleId = 1;
constexpr const char* kBeadHeroes = "1001,1002,1003,1004,1005";
// The explanation texts of the steps.
constexpr const char* kExplain = "拖动珠子，让三个相同的珠子连成一线！";
constexpr const char* kSkippedExplain = "再来一次";
// The masked cells (the triple's column) and the forced route.
constexpr const char* kMaskedCells = "20,21,22";
constexpr const char* kRoute = "00,10,20";

// PropGuideStep.txt: guide 1 as above (battle, explanation, the three falls, the bead mask, a
// tap, the forced route, the wait for a turn, a row the battle's end skips, the wait for the
// end), and the sample's guides 2 and 3.
std::string GuideStepTable();

// The reply of 206 for guide battle 1: hero 1001 (id 1, stand 1) against monster 2001 (id 11,
// stand 1, 900 hit points), and the five beads of every column, bottom first.
game::Proto::CmdStartGameplayGuideRspMsg StartReply();
// The board above, top row first, as testsupport::Cells reads it.
std::vector<std::string> OpeningBoard();
// The board after the turn reply: column 2 cleared, its two beads fallen, three new ones.
std::vector<std::string> BoardAfterTurn();
// The forced route's cells in order.
std::vector<std::pair<int32_t, int32_t>> Route();

// The reply of 207 to the forced drag: the triple of column 2 cleared and refilled, the hero's
// blow of 900 on the monster, won.
game::Proto::CmdGameTurnGuideRspMsg WinningTurn();
// The request of 207 is the forced drag: it starts at (0, 0) and moves through (1, 0), (2, 0).
bool IsForcedDrag(const Request& request);

}  // namespace testsupport::guided
