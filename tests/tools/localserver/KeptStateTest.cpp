// The local server program keeping an account's state between runs (--state): each run goes on
// from what the last one answered, however it was stopped, a killed one too; --reset starts
// the account from its file again; a kept file it cannot read is set aside, not lost. The
// program itself runs as a child process over the wire.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdStage.pb.h"
#include "CmdWonderland.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "tests/support/SampleAccounts.h"
#include "tests/support/WireClient.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
namespace fs = std::filesystem;

// One run of the local server program on the played sample account, its state kept in `state`:
// started by the constructor, which waits for its "listening" line; ended by Stop (a signal) or
// by the destructor.
class ServerRun {
public:
    ServerRun(const fs::path& state, const fs::path& log, bool reset = false) {
        int out[2];
        if (::pipe(out) != 0) return;
        std::vector<std::string> args = {LOCALSERVER_PROGRAM,
                                         "--port",
                                         "0",
                                         "--version-port",
                                         "0",
                                         "--account",
                                         testsupport::SampleAccountFile("account.json"),
                                         "--state",
                                         state.string(),
                                         "--log",
                                         log.string()};
        if (reset) args.push_back("--reset");
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        output = ::fdopen(out[0], "r");
        // The program prints its ports, then where the account's state came from.
        char line[1024];
        for (int read = 0; output && read < 2 && std::fgets(line, sizeof line, output); ++read) {
            const std::string text(line);
            said += text;
            unsigned value = 0;
            if (std::sscanf(line, "localserver: listening on 127.0.0.1:%u,", &value) == 1) port = static_cast<uint16_t>(value);
        }
    }
    ~ServerRun() {
        Stop(SIGKILL);
        if (output) std::fclose(output);
    }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    // Ends the run with `signal`; its exit status (-1 when it was not running).
    int Stop(int signal) {
        if (pid <= 0) return -1;
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

    uint16_t port = 0;
    std::string said;  // what it printed as it started

private:
    pid_t pid = -1;
    FILE* output = nullptr;
};

template <class M>
std::optional<M> Load(testsupport::WireClient& wire, int32_t cmd) {
    auto reply = wire.Ask(cmd);
    if (!reply || reply->cmd != cmd || reply->resultCode != 0) return std::nullopt;
    M message;
    if (!message.ParseFromArray(reply->body.data(), static_cast<int>(reply->body.size()))) return std::nullopt;
    return message;
}

// What a later run must answer as this one does: the stage passed, the gold, the workshop's
// collection clock.
struct Progress {
    int32_t stage = 0;
    int64_t gold = 0;
    int64_t workshopReceived = 0;
    bool operator==(const Progress&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Progress& p) {
        return os << "stage " << p.stage << ", gold " << p.gold << ", workshop collected at " << p.workshopReceived;
    }
};

std::optional<Progress> Loaded(uint16_t port) {
    testsupport::WireClient wire(port);
    auto stage = Load<Proto::CmdLoadStageDataRspMsg>(wire, CmdCode::LoadStageData);
    auto currency = Load<Proto::CmdLoadCurrencyDataRspMsg>(wire, CmdCode::LoadCurrencyData);
    auto home = Load<Proto::CmdLoadWonderlandDataRspMsg>(wire, CmdCode::LoadWonderlandData);
    if (!stage || !currency || !home) return std::nullopt;
    Progress progress{stage->stageid(), currency->gold(), 0};
    for (const auto& building : home->buildings())
        if (building.pos() == 1) progress.workshopReceived = building.lastreceivetime();
    return progress;
}

class KeptStateTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kept-state-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path state() const { return folder / "sandbox-account.json"; }
    fs::path log() const { return folder / "server.log"; }
};

// A stage passed and the home base collected in one run; the run ended by SIGTERM or killed
// at once; the next run's loads answer them, until --reset, which holds for the run after it.
TEST_F(KeptStateTest, TheAccountPlayedContinuesAtTheNextRun) {
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "stopped");
        fs::remove(state());
        std::optional<Progress> shipped, played;
        {
            ServerRun first(state(), log());
            ASSERT_NE(first.port, 0) << first.said;
            EXPECT_TRUE(fs::exists(state())) << "the shipped state is kept at once";
            shipped = Loaded(first.port);
            ASSERT_TRUE(shipped);
            ASSERT_EQ(shipped->stage, 4);
            testsupport::WireClient wire(first.port);
            Proto::CmdCompleteStageReqMsg stage;
            stage.set_stageid(5);
            auto passed = wire.Ask(CmdCode::CompleteStage, stage);
            ASSERT_TRUE(passed);
            ASSERT_EQ(passed->resultCode, 0);
            Proto::CmdReceiveAllBuildingRewardReqMsg collect;
            auto collected = wire.Ask(CmdCode::ReceiveAllBuildingReward, collect);
            ASSERT_TRUE(collected);
            ASSERT_EQ(collected->resultCode, 0);
            played = Loaded(first.port);
            ASSERT_TRUE(played);
            ASSERT_EQ(played->stage, 5);
            ASSERT_GT(played->gold, shipped->gold);
            ASSERT_GT(played->workshopReceived, shipped->workshopReceived);
            // Straight after the answers: nothing is left for a stop to write.
            first.Stop(signal);
        }
        {
            ServerRun second(state(), log());
            ASSERT_NE(second.port, 0) << second.said;
            EXPECT_THAT(second.said, testing::HasSubstr("goes on from the state kept in"));
            EXPECT_EQ(Loaded(second.port), played);
            // The stage is passed for good: played again it grants nothing.
            testsupport::WireClient wire(second.port);
            Proto::CmdCompleteStageReqMsg again;
            again.set_stageid(5);
            ASSERT_TRUE(wire.Ask(CmdCode::CompleteStage, again));
            EXPECT_EQ(Loaded(second.port), played);
        }
        {
            ServerRun reset(state(), log(), true);
            ASSERT_NE(reset.port, 0) << reset.said;
            EXPECT_THAT(reset.said, testing::HasSubstr("reset"));
            EXPECT_EQ(Loaded(reset.port), shipped);
        }
        ServerRun afterReset(state(), log());
        EXPECT_EQ(Loaded(afterReset.port), shipped) << "a reset with nothing played after it holds";
    }
}

// A kept file the program cannot start from (cut short, or of an older build) is set aside
// beside it, as it was, and the account starts from its file.
TEST_F(KeptStateTest, AKeptFileThatCannotBeReadIsSetAsideAndTheAccountStartsFromItsFile) {
    for (const std::string& broken : {std::string(R"({"token": "t", "replies": {"LoadStageData": {"stageId": )"),
                                      std::string(R"({"token": "t", "replies": {"LoadNoSuchThing": {}}})")}) {
        SCOPED_TRACE(broken);
        fs::remove(fs::path(state().string() + ".unreadable"));
        std::ofstream(state(), std::ios::binary) << broken;
        ServerRun run(state(), log());
        ASSERT_NE(run.port, 0) << run.said;
        EXPECT_THAT(run.said, testing::HasSubstr("set aside as"));
        auto progress = Loaded(run.port);
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->stage, 4);
        std::ifstream aside(state().string() + ".unreadable", std::ios::binary);
        std::stringstream text;
        text << aside.rdbuf();
        EXPECT_EQ(text.str(), broken);
        EXPECT_TRUE(fs::exists(state())) << "the account's state is kept again";
    }
}

}  // namespace
