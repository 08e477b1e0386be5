// Every scripted battle of the sample accounts, replayed on the board model and on the fighters'
// hit points without the client: each route is a drag a player can make, each cleared group a
// line of one element on the board of that moment, each fall fills exactly the holes, no turn
// ends on a line of three, every blow lands on a fighter still standing with the hit points the
// client will compute, and the battle goes on until its last reply, which ends it as the mode
// ends: a win with no enemy left, a training combat whose rounds ran out, or (the combo
// challenge, which only its back button ends) no end at all. A mode without a board (the
// trial) has no routes. A command's list may script several battles one after another (each
// start answer opens the next, whose turns run to its end). The battles the client plays end
// to end are checked the same way there; this also covers the scripts whose path through the
// screens is not drawn yet.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/e2e/BoardModel.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using e2e::BoardModel;

// How the last scripted turn ends the battle.
enum class Ending { Win, RoundsOut, None };

struct Script {
    const char* file;
    const char* start;
    const char* turns;
    Ending ending = Ending::Win;
};

class BattleScriptTest : public testing::TestWithParam<Script> {};

// The fighters' hit points through the battle actions, by battle id.
class HitPoints {
public:
    explicit HitPoints(const nlohmann::json& battlefield) { Join(battlefield); }
    // Fighters that enter: a start's battlefield, or a turn's arrivals after its actions.
    void Join(const nlohmann::json& sides) {
        for (const char* side : {"friends", "enemies"})
            for (const auto& fighter : sides.value(side, nlohmann::json::array())) {
                hp[fighter.value("id", 0)] = fighter.value("maxHp", 0);
                if (side == std::string("enemies")) enemies.push_back(fighter.value("id", 0));
            }
    }
    // A fault names a blow or heal that the client would refuse or log as a mismatch.
    std::string Apply(const nlohmann::json& action) {
        const int actor = action.value("actor", 0);
        if (!hp.count(actor) || hp[actor] < 1) return "actor " + std::to_string(actor) + " is not standing";
        for (const char* kind : {"recoverySteps", "attackSteps"})
            for (const auto& step : action.value(kind, nlohmann::json::array()))
                for (const auto& target : step.value("targets", nlohmann::json::array())) {
                    const int id = target.value("target", 0);
                    if (!hp.count(id) || hp[id] < 1) return "target " + std::to_string(id) + " is not standing";
                    hp[id] = std::max(0, hp[id] + target.value("difHp", 0));
                    if (hp[id] != target.value("hp", 0))
                        return "target " + std::to_string(id) + " left with " + std::to_string(target.value("hp", 0)) +
                               " hit points, " + std::to_string(hp[id]) + " by the blows";
                }
        return {};
    }
    bool EnemiesLeft() const {
        for (int id : enemies)
            if (hp.at(id) > 0) return true;
        return false;
    }

private:
    std::map<int, int> hp;
    std::vector<int> enemies;
};

TEST_P(BattleScriptTest, TheScriptFitsItsBoardAndItsFighters) {
    const Script& script = GetParam();
    const nlohmann::json account = e2e::AccountJson(script.file);
    const auto& turns = account["replies"][script.turns];
    ASSERT_TRUE(turns.is_array() && !turns.empty()) << script.turns;
    const auto& routes = account["routes"].value(script.turns, nlohmann::json::array());
    const auto battles = e2e::ScriptedBattles(account, script.start, script.turns);
    ASSERT_FALSE(battles.empty()) << script.start;
    EXPECT_EQ(battles.back().turns.back(), turns.size() - 1) << "turns left after the last battle";

    for (size_t b = 0; b < battles.size(); ++b) {
        SCOPED_TRACE("battle " + std::to_string(b + 1));
        const auto& start = battles[b].start;
        ASSERT_TRUE(start.is_object()) << script.start;
        ASSERT_FALSE(battles[b].turns.empty()) << "a start with no turn after it";
        const bool board = start.contains("fallBeads") || start.contains("beads");
        if (board)
            ASSERT_EQ(routes.size(), turns.size()) << "one route per scripted turn on a board";
        else
            ASSERT_TRUE(routes.empty()) << "routes for a battle without a board";
        std::string fault;
        BoardModel model;
        if (board) {
            model = start.contains("fallBeads") ? BoardModel::FromFalls(start["fallBeads"], &fault)
                                                : BoardModel::FromBeads(start["beads"], &fault);
            ASSERT_EQ(fault, "");
            EXPECT_FALSE(model.HasLine()) << "the start board holds a line of three";
        }
        HitPoints fighters(start.value("battlefield", nlohmann::json::object()));
        for (size_t at = 0; at < battles[b].turns.size(); ++at) {
            const size_t turn = battles[b].turns[at];
            SCOPED_TRACE("turn " + std::to_string(turn + 1));
            const auto& reply = e2e::ReplyOf(turns[turn]);
            const auto& actions = reply.value("boardActions", nlohmann::json::array());
            if (board) {
                ASSERT_EQ(model.Drag(e2e::ParseCells(routes[turn].get<std::string>())), "");
                EXPECT_FALSE(actions.empty()) << "the drag clears nothing";
                for (const auto& action : actions) ASSERT_EQ(model.Apply(action), "");
                EXPECT_FALSE(model.HasLine()) << "the cascade stops on a line of three";
            } else {
                EXPECT_TRUE(actions.empty()) << "a battle without a board clears beads";
            }
            for (const auto& action : reply.value("battleActions", nlohmann::json::array()))
                ASSERT_EQ(fighters.Apply(action), "");
            fighters.Join(reply);
            const bool last = at + 1 == battles[b].turns.size();
            const int result = reply.value("result", 0);
            switch (script.ending) {
                case Ending::Win:
                    EXPECT_EQ(result, last ? 1 : -1) << "only the last turn ends the battle, with a win";
                    if (last) EXPECT_FALSE(fighters.EnemiesLeft()) << "a win with an enemy standing";
                    break;
                case Ending::RoundsOut:
                    if (last)
                        EXPECT_NE(result, -1) << "the last turn does not end the battle";
                    else
                        EXPECT_EQ(result, -1) << "a turn before the last ends the battle";
                    break;
                case Ending::None: {
                    EXPECT_FALSE(reply.contains("result")) << "a battle that only its back button ends";
                    size_t groups = 0;
                    for (const auto& action : actions) groups += action.value("eliBeadGroups", nlohmann::json::array()).size();
                    EXPECT_EQ(reply.value("combo", 0), static_cast<int>(groups)) << "the combo is not the groups cleared";
                    break;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SampleAccounts, BattleScriptTest,
                         testing::Values(Script{"account.json", "StartGameplayChallenge", "GameTurnChallenge"},
                                         Script{"account.json", "StartGameplayDungeon", "GameTurnDungeon"},
                                         Script{"account.json", "StartGameplayGuide", "GameTurnGuide"},
                                         Script{"account.json", "StartGameplayComboChallenge", "GameTurnComboChallenge",
                                                Ending::None},
                                         Script{"account.json", "StartGameplayTrainCombat", "GameTurnTrainCombat",
                                                Ending::RoundsOut},
                                         Script{"account.json", "StartGameplayTrial", "GameTurnTrial"},
                                         Script{"newaccount.json", "StartGameplayGuide", "GameTurnGuide"}),
                         [](const testing::TestParamInfo<Script>& info) {
                             return std::string(info.param.file == std::string("account.json") ? "Played" : "New") +
                                    info.param.turns;
                         });

}  // namespace
