/*
 * Turns the command line into an Options record and builds the matching help text. ParseArgs walks
 * the arguments once, left to right, writes each value into the caller's record as it is met and
 * stops at the first wrong one, so after a failure the record keeps what came before it. Numbers
 * and sizes go through two strict parsers that leave their output alone unless the text is
 * accepted. The help comes from a separate table that ParseArgs does not consult: a new option
 * needs a branch there, a row in the table and a place in the usage lines.
 */
#include "apps/client/ClientOptions.h"

#include <cstdlib>

#include <fmt/format.h>

namespace client {

namespace {

// One row of the help list. The help may hold line breaks; Usage indents what follows them, so the
// rows carry no padding of their own.
struct OptionHelp {
    const char* name;
    const char* help;
};

// Printed in this order by Usage. A name includes its value's placeholder and has to fit the 20
// columns Usage pads to, or its help starts out of line; `--assets-overlay DIR` fills them
// exactly.
const OptionHelp kOptions[] = {
    {"--window", "play in an SDL window until it is closed (or N frames); the login window waits for a press"},
    {"--headless",
     "no window (the default): until the main screen has shown, then exit 0; exit 1 naming\n"
     "what the player was shown when the way in failed or the game did not begin in time"},
    {"--screenshot FILE",
     "render through the SDL renderer on a hidden surface and save the frame after the\n"
     "main screen has shown (or after N frames) as PNG"},
    {"--auto-login",
     "log in with the desktop's local account at once, without a press on the login window\n"
     "(what a headless run or a screenshot needs)"},
    {"--size WxH", "the window's or the screenshot's size in pixels"},
    {"--frames N", "stop after N frames"},
    {"--fps N", "the frame pace (default: what the program asks for)"},
    {"--assets DIR", "the content folder (default: the build's assets)"},
    {"--assets-overlay DIR",
     "a folder laid out as the content folder whose files are read in place of the\n"
     "content's (the tables of localserver --large: build/<preset>/large)"},
    {"--config-dir DIR", "the preferences folder (default: $ORLISK_CONFIG_DIR, else ~/.config/orlisk)"},
    {"--log-file FILE", "where the whole log goes (default: client.log in the preferences folder)"},
    {"--verbose", "print every log line to the terminal, not only warnings and errors"},
#if GAME_DEVELOPMENT_BUILD
    {"--version-url URL",
     "the version file's address, which lists the servers (default: the build's own,\n"
     "the local server's http://127.0.0.1:7780/version2.txt)"},
#endif
    {"--virtual-pay",
     "development builds: a purchase with money is paid at once by the server's console line\n"
     "(the local server's simulated payment), after a confirmation"},
    {"--map-editor", "the home-base map editor instead of the game (a 1600x900 window unless --size)"},
    {"--save-dir DIR", "the map editor's saves (default: the program's folder)"},
    {"--help", "this list"},
};

// Accepts a decimal count from 0 to 1000000 and leaves `out` untouched otherwise. The whole text
// must be used up: "12" gives 12, while "12a" stops at the `a` and is refused.
bool ParseInt(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test, since strtol reads it as 0 with `end` on the terminator.
    // A number too large for a long comes back as the type's limit, which the range test refuses;
    // the upper bound also keeps the cast to int exact.
    if (text.empty() || !end || *end != '\0' || value < 0 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits at the first lower-case `x`: "621x1104" gives 621 and 1104. A second `x` stays in the
// height's text, so ParseInt refuses "10x20x30".
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Parsed into locals first, so that a good width with a bad height does not leave the caller
    // with half a size.
    int width = 0, height = 0;
    if (!ParseInt(text.substr(0, x), width) || !ParseInt(text.substr(x + 1), height)) return false;
    // ParseInt lets 0 through; a side must be 1 to 8192.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    w = width;
    h = height;
    return true;
}

}  // namespace

bool ParseArgs(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own element: `value` moves `i` on, yet `arg` still names the
        // option in the errors.
        const std::string& arg = args[i];
        // The value after an option that takes one.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Moving `i` here makes the loop's own step pass over the value. The value is taken as
            // it stands, even when it begins with a dash.
            out = args[++i];
            return true;
        };
        const auto number = [&](int& out, const char* what) {
            std::string text;
            // A missing value already has its message from `value`, so it is not replaced here.
            if (!value(text)) return false;
            if (ParseInt(text, out)) return true;
            error = fmt::format("bad value for {}: {} ({})", arg, text, what);
            return false;
        };
        // Parsing goes on after this, so a wrong argument further along still makes the call fail.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.mode = Mode::Headless;
        } else if (arg == "--window") {
            options.mode = Mode::Window;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return false;
            // The three modes share this one field: the last of --window, --headless and
            // --screenshot decides, though a file name given earlier stays in the record.
            options.mode = Mode::Screenshot;
        } else if (arg == "--auto-login") {
            options.autoLogin = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--virtual-pay") {
            options.virtualPay = true;
        } else if (arg == "--size") {
            std::string text;
            if (!value(text)) return false;
            if (!ParseSize(text, options.width, options.height)) {
                error = "bad value for --size: " + text + " (WxH, e.g. 621x1104)";
                return false;
            }
        } else if (arg == "--frames") {
            if (!number(options.frames, "a count of frames")) return false;
        } else if (arg == "--fps") {
            if (!number(options.fps, "frames a second")) return false;
        } else if (arg == "--assets") {
            if (!value(options.assets)) return false;
        } else if (arg == "--assets-overlay") {
            if (!value(options.assetsOverlay)) return false;
        } else if (arg == "--config-dir") {
            if (!value(options.configDir)) return false;
        } else if (arg == "--log-file") {
            if (!value(options.logFile)) return false;
        } else if (arg == "--version-url") {
#if GAME_DEVELOPMENT_BUILD
            if (!value(options.versionUrl)) return false;
            // With position 0, rfind can match only at the start, which makes this a prefix test.
            if (options.versionUrl.rfind("http://", 0) != 0 && options.versionUrl.rfind("https://", 0) != 0) {
                error = "bad value for --version-url: " + options.versionUrl + " (an http:// or https:// address)";
                return false;
            }
#else
            error = "--version-url is an option of development builds only";
            return false;
#endif
        } else if (arg == "--map-editor") {
            options.mapEditor = true;
        } else if (arg == "--save-dir") {
            if (!value(options.saveDir)) return false;
        } else if (arg.rfind('-', 0) == 0) {
            // Only the first character is tested, so a lone "-" lands here too, while an empty
            // argument goes to the branch below.
            error = "unknown option " + arg;
            return false;
        } else {
            error = "unexpected argument " + arg + " (the client takes options only)";
            return false;
        }
    }
    return true;
}

std::string Usage(bool withHelp) {
    std::string text =
        "usage: client [--window | --headless | --screenshot FILE] [--auto-login] [--size WxH] [--frames N]\n"
        "              [--fps N] [--assets DIR] [--assets-overlay DIR] [--config-dir DIR] [--log-file FILE]\n"
        "              [--verbose] [--virtual-pay]\n"
#if GAME_DEVELOPMENT_BUILD
        "              [--version-url URL]\n"
#endif
        "              [--map-editor [--save-dir DIR]] [--help]\n";
    if (!withHelp) return text;
    text += "\n";
    for (const OptionHelp& option : kOptions) {
        std::string help = option.help;
        // Continuation lines start under the help column: 2 spaces, 20 for the name and 2 more
        // make the 24 inserted. The search resumes just past the break, so each one is handled
        // once.
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, std::string(24, ' '));
        text += fmt::format("  {:<20}  {}\n", option.name, help);
    }
    return text;
}

// Screenshot is the fall-through: a mode added to the enum would be reported as "screenshot" until
// it gets a case here.
const char* ModeName(Mode mode) {
    return mode == Mode::Headless ? "headless"
           : mode == Mode::Window ? "window"
                                  : "screenshot";
}

}  // namespace client
