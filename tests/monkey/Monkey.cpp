// A random-press walker over the whole client: the production client, headless, against the
// sandbox server on a sample account, pressing and dragging at random where elements are drawn
// (every interactive element whose middle the event system reaches, the battle board, the
// lists), with a bias to the ways back and to the main screen's tab bar so that it roams every
// window. It fails on an error logged, a window's layout rule or a scene rule broken, a request
// left unanswered or refused by the sandbox as wrong in itself (error 1 or 11), a press whose
// frames do not end, and a window it cannot leave within 20 presses; a crash or a sanitizer report stops the process, and then the presses that got
// there are printed as well. Every fault names the seed and the presses before it.
//
//   monkey [--presses N] [--seed S] [--new-account] [--quiet] [--trace]
// --trace prints every press as it is made; with MONKEY_LOG set the client's log is printed too.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sanitizer/common_interface_defs.h>

#include "engine/core/Log.h"
#include "engine/render/Colliders.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/battle/Gameplay.h"
#include "game/net/NetManager.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameClient.h"
#include "tools/gallery/LayoutCheck.h"
#include "tools/localserver/SampleAccount.h"
#include "tools/localserver/Sandbox.h"

#ifndef GAME_ASSETS_ROOT
#define GAME_ASSETS_ROOT "assets"
#endif

namespace {

struct Options {
    int presses = 2000;
    uint64_t seed = 1;
    bool newAccount = false;
    bool quiet = false;
    bool trace = false;
};

// One press, as the list of presses prints it.
struct Press {
    int index = 0;
    std::string window;  // the window in front when it was made
    std::string what;    // "tap", "drag", "board"
    std::string target;  // the element's path
    engine::Vec2 from{}, to{};
};

std::string Describe(const Press& p) {
    char at[96];
    if (p.what == "tap")
        std::snprintf(at, sizeof at, "(%.0f, %.0f)", p.from.x, p.from.y);
    else
        std::snprintf(at, sizeof at, "(%.0f, %.0f) -> (%.0f, %.0f)", p.from.x, p.from.y, p.to.x, p.to.y);
    return "#" + std::to_string(p.index) + " " + p.what + " " + p.target + " " + at + " in " + p.window;
}

// The log lines of the requests the sandbox refused as wrong in themselves (error 1 or 11),
// written on the server's thread: a request the client makes in its ordinary course never is.
std::mutex refusedMutex;
std::vector<std::string> refusedRequests;

// The presses made so far, for a report at any stop (a fault, a crash, a sanitizer's report).
std::deque<Press> recent;
uint64_t runSeed = 0;
constexpr size_t kShownPresses = 40;

void PrintRecent() {
    std::fprintf(stderr, "monkey: seed %llu; the last %zu presses:\n", static_cast<unsigned long long>(runSeed),
                 recent.size());
    for (const Press& p : recent) std::fprintf(stderr, "  %s\n", Describe(p).c_str());
    std::fflush(stderr);
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up; up = up->Parent()) {
        if (up->Name() == "UIRoot" || up->Name() == "Canvas") break;
        path = up->Name() + "/" + path;
    }
    return path;
}

bool Under(const engine::GameObject* hit, const engine::GameObject& object) {
    for (const engine::GameObject* up = hit; up; up = up->Parent())
        if (up == &object) return true;
    return false;
}

// A way back or out of where the walker is.
bool IsWayBack(const std::string& name) {
    for (const char* word : {"Close", "Back", "close", "back", "Cancel", "cancel", "Leave", "Exit", "Return", "Skip"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// A way on, for a window that has no way back (the naming window is left only by its confirm).
bool IsWayOn(const std::string& name) {
    for (const char* word : {"Confirm", "confirm", "OK", "Ok", "Sure", "sure", "Next", "next", "Accept", "accept"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

class Walker {
public:
    Walker(testsupport::GameClient& client, const Options& options, std::atomic<int64_t>& beat)
        : client(client), options(options), rng(options.seed), beat(beat) {}

    bool Run() {
        if (!client.Boot(60000)) return Fault("the client did not reach the game");
        client.Run(1000);
        for (int i = 1; i <= options.presses; ++i) {
            if (!Step(i)) return false;
            if (!options.quiet && i % 500 == 0)
                std::printf("monkey: %d presses, %zu windows reached\n", i, windowsSeen.size());
        }
        return true;
    }

    const std::set<std::string>& Windows() const { return windowsSeen; }

private:
    struct Candidate {
        const engine::GameObject* object = nullptr;
        engine::Vec2 at{};
        double weight = 1;
        bool back = false;
        enum Kind {
            Tap,
            Scroll,
            World
        } kind = Tap;
    };

    // The window in front as the player meets it: the topmost one holding something to press
    // (a toast or a flight over it holds nothing and is not where the player is).
    std::string FrontWindow(const std::vector<Candidate>& candidates) const {
        auto& windows = game::UIManager::Instance();
        for (const std::string& name : windows.OpenWindowNamesTopmostFirst()) {
            game::IUIView* window = windows.GetUI(name);
            const engine::GameObject* root = window ? window->PanelRoot() : nullptr;
            if (!root) continue;
            for (const auto& c : candidates)
                if (Under(c.object, *root)) return name;
        }
        return "(none)";
    }

    // Every button that is on, interactable and drawn on the screen, with what a press at its
    // middle reaches (the button itself, or what covers it).
    struct DrawnButton {
        const engine::GameObject* object = nullptr;
        engine::Vec2 at{};
        engine::RaycastResult hit;
        bool reached = false;
    };
    std::vector<DrawnButton> DrawnButtons(const engine::EventSystem& events) const {
        std::vector<DrawnButton> out;
        const auto& screen = client.host.Screen();
        for (engine::Selectable* s : client.host.Scene().FindObjectsOfType<engine::Selectable>()) {
            const engine::GameObject& object = s->GetGameObject();
            if (!object.ActiveInHierarchy() || !s->IsInteractable() || !engine::RectOf(object)) continue;
            const engine::Vec2 at = testsupport::UiDriver::Centre(object);
            if (at.x < 0 || at.y < 0 || at.x > screen.PixelWidth() || at.y > screen.PixelHeight()) continue;
            DrawnButton button{&object, at, events.RaycastUI(at)};
            button.reached = button.hit.IsValid() && Under(button.hit.gameObject.Get(), object);
            out.push_back(button);
        }
        return out;
    }

    // The drawn buttons a press at their middle does not reach, each with what takes the press
    // instead (a mask, a guide's hole in the wrong place), and the open windows, so that a stuck
    // walk says why.
    std::string CoveredButtons() const {
        auto* events = engine::EventSystem::Current();
        if (!events) return "";
        std::string covered;
        int listed = 0;
        for (const DrawnButton& button : DrawnButtons(*events)) {
            if (button.reached) continue;
            if (listed++ == 8) {
                covered += "\n  ...";
                break;
            }
            const engine::GameObject* cover = button.hit.IsValid() ? button.hit.gameObject.Get() : nullptr;
            covered += "\n  " + PathOf(*button.object) + " is covered by " + (cover ? PathOf(*cover) : std::string("nothing drawn"));
        }
        std::string open;
        for (const std::string& name : game::UIManager::Instance().OpenWindowNamesTopmostFirst()) open += " " + name;
        return "; open windows (topmost first):" + open + (covered.empty() ? "" : "; covered:" + covered);
    }

    std::vector<Candidate> Candidates() const {
        std::vector<Candidate> out;
        auto& scene = client.host.Scene();
        auto* events = engine::EventSystem::Current();
        if (!events) return out;
        for (const DrawnButton& button : DrawnButtons(*events)) {
            if (!button.reached) continue;  // covered or not drawn
            const engine::GameObject& object = *button.object;
            const engine::Vec2 at = button.at;
            Candidate c;
            c.object = &object;
            c.at = at;
            c.back = IsWayBack(object.Name());
            c.weight = c.back                                                                           ? 4
                       : object.Name().rfind("buttonTab", 0) == 0 || object.Name().rfind("tab", 0) == 0 ? 3
                                                                                                        : 1;
            out.push_back(c);
        }
        // Something dragged where the event system reaches it: its middle, or else the first
        // point of a 5 × 5 grid over it that a press reaches (a guide's hole may show only part
        // of the draw's dial).
        const auto addDragged = [&](const engine::GameObject& object, double weight) {
            if (!object.ActiveInHierarchy()) return;
            const auto reaches = [&](engine::Vec2 point) {
                const auto hit = events->RaycastUI(point);
                return hit.IsValid() && Under(hit.gameObject.Get(), object);
            };
            engine::Vec2 at = testsupport::UiDriver::Centre(object);
            if (!reaches(at)) {
                const engine::RectTransform* rect = engine::RectOf(object);
                const engine::Vec2 size = rect ? engine::Vec2{rect->WorldRect().width, rect->WorldRect().height} : engine::Vec2{};
                bool found = false;
                for (int row = 0; row < 5 && !found; ++row)
                    for (int column = 0; column < 5 && !found; ++column) {
                        const engine::Vec2 point{at.x + size.x * (static_cast<float>(column) - 2) / 5,
                                                 at.y + size.y * (static_cast<float>(row) - 2) / 5};
                        if (reaches(point)) {
                            at = point;
                            found = true;
                        }
                    }
                if (!found) return;
            }
            Candidate c;
            c.object = &object;
            c.at = at;
            c.kind = Candidate::Scroll;
            c.weight = weight;
            out.push_back(c);
        };
        for (engine::ScrollRect* list : scene.FindObjectsOfType<engine::ScrollRect>()) addDragged(list->GetGameObject(), 0.5);
        // What takes a drag and is neither a list nor a button (the draw's dial): swiped.
        for (engine::IDragHandler* handler : scene.FindObjectsOfType<engine::IDragHandler>()) {
            auto* component = dynamic_cast<engine::Component*>(handler);
            if (!component || dynamic_cast<engine::ScrollRect*>(handler) || component->GetGameObject().GetComponent<engine::Selectable>())
                continue;
            if (engine::RectOf(component->GetGameObject())) addDragged(component->GetGameObject(), 1);
        }
        return out;
    }

    bool Step(int index) {
        auto candidates = Candidates();
        const std::string window = FrontWindow(candidates);
        windowsSeen.insert(window);
        if (window != lastWindow) {
            lastWindow = window;
            inWindow = 0;
            if (!CheckWindow(window)) return false;
        }
        ++inWindow;
        // Long in one window: only the ways out are pressed; still there after 20 presses, the
        // window cannot be left. A battle is left by its end as well: its board keeps taking
        // drags, and a battle that plays no turn for long cannot go on.
        const bool leaving = inWindow > 10 && window != "UIMain";
        // Still there after 20 presses of its ways back: a window left only through its confirm
        // (the policy text, whose close does nothing) gets 10 presses of its ways on as well.
        game::Gameplay* scene = client.host.Scene().FindObjectOfType<game::Gameplay>();
        std::vector<Candidate> waysOn;
        if (leaving)
            for (const auto& c : candidates)
                if (IsWayOn(c.object->Name())) waysOn.push_back(c);
        const bool wayOnOnly = inWindow > 20 && window != "UIMain" && !scene;
        if (wayOnOnly && (inWindow > 30 || waysOn.empty()))
            return Fault("the window " + window + " could not be left within " + std::to_string(inWindow - 1) + " presses" + CoveredButtons());
        if ((window != "UIBattle" && window != "(none)") || !scene || scene->round != lastRound) {
            battleIdle = 0;
            lastRound = scene ? scene->round : -1;
        } else if (++battleIdle > kBattleIdlePresses) {
            return Fault("the battle played no turn in " + std::to_string(kBattleIdlePresses) + " presses" + CoveredButtons());
        }
        game::Gameplay* battle = scene && scene->CanOperate() ? scene : nullptr;

        Press press;
        press.index = index;
        press.window = window;
        if (battle && Chance(0.7)) {
            DragOnBoard(press, *battle);
        } else {
            if (leaving) {
                std::vector<Candidate> ways;
                if (!wayOnOnly)
                    for (const auto& c : candidates)
                        if (c.back) ways.push_back(c);
                if (ways.empty()) ways = waysOn;
                if (!ways.empty()) candidates = ways;
            }
            if (candidates.empty()) {
                press.what = "wait";
                press.target = "(nothing to press)";
                Record(press);
                client.Run(500);
                return Settle(press);
            }
            const Candidate& c = Pick(candidates);
            press.target = PathOf(*c.object);
            press.from = c.at;
            if (c.kind == Candidate::Scroll) {
                press.what = "drag";
                const double angle = std::uniform_real_distribution<double>(0, 6.283)(rng);
                press.to = {static_cast<float>(c.at.x + 300 * std::cos(angle)), static_cast<float>(c.at.y + 300 * std::sin(angle))};
                Record(press);
                client.ui.Drag(press.from, press.to, 8);
            } else {
                press.what = "tap";
                Record(press);
                client.ui.Touch(press.from);
            }
        }
        return Settle(press);
    }

    void DragOnBoard(Press& press, const game::Gameplay& battle) {
        std::vector<std::pair<int32_t, int32_t>> cells;
        // A tutorial's hand shows the one drag it takes; a player mostly follows it.
        if (battle.guideRoute && !battle.guideRoute->empty() && Chance(0.8))
            for (const game::RoutePos& cell : *battle.guideRoute) cells.emplace_back(cell.x, cell.y);
        int x = static_cast<int>(Range(0, 5)), y = static_cast<int>(Range(0, 4));
        if (cells.empty()) cells.emplace_back(x, y);
        const int length = cells.size() > 1 ? 0 : static_cast<int>(Range(1, 8));
        for (int i = 0; i < length; ++i) {
            int nx = x, ny = y;
            for (int tries = 0; tries < 8 && (nx == x && ny == y); ++tries) {
                nx = std::clamp(x + static_cast<int>(Range(-1, 1)), 0, 5);
                ny = std::clamp(y + static_cast<int>(Range(-1, 1)), 0, 4);
            }
            if (nx == x && ny == y) break;
            x = nx;
            y = ny;
            cells.emplace_back(x, y);
        }
        press.what = "board";
        press.target = "";
        for (const auto& [cx, cy] : cells) press.target += std::to_string(cx) + std::to_string(cy) + ",";
        press.target.pop_back();
        press.from = testsupport::GameClient::ScreenOfCell(cells.front().first, cells.front().second);
        press.to = testsupport::GameClient::ScreenOfCell(cells.back().first, cells.back().second);
        Record(press);
        client.DragOnBoard(cells);
    }

    // The frames of what the press started: until no request waits (bounded), and the checks.
    bool Settle(const Press& press) {
        ++beat;
        client.Run(250);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto& net = game::NetManager::Instance();
        while (net.PendingCalls() > 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return Fault("a request after " + Describe(press) + " was not answered within 20 s");
            client.host.Step(1);
            ++beat;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        {
            std::lock_guard lock(refusedMutex);
            if (!refusedRequests.empty()) {
                const std::string line = refusedRequests.front();
                refusedRequests.clear();
                return Fault("the sandbox refused a request as wrong in itself after " + Describe(press) + ": " + line);
            }
        }
        for (const auto& entry : log.Entries()) {
            if (entry.level < engine::LogLevel::Error) continue;
            if (reported.count(entry.text)) continue;
            reported.insert(entry.text);
            return Fault("an error was logged: " + entry.text);
        }
        log.Clear();
        return true;
    }

    bool CheckWindow(const std::string& name) {
        if (checked.count(name)) return true;
        checked.insert(name);
        game::IUIView* window = game::UIManager::Instance().GetUI(name);
        if (!window || !window->PanelRoot()) return true;
        const auto& screen = client.host.Screen();
        for (const auto& problem : gallery::CheckLayout(
                 *window, {static_cast<float>(screen.PixelWidth()), static_cast<float>(screen.PixelHeight())}))
            return Fault("a layout rule is broken: " + gallery::Describe(problem));
        return true;
    }

    void Record(const Press& press) {
        recent.push_back(press);
        if (recent.size() > kShownPresses) recent.pop_front();
        ++made;
        if (options.trace) std::printf("  %s\n", Describe(press).c_str());
    }

    bool Fault(const std::string& what) {
        std::fprintf(stderr, "monkey: FAULT after %d presses: %s\n", made, what.c_str());
        PrintRecent();
        return false;
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int64_t Range(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); }
    const Candidate& Pick(const std::vector<Candidate>& candidates) {
        double total = 0;
        for (const auto& c : candidates) total += c.weight;
        double at = std::uniform_real_distribution<double>(0, total)(rng);
        for (const auto& c : candidates) {
            at -= c.weight;
            if (at <= 0) return c;
        }
        return candidates.back();
    }

    testsupport::GameClient& client;
    Options options;
    std::mt19937_64 rng;
    engine::LogCapture log;
    std::set<std::string> windowsSeen;
    std::set<std::string> checked;
    std::set<std::string> reported;
    std::string lastWindow;
    int inWindow = 0;
    // Presses in the battle's window since its last turn.
    static constexpr int kBattleIdlePresses = 150;
    int battleIdle = 0;
    int32_t lastRound = -1;
    int made = 0;
    std::atomic<int64_t>& beat;  // moves with every frame the walker runs
};

bool ParseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&](auto& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            const unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (!end || *end != '\0') return false;
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
            return true;
        };
        if (arg == "--presses") {
            if (!number(options.presses)) return false;
        } else if (arg == "--seed") {
            if (!number(options.seed)) return false;
        } else if (arg == "--new-account") {
            options.newAccount = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr, "usage: monkey [--presses N] [--seed S] [--new-account] [--quiet] [--trace]\n");
        return 2;
    }
    runSeed = options.seed;
    // A sanitizer's report ends the process: the presses that got there are printed first.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    __sanitizer_set_death_callback([] { PrintRecent(); });
#endif
#endif
    engine::SetLogPrinting(std::getenv("MONKEY_LOG") != nullptr);

    const std::string file =
        std::string(GAME_ASSETS_ROOT) + "/LocalServer/" + (options.newAccount ? "newaccount.json" : "account.json");
    std::string error;
    auto account = localserver::SampleAccount::Load(file, &error);
    if (!account) {
        std::fprintf(stderr, "monkey: %s\n", error.c_str());
        return 2;
    }
    localserver::SandboxOptions sandboxOptions;
    sandboxOptions.seed = options.seed;
    sandboxOptions.log = [](const std::string&) {};
    sandboxOptions.onRefused = [](int32_t, int16_t code, const std::string& line) {
        if (!localserver::SandboxError::RefusesTheRequest(code)) return;
        std::lock_guard lock(refusedMutex);
        refusedRequests.push_back(line);
    };
    auto sandbox = std::make_shared<localserver::Sandbox>(*account, std::move(sandboxOptions));
    testsupport::HostOptions host;
    host.seed = options.seed;
    testsupport::GameClient client([sandbox](localserver::GameServer& s, const localserver::Request& r) { sandbox->Answer(s, r); },
                                   host);

    // A press whose frames never end (the walker moves no more): the watchdog reports it and
    // stops the process.
    std::atomic<int64_t> beat{0};
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        int64_t last = -1;
        int still = 0;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const int64_t now = beat.load();
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= 120) {
                std::fprintf(stderr, "monkey: FAULT: a frame has not ended for 120 s\n");
                PrintRecent();
                std::_Exit(3);
            }
        }
    });
    Walker walker(client, options, beat);
    const auto started = std::chrono::steady_clock::now();
    const bool passed = walker.Run();
    done = true;
    watchdog.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("monkey: seed %llu, %s after %.0f s; %zu windows reached:", static_cast<unsigned long long>(options.seed),
                passed ? "passed" : "FAILED", seconds, walker.Windows().size());
    for (const auto& name : walker.Windows()) std::printf(" %s", name.c_str());
    std::printf("\n");
    return passed ? 0 : 1;
}
