// The new account's tutorial battles as its file writes them (every other battle is played by
// the sandbox's rules), replayed on the board model and on the fighters' hit points without
// the client: each route is a drag a player can make, each cleared group a line of one element
// on the board of that moment, each fall fills exactly the holes, no turn ends on a line of
// three, every blow or heal lands on a fighter still standing with the hit points the client
// will compute, and only the last turn of a battle ends it, with a win and no enemy left. The
// list may script several battles one after another (each start answer opens the next, whose
// turns run to its end).

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/BoardModel.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using testsupport::BoardModel;
using testsupport::HitPoints;

TEST(BattleScriptTest, TheTutorialsWrittenTurnsFitTheirBoardsAndTheirFighters) {
    const nlohmann::json account = e2e::AccountJson("newaccount.json");
    const auto& turns = account["replies"]["GameTurnGuide"];
    ASSERT_TRUE(turns.is_array() && !turns.empty());
    const auto& routes = account["routes"].value("GameTurnGuide", nlohmann::json::array());
    const auto battles = e2e::ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
    ASSERT_FALSE(battles.empty());
    EXPECT_EQ(battles.back().turns.back(), turns.size() - 1) << "turns left after the last battle";

    for (size_t b = 0; b < battles.size(); ++b) {
        SCOPED_TRACE("battle " + std::to_string(b + 1));
        const auto& start = battles[b].start;
        ASSERT_TRUE(start.is_object());
        ASSERT_FALSE(battles[b].turns.empty()) << "a start with no turn after it";
        ASSERT_EQ(routes.size(), turns.size()) << "one route per written turn";
        std::string fault;
        BoardModel model = BoardModel::FromFalls(start["fallBeads"], &fault);
        ASSERT_EQ(fault, "");
        EXPECT_FALSE(model.HasLine()) << "the start board holds a line of three";
        HitPoints fighters(start.value("battlefield", nlohmann::json::object()));
        for (size_t at = 0; at < battles[b].turns.size(); ++at) {
            const size_t turn = battles[b].turns[at];
            SCOPED_TRACE("turn " + std::to_string(turn + 1));
            const auto& reply = e2e::ReplyOf(turns[turn]);
            const auto& actions = reply.value("boardActions", nlohmann::json::array());
            ASSERT_EQ(model.Drag(testsupport::ParseCells(routes[turn].get<std::string>())), "");
            EXPECT_FALSE(actions.empty()) << "the drag clears nothing";
            for (const auto& action : actions) ASSERT_EQ(model.Apply(action), "");
            EXPECT_FALSE(model.HasLine()) << "the cascade stops on a line of three";
            for (const auto& action : reply.value("battleActions", nlohmann::json::array()))
                ASSERT_EQ(fighters.Apply(action), "");
            fighters.Join(reply);
            const bool last = at + 1 == battles[b].turns.size();
            const int result = reply.value("result", 0);
            EXPECT_EQ(result, last ? 1 : -1) << "only the last turn ends the battle, with a win";
            if (last) EXPECT_FALSE(fighters.EnemiesLeft()) << "a win with an enemy standing";
        }
    }
}

}  // namespace
