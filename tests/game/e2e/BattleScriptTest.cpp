// The new account's tutorial battles as its file writes them (every other battle is played by
// the sandbox's rules), replayed on the board model and on the fighters' hit points without
// the client: each route is a drag a player can make and the very drag a tutorial guide
// forces, each cleared group a line of one element on the board of that moment, each fall
// fills exactly the holes, no turn ends on a line of three, every blow lands on a fighter still
// standing with the hit points the client will compute and comes from a hero whose element was
// cleared, and only the last turn of a battle ends it, with a win and no enemy left. The list
// may script several battles one after another (each start answer opens the next, whose turns
// run to its end).

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConstGuide.h"
#include "tests/support/BoardModel.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using testsupport::BoardModel;
using testsupport::HitPoints;

// The forced routes of every guide of the shipped step table, in step order, by guide id.
std::map<int, std::vector<std::string>> ForcedRoutes() {
    std::ifstream in(std::string(GAME_ASSETS_ROOT) + "/Data/DataTable/PropGuideStep.txt");
    std::map<int, std::vector<std::string>> routes;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() >= 3 && cells[1] == std::to_string(game::ConstGuide::GUIDE_STEP_BEAD_PATH))
            routes[std::stoi(cells[0])].push_back(cells[2]);
    }
    return routes;
}

TEST(BattleScriptTest, TheTutorialsWrittenTurnsFitTheirBoardsTheirFightersAndTheRoutesTheGuidesForce) {
    const nlohmann::json account = e2e::AccountJson("newaccount.json");
    const auto& turns = account["replies"]["GameTurnGuide"];
    ASSERT_TRUE(turns.is_array() && !turns.empty());
    const auto& routes = account["routes"].value("GameTurnGuide", nlohmann::json::array());
    ASSERT_EQ(routes.size(), turns.size()) << "one route per written turn";
    const auto battles = e2e::ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
    ASSERT_FALSE(battles.empty());
    EXPECT_EQ(battles.back().turns.back(), turns.size() - 1) << "turns left after the last battle";
    const auto forced = ForcedRoutes();

    std::set<int> guidesUsed;
    for (size_t b = 0; b < battles.size(); ++b) {
        SCOPED_TRACE("battle " + std::to_string(b + 1));
        const auto& start = battles[b].start;
        ASSERT_TRUE(start.is_object());
        ASSERT_FALSE(battles[b].turns.empty()) << "a start with no turn after it";

        // A written answer fits only the drag it was written for: a guide must force exactly
        // this battle's drags, one per turn in order, or the player drags freely.
        std::vector<std::string> written;
        for (size_t turn : battles[b].turns) written.push_back(routes[turn].get<std::string>());
        int guide = 0;
        for (const auto& [id, steps] : forced)
            if (steps == written && !guidesUsed.count(id)) guide = id;
        EXPECT_NE(guide, 0) << "no guide forces the drags " << testing::PrintToString(written);
        guidesUsed.insert(guide);

        std::string fault;
        BoardModel model = BoardModel::FromFalls(start["fallBeads"], &fault);
        ASSERT_EQ(fault, "");
        EXPECT_FALSE(model.HasLine()) << "the start board holds a line of three";
        const nlohmann::json battlefield = start.value("battlefield", nlohmann::json::object());
        HitPoints fighters(battlefield);
        std::map<int, int> heroElements;
        for (const auto& hero : battlefield.value("friends", nlohmann::json::array()))
            heroElements[hero.value("id", 0)] = hero.value("element", 0);

        for (size_t at = 0; at < battles[b].turns.size(); ++at) {
            const size_t turn = battles[b].turns[at];
            SCOPED_TRACE("turn " + std::to_string(turn + 1));
            const auto& reply = e2e::ReplyOf(turns[turn]);
            const auto& actions = reply.value("boardActions", nlohmann::json::array());
            ASSERT_EQ(model.Drag(testsupport::ParseCells(routes[turn].get<std::string>())), "");
            EXPECT_FALSE(actions.empty()) << "the drag clears nothing";
            std::set<int> cleared;
            for (const auto& action : actions) {
                for (const auto& group : action.value("eliBeadGroups", nlohmann::json::array()))
                    for (const auto& cell : group.value("beads", nlohmann::json::array()))
                        cleared.insert(model.At(cell.value("x", -1), cell.value("y", -1)));
                ASSERT_EQ(model.Apply(action), "");
            }
            EXPECT_FALSE(model.HasLine()) << "the cascade stops on a line of three";
            for (const auto& action : reply.value("battleActions", nlohmann::json::array())) {
                const int actor = action.value("actor", 0);
                if (heroElements.count(actor) && !action.value("attackSteps", nlohmann::json::array()).empty())
                    EXPECT_TRUE(cleared.count(heroElements[actor]))
                        << "hero " << actor << " strikes, but no bead of its element " << heroElements[actor] << " was cleared";
                ASSERT_EQ(fighters.Apply(action), "");
            }
            fighters.Join(reply);
            const bool last = at + 1 == battles[b].turns.size();
            const int result = reply.value("result", 0);
            EXPECT_EQ(result, last ? 1 : -1) << "only the last turn ends the battle, with a win";
            if (last) EXPECT_FALSE(fighters.EnemiesLeft()) << "a win with an enemy standing";
        }
    }
}

}  // namespace
