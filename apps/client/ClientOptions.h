#pragma once
// The desktop client's command line: what each option means, its help text and the errors a
// wrong argument gets (each names the argument).

#include <string>
#include <vector>

namespace client {

enum class Mode {
    Headless,
    Window,
    Screenshot
};

struct Options {
    Mode mode = Mode::Headless;
    // -1: headless, until the main screen has shown for a second or the way in has failed (see
    // HeadlessRun); in a window, until it is closed.
    int frames = -1;
    int fps = 0;                // 0: the pace the program asks for
    int width = 0, height = 0;  // 0: the mode's default
    std::string screenshot;
    std::string assets;     // the host's default until given
    std::string assetsOverlay;  // empty: none
    std::string configDir;  // empty: $ORLISK_CONFIG_DIR, else the user's config folder
    bool mapEditor = false;
    std::string saveDir;  // empty: the program's own folder
    // The login window's button is not waited for: the desktop account logs in at once.
    bool autoLogin = false;
    // Every log line on the terminal, not only warnings and errors.
    bool verbose = false;
    // A development build's simulated payment in place of the notice that payment is closed.
    bool virtualPay = false;
    bool help = false;
    std::string logFile;  // empty: client.log in the preferences folder
    // Development builds: the version file's address in place of the build's own (a second
    // local server on other ports).
    std::string versionUrl;
};

// The arguments after the program's name; false with `error` naming the argument that is
// wrong and why ("unknown option --bogus", "--frames needs a value", "bad value for --size: 12
// (...)"). Later options override earlier ones.
bool ParseArgs(const std::vector<std::string>& args, Options& options, std::string& error);
// The usage lines; with `withHelp`, followed by each option and what it does.
std::string Usage(bool withHelp);
const char* ModeName(Mode mode);

}  // namespace client
