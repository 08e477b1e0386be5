#pragma once
// The whole client against the sandbox over loopback TCP, played as a player plays: presses
// where the elements are drawn, and what the player sees must follow from what was pressed.
// SandboxTest plays the veteran sample account, SandboxNewAccountTest the new player's.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Task.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/UIReward.h"
#include "tests/game/e2e/E2eSession.h"

namespace e2e {

class SandboxTest : public E2eSession {
protected:
    SandboxTest() : E2eSession("account.json") {}
    explicit SandboxTest(const std::string& account) : E2eSession(account) {}

    // A reward as the reward window lists it: type, parameter, amount.
    using Shown = std::tuple<int32_t, int32_t, int32_t>;

    // The reward window a press opened: what it lists, then closed by its close button.
    std::vector<Shown> CloseRewards() {
        std::vector<Shown> shown;
        auto* window = UntilShown<game::UIReward>();
        if (!window) return shown;
        for (const auto& object : window->rewardResult->GetRewardObjects())
            shown.emplace_back(object.rewardInfo.rewardType, object.rewardInfo.rewardParam, object.rewardInfo.rewardNum);
        for (int i = 0; i < 8 && ViewOf<game::UIReward>(); ++i) {
            Play(500);
            if (auto* open = ViewOf<game::UIReward>()) Tap(open->buttonClose);
        }
        EXPECT_TRUE(Until([this] { return ViewOf<game::UIReward>() == nullptr; })) << "the reward window stays";
        return shown;
    }

    // `gameMs` of game time in quarter-second frames, shorter while a request waits: waits of
    // tens of seconds (the heartbeat's server time, an order's poll) without a frame each 16 ms.
    void PassTime(double gameMs) {
        for (double passed = 0; passed < gameMs;) {
            const double frame = game::NetManager::Instance().PendingCalls() > 0 ? 1 : 250;
            host.Step(frame);
            passed += frame;
            if (frame < 16) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Settle();
    }

    // A data manager's load run again as the join runs it (its LoadData): true once the copy
    // holds what the server answers now.
    bool LoadAgain(engine::Task<bool> load) { return Until([&] { return load.IsCompleted(); }) && load.Result(); }
};

class SandboxNewAccountTest : public SandboxTest {
protected:
    SandboxNewAccountTest() : SandboxTest("newaccount.json") {}
};

}  // namespace e2e
