#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstStore.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropDraw.h"
#include "game/config/PropHero.h"
#include "game/config/PropPlayerLevel.h"
#include "game/config/PropQuest.h"
#include "game/config/PropStoreItem.h"
#include "game/player/CurrencyDataManager.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/ResourceBar.h"
#include "game/ui/UIMain.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using game::MainLogic;
using game::UIMain;
using testing::ElementsAre;

namespace {

using uitest::PlainCtrl;
// Both windows are registered in SetUp, so the main screen can open them and the tests can look
// them up by name.
UITEST_WINDOW(UIDebug, PlainCtrl)
UITEST_WINDOW(UISevenDays, PlainCtrl)

class UIMainTest : public uitest::UiTest {
protected:
    // The rows go in before SetUp loads the table. Level 5 needs 300 experience, so 150 fills half
    // of the bar; level 6 needs 0, which is the case where a plain ratio would divide by zero.
    UIMainTest() {
        tables.Put("PropPlayerLevel.txt", "level|exp|rewardCoin\r\n4|200|0\r\n5|300|0\r\n6|0|0\r\n");
    }
    void SetUp() override {
        // A fatal assertion inside a called function returns from that function alone, so the base
        // set-up is wrapped: if it fails, this one stops too and does not go on with a half-made
        // host.
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        // The tables are awaited one after another and must be there before OpenMain, because the
        // screen's labels, quest name and banner are worked out from their rows.
        ASSERT_TRUE(Await(game::PropPlayerLevel::Load()));
        ASSERT_TRUE(Await(game::PropHero::Load()));
        ASSERT_TRUE(Await(game::PropQuest::Load()));
        ASSERT_TRUE(Await(game::PropDraw::Load()));
        ASSERT_TRUE(Await(game::PropChallengeStage::Load()));
        uitest::RegisterStubWindows(host);
        auto& registry = game::UIWindowRegistry::Instance();
        registry.Register<UIDebug>();
        registry.Register<UISevenDays>();
        // The co_return makes this lambda a coroutine that ends without waiting for a frame, so a
        // switch to state 0 can be counted right after the call that caused it.
        testsupport::StandIn<game::HomeBasePort>().openScene = [this]() -> engine::Task<void> {
            ++sceneOpens;
            co_return;
        };
        // The argument is kept as well as the call: the length of the list gives the number of
        // checks, and each value says whether windows were to be closed.
        testsupport::StandIn<game::GuidePort>().checkGuide = [this](bool closeWindows) { guideChecks.push_back(closeWindows); };
    }

    // The main screen in `state`, loaded; null when it does not load.
    [[nodiscard]] UIMain* OpenMain(int32_t state) {
        // The state is stored before the window opens, since the screen shows the stored state as
        // it loads. Set afterwards, it would miss the first showing.
        MainLogic::Instance().mainState = state;
        return OpenLoaded<UIMain>();
    }
    // Needs the main screen open and loaded, as nothing here is checked for null. Take the view
    // anew after CloseAllUI: the earlier one belongs to a closed window.
    game::UIMainCtrl& View() { return *Manager().GetUI<UIMain>()->Ctrl(); }

    // What state `state` shows: its window open, the others closed, the background as the
    // table says.
    void ExpectShowing(int32_t state) {
        // The index is the state number. State 2, home, has no window of its own, so its entry is
        // null and the loop passes over it.
        const char* windows[] = {"UIWonderland", "UIHeroList", nullptr, "UIBag", "UIExplore"};
        for (int32_t s = 0; s < 5; ++s)
            if (windows[s])
                EXPECT_EQ(Manager().GetUI(windows[s]) != nullptr, s == state) << windows[s] << " in state " << state;
        // The background is off in states 0 and 2 and on in 1, 3 and 4. State 0 is the odd one: it
        // opens a window and still goes without the background.
        EXPECT_EQ(View().background->ActiveSelf(), state != 0 && state != 2) << "background in state " << state;
        EXPECT_EQ(MainLogic::Instance().mainState, state);
    }

    // Counts over the whole life of a fixture object. GoogleTest makes a new one for each test, so
    // only a test that opens the screen repeatedly has to reset it by hand.
    int sceneOpens = 0;
    std::vector<bool> guideChecks;
};

// Walks every ordered pair of different states, 5 starts with 4 targets each, going there and
// back, so a window left open by one particular switch shows up under the pair that caused it.
TEST_F(UIMainTest, EachMainStateOpensItsWindowAndLeavingItClosesItAndShowsTheBackground) {
    for (int32_t from = 0; from < 5; ++from) {
        // Closes the screen of the previous round first; otherwise OpenMain would find it still
        // open, and the new start state would not go through loading.
        Manager().CloseAllUI();
        sceneOpens = 0;
        auto* main = OpenMain(from);
        ASSERT_NE(main, nullptr);
        ExpectShowing(from);  // shown as stored, nothing left
        // Loading counts as entering: a screen that starts in state 0 opens the scene once, and
        // one that starts elsewhere has not opened it yet.
        EXPECT_EQ(sceneOpens, from == 0 ? 1 : 0);
        for (int32_t to = 0; to < 5; ++to) {
            if (to == from) continue;
            main->SetMainState(to);
            ExpectShowing(to);
            main->SetMainState(from);
            ExpectShowing(from);
        }
        // From state 0 the scene opens once on loading and once on each of the four returns, 5 in
        // all. From another start only the single visit to state 0 opens it, which gives 1.
        EXPECT_EQ(sceneOpens, from == 0 ? 5 : 1);
        main->SetMainState(from);  // the same state again changes nothing
        ExpectShowing(from);
    }
    // A state outside the table enters nothing; leaving it shows the background.
    auto* main = Manager().GetUI<UIMain>();
    // Home turns the background off first, so that finding it on after state 9 proves that leaving
    // home did it and that it was not on already.
    main->SetMainState(2);
    main->SetMainState(9);
    EXPECT_TRUE(View().background->ActiveSelf());
    // Only the main screen itself is left: home has no window, and state 9 is outside the table
    // and opens none.
    EXPECT_EQ(Manager().typeScreens.size(), 1u);
    main->SetMainState(2);
    EXPECT_FALSE(View().background->ActiveSelf());
}

// Presses go through the hit test, so this also proves that no state's window covers the tab bar.
// Reports to the tutorial are counted along the way: one from the first press of home, two more
// from the calls at the end.
TEST_F(UIMainTest, TheTabBarSwitchesStatesAndTheHomeTabReportsToTheTutorialEvenWhenShown) {
    ASSERT_NE(OpenMain(1), nullptr);
    testsupport::UiDriver ui(host);
    auto& group = *View().tabGroup;
    // The order is that of the state numbers, so pressing tabs[n] must lead to state n. The bag's
    // tab is found by its name under the group.
    const std::vector<engine::GameObject*> tabs = {View().buttonWonderland, View().buttonHero, View().buttonHome,
                                                   group.GetGameObject().FindChild("buttonBag"), View().buttonExplore};
    ASSERT_EQ(group.stateButtons.size(), tabs.size());
    ExpectShowing(1);
    // The state reports among the tutorial's reports (windows report their opening and closing).
    const auto stateReports = [&] {
        // Keeps the reports with condition 4 in their order. Window reports, such as a close with
        // condition 5, would otherwise upset the exact lists and counts below.
        std::vector<std::pair<int32_t, std::string>> out;
        for (const auto& r : guideReports)
            if (r.first == 4) out.push_back(r);
        return out;
    };

    // The tab bar stays pressable over each state's window.
    ASSERT_TRUE(ui.Press(*tabs[2]));
    ExpectShowing(2);
    EXPECT_THAT(stateReports(), ElementsAre(std::pair{4, std::string("UIMain,Home")}));
    // Choosing home also asks for a guide check, once, with false: the guide is not told to close
    // windows.
    EXPECT_THAT(guideChecks, ElementsAre(false));
    ASSERT_TRUE(ui.Press(*tabs[3]));
    ExpectShowing(3);
    EXPECT_EQ(group.SelectedIndex(), 3);
    ASSERT_TRUE(ui.Press(*tabs[0]));
    ExpectShowing(0);
    ASSERT_TRUE(ui.Press(*tabs[4]));
    ExpectShowing(4);
    // Still one report after visits to states 3, 0 and 4, so the other tabs tell the tutorial
    // nothing of this kind.
    EXPECT_EQ(stateReports().size(), 1u);
    // The selected tab cannot be pressed away.
    ASSERT_TRUE(ui.Press(*tabs[4]));
    ExpectShowing(4);

    // Home chosen while it shows (from code, as the tab bar reports it) still tells the tutorial.
    auto* main = Manager().GetUI<UIMain>();
    // Goes from state 4 to home, which makes the second report. The next call finds home already
    // showing, where the state has nothing to change, and still makes the third.
    main->SetTabState(2);
    ExpectShowing(2);
    main->SetTabState(2);
    EXPECT_EQ(stateReports().size(), 3u);
}

// The name carries rich text markup on purpose: a player's name must appear letter by letter and
// must not colour the label. The last two ids are told apart by where they turn up, 1001 in the
// head picture and 1002 in the figure.
TEST_F(UIMainTest, ThePlayerPanelShowsLevelExperienceAndTheEscapedName) {
    ASSERT_TRUE(LoadPlayer("<color=red>阿明</color>", 5, 150, 1001, 1002));
    game::Player& player = *game::Player::Me();
    std::vector<int32_t> figures;
    testsupport::StandIn<game::HeroWindowsPort>().showHeroFigure = [&](engine::GameObject&, int32_t heroId) { figures.push_back(heroId); };
    ASSERT_NE(OpenMain(2), nullptr);
    EXPECT_EQ(View().textLevel->Text(), "5");
    EXPECT_EQ(View().textExp->Text(), "150/300");
    EXPECT_FLOAT_EQ(View().imageExpBar->FillAmount(), 0.5f);
    // VisibleText is what the player reads and Text is the string behind it. Comparing both shows
    // that the tags are on screen as plain characters because the string was escaped, not because
    // they were dropped.
    EXPECT_EQ(View().textName->VisibleText(), "<color=red>阿明</color>");
    EXPECT_EQ(View().textName->Text(), engine::EscapeRichText("<color=red>阿明</color>"));
    EXPECT_THAT(figures, ElementsAre(1002));
    // The sprite is loaded over later frames, so the test runs the host until the picture with the
    // expected address is in place, within a limit.
    ASSERT_TRUE(host.RunUntil([&] {
        auto sprite = View().imageHead->GetSprite();
        return sprite && sprite->address == "Assets/Art/Avatar/Head/Head1001.png";
    },
                              10));

    // A level whose next step needs nothing shows an empty bar.
    player.level = 6;
    // Writing to the player object tells nobody; the event is what makes the panel read it again.
    // The same pattern is used for each change of level in these tests.
    game::Events::OnPlayerChanged.Fire();
    EXPECT_EQ(View().textExp->Text(), "150/0");
    // With 0 needed, 150 / 0 would be no usable fill amount, so the bar has to be empty while the
    // text still gives both numbers.
    EXPECT_FLOAT_EQ(View().imageExpBar->FillAmount(), 0);
}

// Tries both sides of the limit, 4 hidden and 5 shown, then drops to level 1 so that the level
// alone cannot explain the button when the commission brings it back.
TEST_F(UIMainTest, TheQuestListShowsAboveLevelFourOrWithCommissions) {
    ASSERT_TRUE(LoadPlayer("阿明", 4, 0));
    game::Player& player = *game::Player::Me();
    ASSERT_NE(OpenMain(2), nullptr);
    EXPECT_FALSE(View().buttonQuestList->GetGameObject().ActiveSelf());
    player.level = 5;
    game::Events::OnPlayerChanged.Fire();
    EXPECT_TRUE(View().buttonQuestList->GetGameObject().ActiveSelf());
    player.level = 1;
    game::Events::OnPlayerChanged.Fire();
    EXPECT_FALSE(View().buttonQuestList->GetGameObject().ActiveSelf());
    // A commission offered while the screen is open shows it at once.
    testsupport::StandIn<game::CampaignProgressPort>().hasCommissionStates = [] { return true; };
    game::Events::OnCommissionChanged.Fire();
    EXPECT_TRUE(View().buttonQuestList->GetGameObject().ActiveSelf());
}

// An entry of the side column that goes away leaves no hole: the ones below it move up.
TEST_F(UIMainTest, AClaimedFirstPayLeavesNoHoleInTheSideButtons) {
    ASSERT_NE(OpenMain(2), nullptr);
    int32_t firstPay = game::ConstStore::FIRST_PAY_NOT_PAY;
    testsupport::StandIn<game::ShopPort>().firstPayState = [&] { return firstPay; };
    game::Events::OnPayChanged.Fire();
    // The layout places the buttons while frames run, so positions are measured only after a
    // couple of them.
    host.RunFrames(2);
    // World y grows upwards here, so a smaller top edge means a button further down the column.
    auto top = [](const engine::Button* b) { return engine::RectOf(b->GetGameObject())->WorldRect().YMax(); };
    ASSERT_TRUE(View().buttonFirstPay->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(View().buttonSevenDays->GetGameObject().ActiveInHierarchy());
    const float firstPayTop = top(View().buttonFirstPay);
    EXPECT_LT(top(View().buttonSevenDays), firstPayTop);

    firstPay = game::ConstStore::FIRST_PAY_RECEIVED;
    game::Events::OnPayChanged.Fire();
    host.RunFrames(2);
    EXPECT_FALSE(View().buttonFirstPay->GetGameObject().ActiveSelf());
    // The seven days button must stand exactly where the first pay button stood; merely being
    // hidden would leave the gap that this test is about.
    EXPECT_FLOAT_EQ(top(View().buttonSevenDays), firstPayTop);
}

TEST_F(UIMainTest, TheSideEntriesFollowTheirFeaturesData) {
    // Nothing of the shop, quests or badges in this build: the entries show what empty data means.
    ASSERT_NE(OpenMain(2), nullptr);
    EXPECT_FALSE(View().questObject->ActiveSelf());
    EXPECT_FALSE(View().buttonActivity->GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().buttonBattlePass->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().buttonFirstPay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().buttonSevenDays->GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().chatObj->ActiveSelf());

    // The lambdas below read these by reference. Here 2 hides the first pay entry and 7 received
    // rewards hide the seven days entry, while pool 2 brings the activity entry and its banner.
    int32_t pool = 2, firstPay = 2, received = 7;
    testsupport::StandIn<game::ShopPort>().activityDrawPool = [&] { return pool; };
    testsupport::StandIn<game::ShopPort>().firstPayState = [&] { return firstPay; };
    testsupport::StandIn<game::ShopPort>().sevenDaysReceivedCount = [&] { return received; };
    testsupport::StandIn<game::ShopPort>().battlePassId = [] { return 1; };
    testsupport::StandIn<game::ShopPort>().battlePassPaid = [] { return true; };
    testsupport::StandIn<game::ExploreModesPort>().isUnlock = [](int32_t) { return true; };
    testsupport::StandIn<game::QuestLinePort>().mainQuest = [] { return game::MainQuestInfo{9, 1}; };
    // Each event refreshes the entries that depend on its own data, so all five are fired before
    // looking at the column.
    game::Events::OnDrawChanged.Fire();
    game::Events::OnPayChanged.Fire();
    game::Events::OnActivityChanged.Fire();
    game::Events::OnPlayerChanged.Fire();  // features, and the battle pass with them
    game::Events::OnQuestChanged.Fire();
    EXPECT_TRUE(View().buttonActivity->GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().buttonFirstPay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().buttonSevenDays->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().buttonBattlePass->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().chatObj->ActiveSelf());
    EXPECT_TRUE(View().questObject->ActiveSelf());
    // The port hands over numbers only; the name shown comes from the quest configuration loaded
    // in SetUp.
    EXPECT_EQ(View().textQuestName->Text(), "初试挑战");
    ASSERT_TRUE(host.RunUntil([&] {
        auto sprite = View().buttonDraw->GetComponent<engine::Image>()->GetSprite();
        return sprite && sprite->address == "Assets/Art/Avatar/Summon/Banner2.png";
    },
                              10));

    // A pool the draw table does not know counts as none.
    pool = 77;
    // Only the draw event is needed, as pool is the one value that changed. The entry disappears
    // although the port still names a pool, because the table has no row for it.
    game::Events::OnDrawChanged.Fire();
    EXPECT_FALSE(View().buttonActivity->GetGameObject().ActiveSelf());
}

TEST_F(UIMainTest, TheBadgesFollowTheBadgeTree) {
    // The badge's own object stays in place; what is switched is its child named dot, so that
    // child is what has to be looked at.
    auto dotShown = [](game::RedDot* badge) { return badge->GetGameObject().FindChild("dot")->ActiveSelf(); };
    ASSERT_NE(OpenMain(2), nullptr);  // no tree before the join: every badge is off
    EXPECT_FALSE(dotShown(View().redDotFirstPay));
    Manager().CloseAllUI();

    // A leaf that is lit at all times, so the only question left is how the light travels through
    // the tree to the screen's badges.
    struct FirstPayWaiting : game::RedDotLeafNode {
        bool IsRedDot() override { return true; }
    };
    // The factory is registered before Init, and the screen is opened afresh after it, so that its
    // badges meet a finished tree.
    game::RedDotRoot::Instance().RegisterNode("Home/FirstPay", [] { return std::make_unique<FirstPayWaiting>(); });
    game::RedDotRoot::Instance().Init();
    ASSERT_NE(OpenMain(2), nullptr);
    EXPECT_TRUE(dotShown(View().redDotFirstPay));
    EXPECT_TRUE(dotShown(View().redDotHome));  // lit through its child
    // The light goes up the path from Home/FirstPay to Home and not sideways: mail and seven days
    // stay dark.
    EXPECT_FALSE(dotShown(View().redDotMail));
    EXPECT_FALSE(dotShown(View().redDotSevenDays));
}

TEST_F(UIMainTest, FivePressesWithinTenSecondsOfTheFirstOpenTheConsoleWhileTheServerAllowsIt) {
    bool enabled = false;
    testsupport::StandIn<game::DevConsolePort>().enabled = [&] { return enabled; };
    auto* main = OpenMain(2);
    ASSERT_NE(main, nullptr);
    const int64_t start = host.Clock().UtcNowMs();
    auto pressAt = [&](int64_t seconds) {
        // Times are counted from one fixed start, not from the previous press, so the numbers in
        // the lists below are seconds on a single line of time.
        host.Clock().SetUtcMs(start + seconds * 1000);
        return testsupport::UiDriver(host).Press(View().buttonDebug->GetGameObject());
    };
    for (int64_t t : {0, 2, 4, 6, 8}) ASSERT_TRUE(pressAt(t));
    EXPECT_EQ(Manager().GetUI("UIDebug"), nullptr);  // not enabled: presses are not counted

    enabled = true;
    for (int64_t t : {20, 22, 24, 26, 31}) ASSERT_TRUE(pressAt(t));  // the fifth is 11 s after the first
    EXPECT_EQ(Manager().GetUI("UIDebug"), nullptr);
    // The first press at 20 s opens a ten second span that has run out by 31 s. The late press
    // therefore does not complete the five but begins a new count of 1.
    EXPECT_EQ(main->debugClickCount, 1);
    // At 60 s the count begun at 31 s is long out of date, so it starts over. The presses at 60 to
    // 68 s make five within 8 s; the console opens and the count returns to 0.
    for (int64_t t : {60, 62, 64, 66, 68}) ASSERT_TRUE(pressAt(t));
    EXPECT_NE(Manager().GetUI("UIDebug"), nullptr);
    EXPECT_EQ(main->debugClickCount, 0);
}

TEST_F(UIMainTest, TheSidePanelStateIsKeptInThePreferences) {
    // Stored before the screen opens, because the side panel takes its first state from the
    // preferences. The value 1 means folded and 0 unfolded.
    engine::Preferences::Of(host.Engine()).SetInt(UIMain::SIDE_STATE_KEY, 1);
    ASSERT_NE(OpenMain(2), nullptr);
    testsupport::UiDriver ui(host);
    EXPECT_EQ(View().sideState->CurrentState(), 1);
    EXPECT_FALSE(View().buttons->ActiveInHierarchy());
    ASSERT_TRUE(ui.Press(View().buttonSideExpand->GetGameObject()));
    // Read straight after the press: the new state is stored with the press itself and does not
    // wait for the screen to close.
    EXPECT_EQ(engine::Preferences::Of(host.Engine()).GetInt(UIMain::SIDE_STATE_KEY), 0);
    EXPECT_TRUE(View().buttons->ActiveInHierarchy());
    EXPECT_FALSE(View().buttonSideExpand->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(ui.Press(View().buttonSideFold->GetGameObject()));
    EXPECT_EQ(engine::Preferences::Of(host.Engine()).GetInt(UIMain::SIDE_STATE_KEY), 1);
    EXPECT_FALSE(View().buttons2->ActiveInHierarchy());
}

TEST_F(UIMainTest, AfterLoadTheGuideIsCheckedOnceAndTheSevenDaysOpenOncePerRun) {
    // This flag lives outside the screen, as the port's memory of the run would. It survives
    // closing and opening the screen again, which is what keeps the window from coming up twice.
    bool sevenDaysOpened = false;
    testsupport::StandIn<game::ShopPort>().sevenDaysOpened = [&] { return sevenDaysOpened; };
    testsupport::StandIn<game::ShopPort>().markSevenDaysOpened = [&] { sevenDaysOpened = true; };
    testsupport::StandIn<game::ShopPort>().hasUnreceiveSevenDaysReward = [] { return true; };
    MainLogic::Instance().wouldCheckGuide = true;
    ASSERT_NE(OpenMain(2), nullptr);
    EXPECT_NE(Manager().GetUI("UISevenDays"), nullptr);
    // The seven days window opens during loading, but the guide check waits for the next frame, so
    // the list is still empty at this point.
    EXPECT_TRUE(guideChecks.empty());
    host.Step();
    EXPECT_THAT(guideChecks, ElementsAre(false));
    // The request is used up by the check. That is why the second opening, after which nobody sets
    // it again, adds no further entry.
    EXPECT_FALSE(MainLogic::Instance().wouldCheckGuide);

    Manager().CloseAllUI();
    ASSERT_NE(OpenMain(2), nullptr);
    host.Step();
    // A reward is still waiting, as the port says true throughout, so only the opened mark can be
    // what holds the window back.
    EXPECT_EQ(Manager().GetUI("UISevenDays"), nullptr);
    EXPECT_EQ(guideChecks.size(), 1u);
}

TEST_F(UIMainTest, TheTutorialHighlightsAreTheButtonsRectanglesWithTheirMargins) {
    auto* main = OpenMain(2);
    ASSERT_NE(main, nullptr);
    // Centred on the middle of the part as drawn (wherever its pivot sits), of the part's size
    // with the window's margins.
    const auto rectOf = [&](const engine::GameObject& part, float widen, float heighten) {
        const engine::Vec2 at = testsupport::UiDriver::Centre(part);
        const engine::Vec2 size = engine::RectOf(part)->Size();
        return game::UIRect{at.x, at.y, size.x + widen, size.y + heighten};
    };
    const auto& quest = View().buttonQuest->GetGameObject();
    EXPECT_EQ(main->GetMaskRect("Quest"), rectOf(quest, 0, 0));
    EXPECT_EQ(main->GetCircleRect("Quest"), rectOf(quest, 0, 50));
    EXPECT_EQ(main->GetMaskRect("Plot"), rectOf(View().buttonMap->GetGameObject(), -50, -50));
    EXPECT_EQ(main->GetCircleRect("Challenge"), rectOf(View().buttonChallenge->GetGameObject(), -50, 50));
    EXPECT_EQ(main->GetMaskRect("Home"), rectOf(*View().buttonHome, 0, 0));
    // Comparing with rectOf alone would also pass if both sides had no width, so one rectangle is
    // held against a plain number as well.
    EXPECT_GT(main->GetMaskRect("Home").width, 120);
    // An unknown name gives an empty rectangle, not the one asked for before it.
    EXPECT_EQ(main->GetMaskRect("Nothing"), game::UIRect{});
}

// The draw's entry sits among the side buttons: a guide to it unfolds them first, so that the
// highlight stands over a button a press reaches, not over a folded one.
TEST_F(UIMainTest, AGuideToTheDrawUnfoldsTheSideButtons) {
    engine::Preferences::Of(host.Engine()).SetInt(UIMain::SIDE_STATE_KEY, 1);
    auto* main = OpenMain(2);
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(View().buttonDraw->GetGameObject().ActiveInHierarchy());
    // Asking for the rectangle is what unfolds the panel, so this call has to come before the
    // button's centre is measured; folded, the button is not active in the hierarchy.
    const game::UIRect hole = main->GetMaskRect("Draw");
    const auto& draw = View().buttonDraw->GetGameObject();
    EXPECT_TRUE(draw.ActiveInHierarchy());
    EXPECT_EQ(View().sideState->CurrentState(), 0);
    const engine::Vec2 at = testsupport::UiDriver::Centre(draw);
    EXPECT_EQ(hole, (game::UIRect{at.x, at.y, engine::RectOf(draw)->Size().x, engine::RectOf(draw)->Size().y}));
    testsupport::UiDriver ui(host);
    EXPECT_TRUE(ui.Press(draw));
}

TEST_F(UIMainTest, TheMapEntryOpensTheCampaignAtTheMainMap) {
    std::vector<int32_t> chapters;
    testsupport::StandIn<game::CampaignProgressPort>().setLastChapter = [&](int32_t chapter) { chapters.push_back(chapter); };
    ASSERT_NE(OpenMain(2), nullptr);
    ASSERT_TRUE(testsupport::UiDriver(host).Press(View().buttonMap->GetGameObject()));
    // The entry sets the last chapter to 0, whichever chapter was stored before, so the campaign
    // starts at the main map.
    EXPECT_THAT(chapters, ElementsAre(0));
    EXPECT_NE(Manager().GetUI("UIMap"), nullptr);
    // An entry whose window is not part of this build logs and opens nothing.
    engine::LogCapture log;
    ASSERT_TRUE(testsupport::UiDriver(host).Press(View().buttonMail->GetGameObject()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "UIMailList"), 1);
}

class ResourceBarTest : public uitest::UiTest {
protected:
    ResourceBarTest() {
        // Each row tests one step of the choice. Rows 1 and 2 both give type 4, param 15, but only
        // row 2 is in store 3. Row 3 is the sole match for param 16, in store 2. Row 4 has param
        // 16 in store 3 but type 3, so it must not be taken for an item.
        tables.Put("PropStoreItem.txt",
                   "id|store|pool|rewardType|rewardParam|rewardNum|maxNum|costNum\r\n"
                   "1|1|0|4|15|1|5|10\r\n"
                   "2|3|0|4|15|1|5|10\r\n"
                   "3|2|0|4|16|1|5|10\r\n"
                   "4|3|0|3|16|1|5|10\r\n");
    }
    game::ResourceBar& MakeBar(int32_t type, int32_t param) {
        // Each bar on a canvas of its own, above the bars made before it.
        auto& object = ui.Box("bar", ui.Canvas("Canvas", ++bars), {0, 0}, {300, 80});
        object.SetActive(false);  // set up as a template would be, before it wakes
        auto& bar = object.AddComponent<game::ResourceBar>();
        bar.textNum = &ui.Box("num", object, {0, 0}, {200, 80}).AddComponent<engine::Label>();
        auto& add = ui.Box("add", object, {120, 0}, {60, 60});
        add.AddComponent<engine::Image>();  // what a press lands on, as in the template
        bar.buttonAdd = &add.AddComponent<engine::Button>();
        bar.rewardType = type;
        bar.rewardParam = param;
        // Waking comes last: from here on the bar can use its label, button and kind, which are
        // all set by now.
        object.SetActive(true);
        return bar;
    }
    // Serves as the sorting order of the newest canvas, so each new bar lies above the older ones
    // at the same place and receives the press.
    int bars = 0;
};

TEST_F(ResourceBarTest, ThePlusButtonOffersTheStoreThreeRowFirstThenAnyStoreThenNothing) {
    ASSERT_TRUE(Await(game::PropStoreItem::Load()));
    std::vector<int32_t> offered;
    testsupport::StandIn<game::ShopPort>().showBuyItem = [&](int32_t id) { offered.push_back(id); };
    ASSERT_TRUE(Press(MakeBar(4, 15).buttonAdd));
    ASSERT_TRUE(Press(MakeBar(4, 16).buttonAdd));
    ASSERT_TRUE(Press(MakeBar(4, 17).buttonAdd));
    // The bar for param 15 offers row 2 although row 1 comes first in the table, the one for 16
    // falls back to row 3, and 17 matches nothing, so its press lands without an offer.
    EXPECT_THAT(offered, ElementsAre(2, 3));
}

TEST_F(ResourceBarTest, TheAmountShowsInShortFormAndFollowsItsKindsChanges) {
    auto& store = game::CurrencyDataManager::Instance();
    store.coin = 123456;
    auto& coins = MakeBar(3, 1);
    auto& items = MakeBar(4, 1);
    host.Step();
    // From ten thousand upwards the amount is given in units of 万: 123456 / 10000 is 12.3456,
    // rounded to two decimals. Below that, as with 42, the plain number is shown.
    EXPECT_EQ(coins.textNum->Text(), "12.35万");
    store.coin = 42;
    game::Events::OnItemChanged.Fire();
    EXPECT_EQ(coins.textNum->Text(), "12.35万");  // a currency bar does not follow items
    game::Events::OnCurrencyChanged.Fire();
    EXPECT_EQ(coins.textNum->Text(), "42");
    EXPECT_EQ(items.textNum->Text(), "0");
}

}  // namespace
