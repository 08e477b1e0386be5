// The desktop client's command line: each wrong argument is named in its error, and the help
// says what every option does.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/client/ClientOptions.h"

namespace {

using client::Mode;
using client::Options;
using testing::HasSubstr;

// A command line that must be refused, with the part of the message that names the culprit.
struct Wrong {
    std::vector<std::string> args;
    const char* error;
};

TEST(ClientOptionsTest, AWrongArgumentIsNamedWithWhatIsWrong) {
    // The cases cover unknown names, stray arguments, options that end the line without their
    // value, and values that are refused. A size needs both numbers and neither may be zero, so
    // 0x100 and 621x fail as 621 does.
    const std::vector<Wrong> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--window", "-x"}, "unknown option -x"},
        {{"map.json"}, "unexpected argument map.json"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--assets-overlay"}, "--assets-overlay needs a value"},
        {{"--frames", "ten"}, "bad value for --frames: ten"},
        {{"--fps", "-5"}, "bad value for --fps: -5"},
        {{"--size", "621"}, "bad value for --size: 621 (WxH"},
        {{"--size", "0x100"}, "bad value for --size: 0x100"},
        {{"--size", "621x"}, "bad value for --size: 621x"},
        {{"--version-url"}, "--version-url needs a value"},
        {{"--version-url", "file:///etc/passwd"}, "bad value for --version-url: file:///etc/passwd"},
    };
    for (const Wrong& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Fresh for each case, so a message left by the case before cannot satisfy this one.
        Options options;
        std::string error;
        EXPECT_FALSE(client::ParseArgs(c.args, options, error));
        // Only a part is compared, so the message may go on after it, as the one for --size does
        // with its format.
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST(ClientOptionsTest, TheOptionsOfAPlayedAndOfAHeadlessRun) {
    Options played;
    std::string error;
    ASSERT_TRUE(client::ParseArgs({"--window", "--size", "621x1104", "--config-dir", "/tmp/c"}, played, error)) << error;
    EXPECT_EQ(played.mode, Mode::Window);
    // Nothing on this command line mentions the login, so this is the default.
    EXPECT_FALSE(played.autoLogin) << "a played client waits for the login window's button";
    EXPECT_EQ(played.width, 621);
    EXPECT_EQ(played.height, 1104);
    EXPECT_EQ(played.configDir, "/tmp/c");

    // A new object, so nothing set by the played run carries over. Two modes are given here,
    // --screenshot first and --headless after it.
    Options headless;
    ASSERT_TRUE(client::ParseArgs({"--screenshot", "a.png", "--headless", "--auto-login", "--frames", "30",
                                   "--log-file", "/tmp/c.log", "--assets-overlay", "/tmp/large"},
                                  headless, error))
        << error;
    EXPECT_EQ(headless.assetsOverlay, "/tmp/large");
    EXPECT_EQ(headless.mode, Mode::Headless) << "the last mode given counts";
    EXPECT_TRUE(headless.autoLogin);
    EXPECT_EQ(headless.frames, 30);
    EXPECT_EQ(headless.logFile, "/tmp/c.log");

    // An http address with a port is taken whole, unlike the file: address refused above.
    Options second;
    ASSERT_TRUE(client::ParseArgs({"--version-url", "http://127.0.0.1:7790/version2.txt"}, second, error)) << error;
    EXPECT_EQ(second.versionUrl, "http://127.0.0.1:7790/version2.txt");
}

TEST(ClientOptionsTest, TheHelpListsEveryOptionWithWhatItDoes) {
    Options options;
    std::string error;
    // Asking for help is a valid command line: parsing succeeds and only sets the flag checked
    // next.
    ASSERT_TRUE(client::ParseArgs({"--help"}, options, error));
    EXPECT_TRUE(options.help);
    const std::string help = client::Usage(true);
    // Each option must start its own line, indented by two spaces, with its value's name and then
    // a description that begins with a small letter or a bracket. As the whole text has to match,
    // the line of --assets-overlay cannot stand in for --assets.
    for (const char* option : {"--window", "--headless", "--screenshot FILE", "--auto-login", "--size WxH", "--frames N",
                               "--fps N", "--assets DIR", "--assets-overlay DIR", "--config-dir DIR", "--log-file FILE", "--verbose",
                               "--map-editor", "--save-dir DIR", "--version-url URL", "--help"})
        EXPECT_THAT(help, testing::ContainsRegex(std::string("\n  ") + option + " +[a-z(]")) << option;
    EXPECT_THAT(client::Usage(false), testing::Not(HasSubstr("this list")));
}

}  // namespace
