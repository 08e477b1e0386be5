/*
 * Checks how the window manager opens, loads, layers, hides, blocks and closes windows, using
 * small stub windows that differ only in their settings. Opening returns a window object at once,
 * while its view is made later from a template, so many tests look at the time in between.
 * Layering and hiding are read from each view's canvas: its sorting order and whether it is
 * enabled. Input blocks are tokens held by the caller, and the full-screen blocker follows them.
 * The last tests cover the manager's surroundings: preparing templates, screen size events, the
 * content's height limit and the click effect.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/core/ObjectPool.h"
#include "game/ui/UIContent.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using game::ESceenPriority;
using game::IUIView;
using testing::ElementsAre;

namespace {

using uitest::PlainCtrl;

// The settings are made in the constructors, so they are in force as soon as the view exists. This
// one hides the windows below it when a hiding pass finds it on top.
struct HiderCtrl : PlainCtrl {
    HiderCtrl() { hideOtherScreenWhenThisOnTop = true; }
};
struct AlwaysCtrl : PlainCtrl {
    AlwaysCtrl() { alwaysShow = true; }
};
// Lifts the window to layer 40. A plain stub stays on layer 20, which gives the layering tests two
// levels to compare.
struct Layer40Ctrl : PlainCtrl {
    Layer40Ctrl() { sceenPriority = ESceenPriority::PriorityLobbyForMatchingSystem0; }
};

// The class name is also the name under which the template is looked up and the view is found. The
// letters after UIHide carry no rank; the order in which a test opens them makes the stack.
UITEST_WINDOW(UIWinA, PlainCtrl)
UITEST_WINDOW(UIWinB, PlainCtrl)
UITEST_WINDOW(UIWinC, Layer40Ctrl)
UITEST_WINDOW(UIWinD, PlainCtrl)
UITEST_WINDOW(UIWinAlways, AlwaysCtrl)
UITEST_WINDOW(UIHideH1, HiderCtrl)
UITEST_WINDOW(UIHideH2, HiderCtrl)
UITEST_WINDOW(UIHideM, HiderCtrl)
UITEST_WINDOW(UIHideX, HiderCtrl)

engine::Canvas& CanvasOf(IUIView* window) { return *window->CtrlBase()->ctrlCanvas; }
// Hiding a window turns its canvas off and leaves its object alive, so being shown is read from
// the canvas. The window must be loaded: without a view there is no canvas to follow.
bool Shown(IUIView* window) { return CanvasOf(window).IsEnabled(); }
int OrderOf(IUIView* window) { return CanvasOf(window).sortingOrder; }

class UIManagerTest : public uitest::UiTest {
protected:
    // Opens T with the given open order (the counter is set to the one before it); null when it
    // does not load.
    template <class T>
    [[nodiscard]] T* OpenAt(int32_t order) {
        // Opening raises the counter by one before using it, so it is set one lower: OpenAt(7)
        // stores 6 and the window gets 7. Tests can thus stand in for a long session without
        // thousands of opens.
        Manager().uiOpenOrder = order - 1;
        return OpenLoaded<T>();
    }
    // The class names that have a live view object under the manager.
    int ViewsNamed(const std::string& name) {
        // Compares the whole name, so a view that kept a suffix from being copied would not be
        // counted. Two views of one window would give 2.
        int count = 0;
        for (auto* child : Manager().GetGameObject().Children()) count += child->Name() == name;
        return count;
    }
};

TEST_F(UIManagerTest, TheRootHasTheTopLayerAboveEveryWindowItsBlockerOffAndTheInterfaceCamera) {
    ASSERT_TRUE(Manager().uiRoot);
    ASSERT_TRUE(Manager().maskBlock);
    EXPECT_FALSE(Manager().maskBlock->ActiveSelf());
    ASSERT_TRUE(Manager().effects);
    EXPECT_EQ(Manager().maskBlock->Parent()->GetComponent<engine::Canvas>()->sortingOrder, 10000);
    EXPECT_NE(Manager().GetUICamera(), nullptr);
    ASSERT_TRUE(Manager().poolRoot);
    // The pool's canvas is off, so objects parked under it are not drawn while they wait to be
    // used again.
    EXPECT_FALSE(Manager().poolRoot->GetComponent<engine::Canvas>()->IsEnabled());
}

TEST_F(UIManagerTest, OpeningTwiceBeforeTheViewArrivesGivesOneWindowOneViewAndCountsBothOpens) {
    const int32_t before = Manager().uiOpenOrder;
    auto* first = Manager().OpenUI<UIWinA>();
    auto* second = Manager().OpenUI<UIWinA>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Manager().uiOpenOrder, before + 2);
    // Both calls raise the counter, by 2 in all, but the window that is still loading keeps the
    // number from its first opening.
    EXPECT_EQ(first->OpenOrder(), before + 1);
    // No frame has run since the calls, so the template cannot have arrived: the window is open
    // and has no view yet.
    EXPECT_FALSE(Manager().IsLoaded<UIWinA>());
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIWinA>(); }, 10));
    EXPECT_EQ(ViewsNamed("UIWinA"), 1);  // "(Clone)" taken off
    EXPECT_EQ(Manager().GetUI<UIWinA>(), first);
}

TEST_F(UIManagerTest, AWindowClosedWhileLoadingGetsNoViewAndTheNextOpenMakesAFreshOne) {
    auto* first = Manager().OpenUI<UIWinA>();
    EXPECT_TRUE(Manager().CloseUI<UIWinA>());
    EXPECT_TRUE(first->Closed());
    // The close is reported at once although no view ever existed, so a tutorial step waiting for
    // it is not held up by the loading.
    EXPECT_THAT(guideReports, ElementsAre(std::pair{5, std::string("UIWinA")}));  // the close report at once
    host.RunFrames(5);                                                           // the template arrives
    EXPECT_FALSE(Manager().IsLoaded<UIWinA>());
    EXPECT_EQ(ViewsNamed("UIWinA"), 0);
    EXPECT_EQ(guideReports.size(), 1u);  // never an open report
    // The window left the open list with the first close, so a second one finds nothing and says
    // so.
    EXPECT_FALSE(Manager().CloseUI<UIWinA>());

    auto* second = OpenLoaded<UIWinA>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ViewsNamed("UIWinA"), 1);
}

TEST_F(UIManagerTest, WindowsLayerByPriorityThenOpenOrder) {
    auto* a = OpenAt<UIWinA>(3);
    ASSERT_NE(a, nullptr);
    auto* b = OpenAt<UIWinB>(5);
    ASSERT_NE(b, nullptr);
    auto* c = OpenAt<UIWinC>(7);
    ASSERT_NE(c, nullptr);
    // A window's order is its priority times 100 plus its open order: 40 * 100 + 7 = 4007, and 20
    // * 100 + 5 = 2005 for B. Priority comes first, so C would be on top even if it had been
    // opened earliest.
    EXPECT_EQ(OrderOf(c), 4007);
    EXPECT_EQ(c->SortingLayer(), 40);
    EXPECT_EQ(CanvasOf(c).sortingLayerID, 40);
    EXPECT_EQ(OrderOf(b), 2005);
    EXPECT_EQ(OrderOf(a), 2003);
    // The hit test sees them so: C above B above A.
    EXPECT_GT(OrderOf(c), OrderOf(b));
    EXPECT_GT(OrderOf(b), OrderOf(a));
}

TEST_F(UIManagerTest, ALongSessionNeverLiftsAWindowAboveAHigherLayerOrTheBlocker) {
    auto* high = OpenAt<UIWinC>(1);        // priority 40
    ASSERT_NE(high, nullptr);
    // By the plain formula this would be 20 * 100 + 9000 = 11000, above both the window at 4001
    // and the blocker at 10000. The manager has to keep it within its layer, so only relations are
    // checked here, not exact numbers.
    auto* late = OpenAt<UIWinA>(9000);     // priority 20, after many opens
    ASSERT_NE(late, nullptr);
    auto* later = OpenAt<UIWinB>(9001);
    ASSERT_NE(later, nullptr);
    EXPECT_LT(OrderOf(late), OrderOf(high));
    EXPECT_LT(OrderOf(late), OrderOf(later));
    EXPECT_LT(OrderOf(later), OrderOf(high));
    EXPECT_LT(OrderOf(high), game::UIManager::TOP_LAYER_ORDER);
    // Once the late windows are gone the layer is numbered by open order again.
    Manager().CloseUI<UIWinA>();
    Manager().CloseUI<UIWinB>();
    auto* again = OpenAt<UIWinD>(12);
    ASSERT_NE(again, nullptr);
    // 20 * 100 + 12 fits the layer again, so the plain formula is back once nothing in the layer
    // has outgrown it.
    EXPECT_EQ(OrderOf(again), 2012);
}

TEST_F(UIManagerTest, ReopeningTheTopHiderHidesTheWindowsBelowAndClosingItShowsTheNextHiderOnly) {
    auto* m = OpenLoaded<UIHideM>();
    ASSERT_NE(m, nullptr);
    auto* h1 = OpenLoaded<UIHideH1>();
    ASSERT_NE(h1, nullptr);
    auto* h2 = OpenLoaded<UIHideH2>();
    ASSERT_NE(h2, nullptr);
    EXPECT_TRUE(Shown(m) && Shown(h1) && Shown(h2));  // a new window runs no pass

    // OpenUI on a window that is already open brings it to the front and runs the hiding pass,
    // which the first opening does not do. As a hider on top, it puts both windows below it out of
    // sight.
    Manager().OpenUI<UIHideH2>();
    EXPECT_TRUE(Shown(h2));
    EXPECT_FALSE(Shown(h1));
    EXPECT_FALSE(Shown(m));

    Manager().CloseUI<UIHideH2>();
    EXPECT_TRUE(Shown(h1));
    // The pass stops at the next hider, H1, which hides M in its turn. Showing everything that H2
    // had covered would be wrong here.
    EXPECT_FALSE(Shown(m));
}

TEST_F(UIManagerTest, ClosingAHiderShowsTheFirstHiderBelowTheTopAndLeavesWhatIsAboveIt) {
    auto* m = OpenLoaded<UIHideM>();
    ASSERT_NE(m, nullptr);
    auto* h = OpenLoaded<UIHideH1>();
    ASSERT_NE(h, nullptr);
    auto* d = OpenLoaded<UIWinD>();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(OpenLoaded<UIHideX>(), nullptr);
    // The stack from the bottom is M, H1, D, X. H1 and D are turned off by hand, so any canvas
    // found on later was turned on by the close.
    CanvasOf(h).SetEnabled(false);
    CanvasOf(d).SetEnabled(false);

    Manager().CloseUI<UIHideX>();
    // Searching down from the top after X is gone, D is passed over since it is no hider, and H1
    // is the first that is.
    EXPECT_TRUE(Shown(h));
    EXPECT_FALSE(Shown(m));
    EXPECT_FALSE(Shown(d));  // above the hider: left as it was
}

TEST_F(UIManagerTest, ClosingAHiderThatIsTheOnlyWindowLeavesNothingToShow) {
    // The loading window is such a hider when the join closes it before the main screen opens.
    ASSERT_NE(OpenLoaded<UIHideX>(), nullptr);
    // The pass after closing a hider finds an empty list here and must cope with there being no
    // topmost window.
    EXPECT_TRUE(Manager().CloseUI<UIHideX>());
    EXPECT_TRUE(Manager().typeScreens.empty());
}

TEST_F(UIManagerTest, WithoutAHiderThePassKeepsOnlyTheTopmostAndTheAlwaysShownWindows) {
    auto* always = OpenLoaded<UIWinAlways>();
    ASSERT_NE(always, nullptr);
    auto* a = OpenLoaded<UIWinA>();
    ASSERT_NE(a, nullptr);
    auto* b = OpenLoaded<UIWinB>();
    ASSERT_NE(b, nullptr);
    // Called directly, since first openings do not run it. The stack from the bottom is Always, A,
    // B: B stays as the topmost, A goes, and Always stays in spite of being lowest.
    Manager().ProcessUIOnTop();
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(always));

    // Re-opening a hidden window shows it again.
    Manager().OpenUI<UIWinA>();
    EXPECT_TRUE(Shown(a));
}

TEST_F(UIManagerTest, AWindowAlwaysShownOnTopLeavesTheWindowUnderAClosingHiderShown) {
    // The team window, the assist list over it, and a floating message over both.
    auto* team = OpenLoaded<UIWinD>();
    ASSERT_NE(team, nullptr);
    ASSERT_NE(OpenLoaded<UIHideX>(), nullptr);
    auto* message = OpenLoaded<UIWinAlways>();
    ASSERT_NE(message, nullptr);

    // No hider is left after this, so only the topmost window would stay. The message lies on top
    // but is shown in any case, so it must not use up that place; the team window counts as the
    // topmost.
    Manager().CloseUI<UIHideX>();
    EXPECT_TRUE(Shown(team));
    EXPECT_TRUE(Shown(message));
}

// Walks through the life of a block token: release by hand, release at the end of a scope, a
// repeated release, and a move. The log is captured from the start, so the order of all blocks and
// lifts can be compared at the end.
TEST_F(UIManagerTest, EachHolderLiftsOnlyItsOwnBlockAndTheBlockerShowsWhileAnyIsHeld) {
    engine::LogCapture log;
    auto& blocker = *Manager().maskBlock;
    {
        game::InputBlock general = Manager().BlockInteraction();
        game::InputBlock net = Manager().BlockInteractionNet();
        general.Release();
        EXPECT_TRUE(blocker.ActiveSelf());
        general.Release();  // a second release lifts nobody else's block
        EXPECT_TRUE(blocker.ActiveSelf());
    }  // the net block lifts with its token
    EXPECT_FALSE(blocker.ActiveSelf());

    // Two overlapping blocks: the first lift leaves the second in force; a moved token keeps
    // its block.
    game::InputBlock first = Manager().BlockInteraction();
    game::InputBlock second = Manager().BlockInteraction();
    game::InputBlock moved = std::move(first);
    // After the move this token holds nothing, so releasing it changes nothing; the block now
    // hangs on the token called moved.
    first.Release();
    EXPECT_TRUE(blocker.ActiveSelf());
    moved.Release();
    EXPECT_TRUE(blocker.ActiveSelf());
    second.Release();
    EXPECT_FALSE(blocker.ActiveSelf());

    std::vector<std::string> lines;
    // The search text leaves out the first letter of Block, so it matches both BlockInteraction
    // and UnblockInteraction in spite of the different case.
    for (const auto& entry : log.Entries())
        if (entry.text.find("lockInteraction") != std::string::npos) lines.push_back(entry.text);
    // Four blocks and four lifts. The second release of general and the release of the moved-from
    // token are missing from the list, which shows that they did not reach the manager's count.
    EXPECT_THAT(lines, ElementsAre("BlockInteraction", "BlockInteractionNet", "UnblockInteraction",
                                   "UnblockInteractionNet", "BlockInteraction", "BlockInteraction",
                                   "UnblockInteraction", "UnblockInteraction"));
}

// Logout lifts every block; a token kept from before it lifts nothing taken since.
TEST_F(UIManagerTest, ReleasingEveryBlockLeavesOldTokensPowerless) {
    auto& blocker = *Manager().maskBlock;
    game::InputBlock story = Manager().BlockInteraction();
    game::InputBlock request = Manager().BlockInteractionNet();
    // Lifts blocks whose tokens are still held. The tokens live on and will be released later, so
    // the manager has to tell an old one from those handed out afterwards.
    Manager().ReleaseAllBlocks();
    EXPECT_FALSE(Manager().IsBlocked());
    EXPECT_FALSE(blocker.ActiveSelf());
    game::InputBlock later = Manager().BlockInteraction();
    story.Release();
    request.Release();
    // If the two old releases simply counted down, they would take away the block held by later,
    // and the blocker would be off here.
    EXPECT_TRUE(blocker.ActiveSelf());
}

TEST_F(UIManagerTest, TheBlockerTakesEveryTouchWhileItShows) {
    auto* a = OpenLoaded<UIWinA>();
    ASSERT_NE(a, nullptr);
    int clicks = 0;
    auto& button = *static_cast<UIWinA*>(a)->Ctrl()->buttonClose;
    button.onClick.Add([&] { ++clicks; });
    testsupport::UiDriver ui(host);
    game::InputBlock block = Manager().BlockInteraction();
    // The result is not asserted, as the touch is meant to end at the blocker. The click counter
    // tells whether it got through.
    ui.Touch(button.GetGameObject());
    EXPECT_EQ(clicks, 0);
    block.Release();
    ASSERT_TRUE(ui.Press(button.GetGameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIManagerTest, CloseAllKeepsTheListedWindowsAndSkipsWindowsClosedOnTheWay) {
    ASSERT_NE(OpenLoaded<UIWinA>(), nullptr);
    ASSERT_NE(OpenLoaded<UIWinB>(), nullptr);
    ASSERT_NE(OpenLoaded<UIWinC>(), nullptr);
    // B takes C with it when it closes.
    std::vector<std::string> closed;
    // Condition 5 is the report of a closed window. Closing C from inside B's report changes the
    // manager's list while CloseAllUI is still working through it, the case this test is made for.
    testsupport::StandIn<game::GuidePort>().checkNextStep = [&](int32_t condition, const std::string& name) {
        if (condition != 5) return;
        closed.push_back(name);
        if (name == "UIWinB") Manager().CloseUI<UIWinC>();
    };
    Manager().CloseAllUI({"UIWinA"});
    EXPECT_NE(Manager().GetUI<UIWinA>(), nullptr);
    EXPECT_EQ(Manager().GetUI<UIWinB>(), nullptr);
    EXPECT_EQ(Manager().GetUI<UIWinC>(), nullptr);
    // C appears once: it was closed on the way, and the outer loop must neither close nor report
    // it a second time. A is absent because it was on the list to keep.
    EXPECT_THAT(closed, ElementsAre("UIWinB", "UIWinC"));
    // The views are counted after a frame has run, so that their removal has had time to take
    // effect.
    host.Step();
    EXPECT_EQ(ViewsNamed("UIWinB") + ViewsNamed("UIWinC"), 0);
}

TEST_F(UIManagerTest, AWindowWhoseTemplateFailsStaysOpenWithoutAViewAndItsWaitEnds) {
    // With placeholders on, a failed template could be replaced by a substitute and the window
    // would load after all.
    host.Assets().SetPlaceholdersEnabled(false);
    host.MemoryAssets().Add(game::UIViewTemplates::Address("UIWinA"), "not json");
    engine::LogCapture log;
    Manager().OpenUI<UIWinA>();
    auto wait = Manager().WaitUntilLoaded<UIWinA>();
    ASSERT_TRUE(host.RunUntil([&] { return wait.IsCompleted(); }, 10));
    // The wait ends with false when the load fails, so a caller that awaits it goes on and can
    // tell that there is no view.
    EXPECT_FALSE(wait.Result());
    EXPECT_FALSE(Manager().IsLoaded<UIWinA>());
    // A failed load does not close the window. It stays in the list without a view until somebody
    // closes it, and CloseUI works on it as usual.
    EXPECT_NE(Manager().GetUI<UIWinA>(), nullptr);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 1);
    EXPECT_TRUE(Manager().CloseUI<UIWinA>());
    EXPECT_EQ(Manager().GetUI<UIWinA>(), nullptr);

    // A wait for a window that is not open ends at once; one closed while loading ends then.
    auto none = Manager().WaitUntilLoaded<UIWinB>();
    // Nothing is loading that could finish this wait, so it is complete when returned; pending, it
    // would never end.
    EXPECT_TRUE(none.IsCompleted());
    Manager().OpenUI<UIWinB>();
    auto closedWhileLoading = Manager().WaitUntilLoaded<UIWinB>();
    Manager().CloseUI<UIWinB>();
    host.Step();
    ASSERT_TRUE(closedWhileLoading.IsCompleted());
    EXPECT_FALSE(closedWhileLoading.Result());
}

TEST_F(UIManagerTest, ATemplateFileNamesItsViewComponentSettingsAndElementPaths) {
    // The template holds two candidates for the button: an object called buttonClose without a
    // Button, and Panel/Close with one. The elements entry has to win over the search by name, or
    // the view would be bound to the wrong object.
    host.MemoryAssets().Add(game::UIViewTemplates::Address("UIWinA"), R"({
      "name": "UIWinA",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "PlainCtrl", "sceenPriority": 40, "alwaysShow": true,
                      "elements": {"buttonClose": "Panel/Close"}}],
      "children": [
        {"name": "content", "components": [{"type": "RectTransform"}, {"type": "UIContent"}]},
        {"name": "Panel", "components": [{"type": "RectTransform"}], "children": [
          {"name": "buttonClose", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]
    })");
    auto* a = OpenLoaded<UIWinA>();
    ASSERT_NE(a, nullptr);
    auto* ctrl = a->Ctrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->buttonClose->GetGameObject().Name(), "Close");
    EXPECT_TRUE(ctrl->buttonClose->GetGameObject().IsChildOf(*a->PanelRoot()));  // the copy's, not the template's
    // Neither value is what PlainCtrl has by default, so both must have come from the template,
    // and the layer of 40 shows that the manager uses it too.
    EXPECT_TRUE(ctrl->alwaysShow);
    EXPECT_EQ(a->SortingLayer(), 40);

    // A template without a declared element does not load, and says which one it lacks.
    host.Assets().SetPlaceholdersEnabled(false);
    host.MemoryAssets().Add(game::UIViewTemplates::Address("UIWinB"), R"({
      "name": "UIWinB", "components": [{"type": "RectTransform"}, {"type": "PlainCtrl"}],
      "children": [{"name": "content", "components": [{"type": "RectTransform"}, {"type": "UIContent"}]}]})");
    engine::LogCapture log;
    Manager().OpenUI<UIWinB>();
    host.RunFrames(5);
    EXPECT_FALSE(Manager().IsLoaded<UIWinB>());
    // The stub's view needs a buttonClose and this template has none under any name. The message
    // names the element, so the author of a template can see what to add.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "buttonClose"), 1);
}

TEST_F(UIManagerTest, PreloadingLoadsTheTemplateWithoutOpeningAnything) {
    ASSERT_TRUE(Await(Manager().PreloadUI<UIWinA>()));
    EXPECT_NE(host.Assets().GetLoaded<engine::ObjectTemplate>(game::UIViewTemplates::Address("UIWinA")), nullptr);
    game::LoaderList loaders;
    Manager().AddUILoader<UIWinB>(loaders);
    ASSERT_EQ(loaders.size(), 1u);
    // The cost is the loader's share in a list of loads. Adding the loader starts nothing; the
    // template is read when Load is called below.
    EXPECT_EQ(loaders[0]->GetCost(), 50);
    bool loaded = false;
    ASSERT_TRUE(Await(loaders[0]->Load(), loaded));
    EXPECT_TRUE(loaded);
    EXPECT_NE(host.Assets().GetLoaded<engine::ObjectTemplate>("Assets/Prefabs/UI/UIWinB.prefab"), nullptr);
    EXPECT_TRUE(Manager().typeScreens.empty());

    // A window that is not part of the build is passed over.
    engine::LogCapture log;
    ASSERT_TRUE(Await(Manager().PreloadUI("UINotBuilt")));
    Manager().AddUILoader(loaders, "UINotBuilt");
    // No loader was added for the unknown window, so the list keeps its single entry, and each of
    // the two calls left one warning.
    EXPECT_EQ(loaders.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "UINotBuilt"), 2);
}

// Ahead of the player, every registered window's template is read into the catalogue within
// the frames' work budget, one at a time, giving way to the loads the player asks for; a host
// without a budget prepares nothing.
TEST_F(UIManagerTest, WindowsArePreparedAheadWithinTheWorkBudgetAndGiveWayToWhatThePlayerOpens) {
    // Preparing goes through the registry, so the three windows are entered first. UIWinC is left
    // out: it stands for the one the player opens and comes in through OpenUI alone.
    auto& registry = game::UIWindowRegistry::Instance();
    registry.Register<UIWinA>();
    registry.Register<UIWinB>();
    registry.Register<UIWinD>();
    auto prepared = [&](const char* name) {
        return host.Assets().GetLoaded<engine::ObjectTemplate>(game::UIViewTemplates::Address(name)) != nullptr;
    };
    // No work budget is set yet, so the call has no time it may use. Ten frames are run to show
    // that nothing is merely late.
    Manager().PrepareWindowsAhead();
    host.RunFrames(10);
    EXPECT_FALSE(prepared("UIWinA") || prepared("UIWinB") || prepared("UIWinD"));

    host.Engine().SetWorkBudgetMs(8);
    Manager().PrepareWindowsAhead();
    EXPECT_TRUE(Manager().PreparingWindows());
    auto* opened = Manager().OpenUI<UIWinC>();
    int atOnce = 0;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // Sampled each time the condition is asked, keeping the highest number seen. The
            // player's own load counts as well, so the limit of 1 below means that preparing
            // stands back while UIWinC loads.
            atOnce = std::max(atOnce, static_cast<int>(host.Assets().LoadsInFlight()));
            return !Manager().PreparingWindows();
        },
        30));
    EXPECT_TRUE(prepared("UIWinA") && prepared("UIWinB") && prepared("UIWinD"));
    EXPECT_TRUE(Manager().IsLoaded<UIWinC>());
    EXPECT_EQ(Manager().GetUI<UIWinC>(), opened);
    EXPECT_LE(atOnce, 1);
    EXPECT_EQ(Manager().typeScreens.size(), 1u);  // preparing opens nothing
}

TEST_F(UIManagerTest, AScreenSizeChangeIsToldOnceUntilTheSizeChangesAgain) {
    std::vector<game::ScreenSize> told;
    // The token keeps the subscription alive, and the handler writes to a local vector, so it is
    // released before the test ends.
    auto token = game::Events::OnScreenResolutionChanged.Subscribe([&](const game::ScreenSize& s) { told.push_back(s); });
    host.Screen().SetSize(1080, 2400);
    host.RunFrames(3);
    // Three frames ran with the new size and gave one event, so the size is compared with the last
    // one told and not announced in every frame.
    EXPECT_THAT(told, ElementsAre(game::ScreenSize{1080, 2400}));
    host.Screen().SetSize(1242, 2208);
    host.Step();
    EXPECT_EQ(told.size(), 2u);
    token->Release();
}

TEST_F(UIManagerTest, TheContentIsHeldToItsMaximumHeightAndGetsItBackWithoutRisingAboveItsAnchor) {
    testsupport::UiDriver ui(host);
    auto& canvas = ui.Canvas();
    auto& parent = ui.Box("parent", canvas, {0, 0}, {1000, 2900});
    auto& object = ui.Rect("content", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& content = object.AddComponent<game::UIContent>();
    auto* rect = engine::RectOf(object);

    content.Adjust();
    // The parent is 2900 high and the content fills it, so the top edge comes down by 2900 - 2688
    // = 212 to reach the limit.
    EXPECT_FLOAT_EQ(rect->Size().y, 2688);
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, -212);

    engine::RectOf(parent)->SetSizeDelta({1000, 2712});  // the content now measures 2500
    content.Adjust();
    // With the old offset the content measures 2712 - 212 = 2500, which is 188 short of the limit.
    // The top edge rises by that much, from -212 to -24, and the height is 2688 again.
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, -24);
    engine::RectOf(parent)->SetSizeDelta({1000, 2000});
    content.Adjust();
    // Here 2000 - 24 = 1976 is 712 short, and the full correction would put the edge at 688,
    // outside the parent. It stops at 0, so the content stays lower than its limit.
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, 0);  // never above its anchor
    EXPECT_FLOAT_EQ(rect->OffsetMin().y, 0);  // the bottom edge is never touched
}

TEST_F(UIManagerTest, APressSpawnsAClickEffectAtThePointerThatGoesBackToItsPoolAfterTwoSeconds) {
    host.InputInjector().MouseMove({300, 400});
    host.InputInjector().MouseDown(0);
    host.Step();
    host.InputInjector().MouseUp(0);
    auto& effects = *Manager().effects;
    ASSERT_EQ(effects.ChildCount(), 1u);
    // The reference stays usable to the end of the test because the effect is put back into its
    // pool and not destroyed.
    engine::GameObject& effect = *effects.Child(0);
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_FLOAT_EQ(effect.GetTransform().Position().x, 300);
    EXPECT_FLOAT_EQ(effect.GetTransform().Position().y, 400);
    host.RunFrames(100, 16);  // 1.6 s
    EXPECT_TRUE(effect.ActiveSelf());
    // Another 30 frames of 16 ms bring the total to 2.08 s, just past the two seconds.
    host.RunFrames(30, 16);
    EXPECT_FALSE(effect.ActiveSelf());
    // Being inactive is not enough: the effect has also left the effects object, so the layer does
    // not fill up with used ones.
    EXPECT_EQ(effects.ChildCount(), 0u);
}

}  // namespace
