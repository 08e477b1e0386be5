// The log's outputs as the desktop client sets them: every line in the log file (created for
// the user alone), warnings and above on the terminal, the captures unaffected by either.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::Not;

class LogOutputTest : public testing::Test {
protected:
    // The log's outputs belong to the whole process, so they are put back for later tests before
    // the folder goes. The error_code overload keeps a failed removal from throwing out of a
    // destructor.
    ~LogOutputTest() override {
        SetTerminalLevel(LogLevel::Debug);
        SetLogFile("");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The process id keeps test processes that run at once out of each other's folder. Tests in
    // one process reuse the same name, which works because the destructor removes the folder
    // between them.
    std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("log-output-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
};

TEST_F(LogOutputTest, TheFileTakesEveryLineAndTheTerminalOnlyWarningsAndAbove) {
    const auto path = dir / "client.log";
    // A file is already there, made with ordinary permissions, so the 0600 below must hold for an
    // old log too, not just for a newly made one.
    std::ofstream(path) << "a line of the last run\n";
    std::string error;
    ASSERT_TRUE(SetLogFile(path.string(), &error)) << error;
    EXPECT_EQ(LogFilePath(), path.string());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    SetTerminalLevel(LogLevel::Warning);
    LogCapture capture;
    // Standard error is caught from here to GetCapturedStderr, so the three log calls must stay in
    // between.
    testing::internal::CaptureStderr();
    LogInfo("sprite Assets/Art/X.png not found: placeholder used");
    LogWarning("login window: the version file lists no server");
    LogError("battle record dropped: a board of 29 beads");
    const std::string terminal = testing::internal::GetCapturedStderr();

    EXPECT_THAT(terminal, Not(HasSubstr("placeholder used")));
    EXPECT_THAT(terminal, HasSubstr("lists no server"));
    EXPECT_THAT(terminal, HasSubstr("29 beads"));
    // The log still has the file open, so its lines must have been flushed by the time they are
    // read.
    const std::string file = Read(path);
    EXPECT_THAT(file, Not(HasSubstr("the last run"))) << "each run starts its file afresh";
    EXPECT_THAT(file, HasSubstr("info sprite Assets/Art/X.png not found: placeholder used"));
    EXPECT_THAT(file, HasSubstr("warning login window"));
    EXPECT_THAT(file, HasSubstr("error battle record dropped"));
    EXPECT_EQ(capture.Count(LogLevel::Info, "placeholder used"), 1);
    EXPECT_EQ(capture.CountAtLeast(LogLevel::Warning), 2);
}

TEST_F(LogOutputTest, AFileThatCannotBeOpenedIsReportedAndTheLogStaysWhereItWas) {
    const auto kept = dir / "kept.log";
    ASSERT_TRUE(SetLogFile(kept.string()));
    std::string error;
    // The parent folder is missing, so the open fails; the earlier file must remain the log's
    // target.
    EXPECT_FALSE(SetLogFile((dir / "no-such-folder" / "client.log").string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LogFilePath(), kept.string());
    LogWarning("still here");
    EXPECT_THAT(Read(kept), HasSubstr("still here"));
}

}  // namespace
}  // namespace engine
