#pragma once
// The sandbox's rules driven directly, without a connection: a sandbox over an account written
// in the test (or a shipped account file), a fixed clock and seed, and each command's result
// code, reply and pushes decoded.

#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/protocol/CmdCode.h"
#include "tools/localserver/Sandbox.h"
#include "tools/localserver/SandboxGrants.h"

namespace sandboxtest {

template <class Rsp>
struct Answer {
    int16_t code = -1;
    Rsp reply;
    std::vector<std::pair<int32_t, std::string>> pushes;
    std::string note;
    bool pushesFirst = false;

    // The pushes of `cmd`, decoded, in order.
    template <class P>
    std::vector<P> Pushes(int32_t cmd) const {
        std::vector<P> out;
        for (const auto& [id, body] : pushes) {
            if (id != cmd) continue;
            P message;
            message.ParseFromString(body);
            out.push_back(std::move(message));
        }
        return out;
    }
    // The one push of `cmd` (the test fails when there is not exactly one).
    template <class P>
    P Only(int32_t cmd) const {
        auto all = Pushes<P>(cmd);
        EXPECT_EQ(all.size(), 1u) << "pushes of " << cmd;
        return all.empty() ? P() : all.front();
    }
    std::vector<int32_t> PushOrder() const {
        std::vector<int32_t> out;
        for (const auto& [id, body] : pushes) out.push_back(id);
        return out;
    }
};

// A reward as (type, parameter, number).
using Reward = std::tuple<int32_t, int32_t, int32_t>;

inline std::vector<Reward> RewardsOf(const google::protobuf::RepeatedPtrField<game::Proto::RewardData>& list) {
    std::vector<Reward> out;
    for (const auto& r : list) out.emplace_back(r.rewardtype(), r.rewardparam(), r.rewardnum());
    return out;
}

// What the answer's reward window pushes show (push 1100), in order.
template <class Rsp>
std::vector<Reward> ShownRewards(const Answer<Rsp>& answer) {
    std::vector<Reward> out;
    for (const auto& push : answer.template Pushes<game::Proto::CmdPushRewardRspMsg>(game::CmdCode::PushReward)) {
        const auto part = RewardsOf(push.rewards());
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

class SandboxFixture : public testing::Test {
protected:
    // 2026-01-01 00:00:00 UTC, a Thursday. The game days of the rules are local: the tests
    // count them in UTC, where the day starts at 04:00 UTC.
    static constexpr int64_t kStartMs = 1767225600000;
    static constexpr int64_t kHourMs = 3'600'000;
    static constexpr int64_t kDayMs = 24 * kHourMs;

    SandboxFixture() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    // A sandbox over an account whose "replies" are `replies` (a JSON object) and whose
    // "sandbox" part is `extra`.
    void Start(const std::string& replies, const std::string& extra = "{}") {
        const std::string text = R"({"token": "t", "replies": )" + replies + R"(, "sandbox": )" + extra + "}";
        std::string error;
        auto account = localserver::SampleAccount::Parse(text, &error);
        ASSERT_TRUE(account) << error;
        Make(*account);
    }
    // A sandbox over a shipped account file of assets/LocalServer.
    void StartSample(const std::string& file = "account.json") {
        std::string error;
        auto account = localserver::SampleAccount::Load(std::string(GAME_ASSETS_ROOT) + "/LocalServer/" + file, &error);
        ASSERT_TRUE(account) << error;
        Make(*account);
    }

    template <class Rsp, class Req>
    Answer<Rsp> Send(int32_t cmd, const Req& request) {
        return Decode<Rsp>(sandbox->Run(cmd, request.SerializeAsString()));
    }
    template <class Rsp>
    Answer<Rsp> Send(int32_t cmd) {
        return Decode<Rsp>(sandbox->Run(cmd, std::string()));
    }

    template <class M>
    M& State() {
        return sandbox->State().Get<M>();
    }
    // How many of an item the state holds.
    int64_t Items(int32_t itemId) { return localserver::ItemCount(sandbox->State(), itemId); }

    int64_t now = kStartMs;
    std::unique_ptr<localserver::Sandbox> sandbox;
    // The assets folder the sandbox reads its tables from; empty: the repository's.
    std::filesystem::path assetsRoot;

private:
    void Make(const localserver::SampleAccount& account) {
        localserver::SandboxOptions options;
        options.clock = [this] { return now; };
        options.log = [](const std::string&) {};
        options.seed = 7;
        options.assetsRoot = assetsRoot;
        sandbox = std::make_unique<localserver::Sandbox>(account, std::move(options));
    }
    template <class Rsp>
    static Answer<Rsp> Decode(const localserver::Sandbox::Sent& sent) {
        Answer<Rsp> answer;
        answer.code = sent.code;
        answer.reply.ParseFromString(sent.reply);
        answer.pushes = sent.pushes;
        answer.note = sent.note;
        answer.pushesFirst = sent.pushesFirst;
        return answer;
    }
};

}  // namespace sandboxtest
