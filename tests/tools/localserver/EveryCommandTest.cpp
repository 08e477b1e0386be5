// Every command the client sends is the sandbox's to answer: on both sample accounts, each one
// (the heartbeat and the logins aside, which the session answers) gets result 0 or an error
// the client's error table names, never an empty success for want of a rule.

#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
using sandboxtest::SandboxFixture;

bool IsSessionCommand(int32_t cmd) {
    return cmd == CmdCode::HeartBeat || cmd == CmdCode::Login || cmd == CmdCode::Relogin ||
           cmd == CmdCode::LoginWithToken || cmd == CmdCode::LoginSdkBelvatt;
}

class EveryCommandTest : public SandboxFixture, public testing::WithParamInterface<const char*> {};

TEST_P(EveryCommandTest, EachCommandTheClientSendsIsAnsweredOrRefusedByName) {
    ASSERT_NO_FATAL_FAILURE(StartSample(GetParam()));
    std::set<int32_t> errors;
    for (const auto& row : sandbox->Tables()["PropError"].Rows()) errors.insert(row.Id());
    int answered = 0;
    for (const auto& command : game::AllCommands()) {
        if (!command.clientSends || command.IsPush() || IsSessionCommand(command.id)) continue;
        SCOPED_TRACE(std::string(command.name));
        // The request as the client sends it when it has nothing to say (an empty body): the
        // rule answers it or refuses it with a reason the player can read.
        const auto sent = sandbox->Run(command.id, std::string());
        EXPECT_THAT(sent.note, testing::Not(testing::HasSubstr("empty answer")));
        EXPECT_THAT(sent.note, testing::Not(testing::HasSubstr("no rule")));
        if (sent.code != 0) EXPECT_TRUE(errors.count(sent.code)) << "error " << sent.code << " has no text: " << sent.note;
        ++answered;
    }
    EXPECT_GT(answered, 140);
}

INSTANTIATE_TEST_SUITE_P(SampleAccounts, EveryCommandTest, testing::Values("account.json", "newaccount.json"));

}  // namespace
