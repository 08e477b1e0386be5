#pragma once
// The whole client against the sandbox over loopback TCP, played as a player plays: presses
// where the elements are drawn, and what the player sees must follow from what was pressed.
// SandboxTest plays the veteran sample account, SandboxNewAccountTest the new player's.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Task.h"
#include "game/homebase/BuildingIcon.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/UIReward.h"
#include "tests/game/e2e/E2eSession.h"
#include "tools/localserver/rules/BattleBoard.h"
#include "tools/localserver/rules/BattleTurn.h"

namespace e2e {

class SandboxTest : public E2eSession {
protected:
    SandboxTest() : E2eSession("account.json") {}
    explicit SandboxTest(const std::string& account) : E2eSession(account), account(AccountJson(account)) {}
    SandboxTest(const std::string& account, const std::function<void(nlohmann::json&)>& edit)
        : E2eSession(account, edit), account(AccountJson(account)) {
        edit(this->account);
    }

    // A reward as (type, parameter, number).
    using Reward = std::tuple<int32_t, int32_t, int32_t>;
    // What the reward popups of a step showed, the heroes revealed over them and the levels
    // the level-up popups after them reached.
    struct Shown {
        std::vector<Reward> rewards;
        std::vector<int32_t> revealed;
        std::vector<int32_t> levels;
    };
    // The reward popup over the screen, read and closed: each new hero's reveal over it first,
    // then a level-up popup queued behind it.
    Shown CloseRewards();
    // The popups over the screen that the rewards of a step queued (reveals, reward popups,
    // level-ups), each closed as a player closes it, until none is left; what they showed goes
    // into `shown`.
    void ClosePopups(Shown& shown);
    // The rewards of a reward group of the tables whose amounts are fixed.
    static std::vector<Reward> GroupRewards(int32_t rewardId);
    // The amount the shown resource bars under `root` give for currency `currency`; "" for none.
    static std::string BarAmount(const engine::GameObject& root, int32_t currency);

    // ---- battles ----------------------------------------------------------------------------
    // The open battle's board as it is drawn (a cell without a bead is a block).
    localserver::battle::Board ShownBoard();
    // The turn command of the battle being played.
    static int32_t TurnCommand();
    // Whether the battle is over: its scene has handed the result to a result window.
    bool ResultShown();
    // Drags `route` where the board is drawn; the release ends the drag at once and sends the
    // turn, which the board replays until it takes the next drag or the result shows. `watch`
    // runs every frame of the replay. A failed step stops it: call it under
    // ASSERT_NO_FATAL_FAILURE.
    void PlayRoute(const localserver::battle::Route& route, const std::function<void()>& watch = {});
    // Runs every frame of a battle's start and of each turn's replay, when set.
    std::function<void()> onFrame;
    // A drag a player makes on the board shown: of the drags up to three steps, the one whose
    // move makes the most groups of the elements `elements` holds, else a short one making any
    // group; none when no short drag clears anything.
    std::optional<localserver::battle::Route> RouteFor(const std::set<int32_t>& elements);
    // Plays the open battle with RouteFor the fighting team's elements, a turn at a time, until
    // its result shows; at most `turns` drags. A failed step stops it: call it under
    // ASSERT_NO_FATAL_FAILURE.
    void PlayUntilTheResult(int turns = 40);

    // ---- the home base ------------------------------------------------------------------------
    // The home base scene that a press opened, loaded under its window with the picture of the
    // building at `pos` drawn, and no request waiting: that building's icon (null, and the test
    // fails, when it does not come).
    game::BuildingIcon* UntilTheHomeBaseShows(int32_t pos);
    // A press on `building`'s picture opens its menu, once the view has stopped moving; false
    // (and the test fails) when it does not.
    [[nodiscard]] bool OpenTheBuildingMenu(game::BuildingIcon& building);

    nlohmann::json account = AccountJson("account.json");

    // `gameMs` of game time in quarter-second frames, shorter while a request waits: waits of
    // tens of seconds (the heartbeat's server time, an order's poll) without a frame each 16 ms;
    // false (and the test fails) when a request still waits at the end (Settle).
    bool PassTime(double gameMs) {
        for (double passed = 0; passed < gameMs;) {
            const double frame = game::NetManager::Instance().PendingCalls() > 0 ? 1 : 250;
            host.Step(frame);
            passed += frame;
            if (frame < 16) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Settle();
    }

    // A data manager's load run again as the join runs it (its LoadData): true once the copy
    // holds what the server answers now.
    bool LoadAgain(engine::Task<bool> load) {
        return Until([&] { return load.IsCompleted(); }) && load.Result();
    }
};

class SandboxNewAccountTest : public SandboxTest {
protected:
    SandboxNewAccountTest() : SandboxTest("newaccount.json") {}

    // Stage 1: the story up to the naming, the guided battle on its forced route, the story's
    // end completing the stage; the rewards over the main screen.
    void PlayTheFirstStage(Shown& shown);
    // A stage from the campaign map: the marker stands on it, its price is paid where it asks
    // one, its story plays to the end, the stage is passed and its rewards show; then back to
    // the main screen. `price`, when given, gets the amount the price window showed.
    Shown PlayStageFromTheMap(int32_t stageId, std::string* price = nullptr);
    // The same from the campaign map that something else opened (the main quest's go-to).
    Shown PlayStageOnTheMap(int32_t stageId, std::string* price = nullptr);
    // The guardian's battle of the main quest that stage 3 opens, led by its guide from the
    // main screen: the quest window, its go opening the team setup, whose quick set fills the
    // team with the three heroes and saves it, and the start; then the board takes only the
    // drags the guide points at, the written turns follow them and take the guardian down;
    // the result and back to the main screen.
    void PlayTheGuardiansBattle();
    // The guide's circle stands on `object`: the overlay shows the player what to press next.
    // A failed wait stops it: call it under ASSERT_NO_FATAL_FAILURE.
    void ExpectTheGuideOn(const engine::GameObject& object);
    template <class C>
    void ExpectTheGuideOn(const C* component) {
        ASSERT_NE(component, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(component->GetGameObject()));
    }
    // The main quest's claim from the main screen's quest window; its rewards.
    Shown ClaimTheMainQuest(int32_t questId);
    // After the guardian's reward, the guides lead through the heroes tab (赤焰 levelled, the
    // piece of 1-3 put on), a single draw with its reveal, and the workshop's collect in the
    // home base; each press where the guide's circle stands. Ends on the main screen.
    void PlayTheGuidesAfterTheGuardian();

    // The heroes of the roster by hero id, ascending.
    static std::vector<int32_t> Roster();
    // The hero ids of the roster's drawn cells in the heroes tab, ascending.
    std::vector<int32_t> ShownRoster();
    // The uid of the one piece of equipment `equipId` held; 0 for none.
    static int64_t PieceOf(int32_t equipId);
};

}  // namespace e2e
