// Every window the player meets, opened with the sample account's data on the running client's
// composition, keeps the layout rules at the reference size and at other screen shapes, in
// the state it opens in and in each further state the gallery shows (its tabs, the outcomes
// staged for it); and every tutorial step of the sample guide tables points at a window and
// an element that exist.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "game/boot/GameStart.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropGuideStep.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/IUIView.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIViewTemplates.h"
#include "tests/game/ui/SampleAccountFixture.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/NetWaits.h"
#include "tools/gallery/LayoutCheck.h"
#include "tools/gallery/Showcase.h"

namespace {

class WindowLayoutTest : public testsupport::SampleAccountFixture {
protected:
    WindowLayoutTest() : SampleAccountFixture("window-layout-") {}

    // Opens the window as the gallery does; null when it did not load (the failure is recorded).
    game::IUIView* Show(const std::string& name) {
        auto& ui = game::UIManager::Instance();
        // A window reached by a player's steps (a battle's, the home base's) is stepped to
        // through frames that give the sockets a moment.
        game::IUIView* window = gallery::OpenForShow(name, [this] { Pump(); });
        if (!window) {
            ADD_FAILURE() << name << ": not shown (not registered, or the steps to it failed)";
            return nullptr;
        }
        if (!host.RunUntilIo([&] { return ui.IsLoaded(name) || window->LoadFailed() || !ui.GetUI(name); }, 10000)) return nullptr;
        if (window->LoadFailed()) ADD_FAILURE() << name << ": its view failed to load";
        // What it shows may come with the replies to what it asked for on opening.
        if (!testsupport::UntilAllReplied(host)) return nullptr;
        host.RunFrames(5);
        return ui.IsLoaded(name) ? ui.GetUI(name) : nullptr;
    }

    void Pump() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host.Step();
    }

    // The layout problems of every registered window in the state it opens in (at every screen
    // shape), or, with `furtherStates`, in each of its further states (at two).
    std::vector<std::string> CheckEveryWindow(bool furtherStates) {
        const std::vector<engine::Vec2> screens = {{1242, 2208}, {720, 1280}, {1080, 2340}, {1536, 2048}};
        std::vector<std::string> problems;
        for (const std::string& name : gallery::WindowNames()) {
            // Every window the game opens is laid out from its own template file.
            if (!HasTemplateFile(name)) {
                problems.push_back(name + ": no template file");
                continue;
            }
            if (!Show(name)) continue;
            auto checkShapes = [&](const std::string& shown, const std::vector<engine::Vec2>& shapes) {
                for (engine::Vec2 size : shapes) {
                    host.Screen().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
                    host.RunFrames(2);
                    game::IUIView* window = game::UIManager::Instance().GetUI(name);
                    if (!window) break;
                    for (auto p : gallery::CheckLayout(*window, size)) {
                        p.window = shown;
                        problems.push_back(gallery::Describe(p) + " (" + std::to_string(static_cast<int>(size.x)) + "×" +
                                           std::to_string(static_cast<int>(size.y)) + ")");
                    }
                }
                host.Screen().SetSize(1242, 2208);
                host.RunFrames(1);
            };
            if (!furtherStates) {
                checkShapes(name, screens);
                continue;
            }
            for (const gallery::WindowState& state : gallery::StatesOf(name, host.InputInjector())) {
                // Frames of the game's length that give the sockets a moment (a tab may load its page).
                auto steps = state.enter();
                for (int frame = 0; frame < 600 && !steps.IsCompleted(); ++frame) Pump();
                if (!steps.IsCompleted() || !game::UIManager::Instance().IsLoaded(name)) {
                    problems.push_back(name + "-" + state.name + ": the window is not shown in this state");
                    continue;
                }
                if (const std::string failed = steps.Result(); !failed.empty()) {
                    problems.push_back(name + "-" + state.name + ": the taps to this state failed: " + failed);
                    continue;
                }
                host.RunFrames(5);
                checkShapes(name + "-" + state.name, {screens[0], screens[2]});
            }
        }
        return problems;
    }

    static bool HasTemplateFile(const std::string& name) {
        return std::filesystem::exists(std::string(GAME_ASSETS_ROOT) + "/Prefabs/UI/" + name + ".prefab");
    }
};

TEST_F(WindowLayoutTest, EveryWindowKeepsTheLayoutRulesOnEveryScreenShape) {
    ASSERT_TRUE(ReachMainScreen());
    EXPECT_THAT(CheckEveryWindow(false), testing::IsEmpty());
}

// The further states at the reference shape and the tallest: what a state changes is laid out
// by the same anchors as the opening state, which is checked at every shape.
TEST_F(WindowLayoutTest, EveryFurtherStateOfAWindowKeepsTheLayoutRules) {
    ASSERT_TRUE(ReachMainScreen());
    EXPECT_THAT(CheckEveryWindow(true), testing::IsEmpty());
}

// A player opening a window can tell which of its tabs is shown: every group of tabs on it
// (a filter group that may stand with none excepted) draws one tab with the selected look,
// and every tab wheel has a tab in front.
TEST_F(WindowLayoutTest, EveryTabGroupShowsItsSelectedTabWhenItsWindowOpens) {
    ASSERT_TRUE(ReachMainScreen());
    std::vector<std::string> problems;
    for (const std::string& name : gallery::WindowNames()) {
        game::IUIView* window = Show(name);
        engine::GameObject* root = window ? window->PanelRoot() : nullptr;
        if (!root) continue;
        for (auto* group : root->GetComponentsInChildren<game::StateButtonGroup>()) {
            if (!group->GetGameObject().ActiveInHierarchy() || group->allowUnselect) continue;
            int shown = 0, drawnSelected = 0;
            for (const auto& ref : group->stateButtons) {
                const game::StateButton* tab = ref.Get();
                if (!tab || !tab->GetGameObject().ActiveInHierarchy()) continue;
                ++shown;
                const game::CompositeStateHolder* look = tab->stateHolder.Get();
                drawnSelected += tab->Selected() && look && look->CurrentState() == 1 ? 1 : 0;
            }
            if (shown > 0 && drawnSelected != 1)
                problems.push_back(name + ": " + group->GetGameObject().Name() + " draws " + std::to_string(drawnSelected) +
                                   " of its " + std::to_string(shown) + " tabs selected");
        }
        for (auto* wheel : root->GetComponentsInChildren<game::TabScrollView>())
            if (wheel->GetGameObject().ActiveInHierarchy() && wheel->ItemCount() > 0 && wheel->Context->SelectedIndex < 0)
                problems.push_back(name + ": " + wheel->GetGameObject().Name() + " has no tab in front");
    }
    EXPECT_THAT(problems, testing::IsEmpty());
}

// The tutorial's highlight steps cut their hole where a window part lies: each part named in
// the sample guide tables is a non-empty rectangle on the screen of the open window, and every
// window a step waits for is registered.
TEST_F(WindowLayoutTest, EveryTutorialStepPointsAtAWindowPartThatIsShown) {
    namespace G = game;
    ASSERT_TRUE(ReachMainScreen());
    const auto names = gallery::WindowNames();
    const auto known = [&](const std::string& w) { return std::find(names.begin(), names.end(), w) != names.end(); };
    std::vector<std::string> problems;
    for (int32_t i = 0; i < game::PropGuideStep::GetSize(); ++i) {
        const game::PropGuideStep* step = game::PropGuideStep::Get(i);
        if (!step) continue;
        const std::string where = "guide " + std::to_string(step->id) + " step type " + std::to_string(step->type) + " \"" +
                                  step->opData + "\"";
        const size_t comma = step->opData.find(',');
        const std::string window = step->opData.substr(0, comma);
        switch (step->type) {
            case G::ConstGuide::GUIDE_STEP_WAIT_UI:
            case G::ConstGuide::GUIDE_STEP_WAIT_UI_CLOSE:
            case G::ConstGuide::GUIDE_STEP_WAIT_UI_CLOSE_IF:
                if (!known(window)) problems.push_back(where + ": no window " + window);
                break;
            case G::ConstGuide::GUIDE_STEP_MASK_UI:
            case G::ConstGuide::GUIDE_STEP_CIRCLE_UI:
            case G::ConstGuide::GUIDE_STEP_BLOCK_UI: {
                if (comma == std::string::npos || !known(window)) {
                    problems.push_back(where + ": names no window part");
                    break;
                }
                const std::string part = step->opData.substr(comma + 1);
                game::IUIView* shown = Show(window);
                const game::UIRect r = !shown                                              ? game::UIRect{}
                                       : step->type == G::ConstGuide::GUIDE_STEP_CIRCLE_UI ? shown->GetCircleRect(part)
                                                                                           : shown->GetMaskRect(part);
                // The rectangle is centred on the part's screen point (the reference screen: one
                // interface unit a pixel).
                const float w = static_cast<float>(host.Screen().PixelWidth()), h = static_cast<float>(host.Screen().PixelHeight());
                if (r.width <= 0 || r.height <= 0 || r.x - r.width / 2 < 0 || r.y - r.height / 2 < 0 ||
                    r.x + r.width / 2 > w || r.y + r.height / 2 > h)
                    problems.push_back(where + ": the part is not on the screen of " + window);
                break;
            }
            default:
                break;
        }
    }
    EXPECT_THAT(problems, testing::IsEmpty());
}

}  // namespace
