// The battle windows over the window root, driven by taps against the scripted server: the
// team setup (names, team switches with the save question, renaming, the grid, the start with
// the no-assist reminder), the assist list, the in-battle speed button and title, and the
// countdown of the challenge result and its next stage.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/BattleFlowRegister.h"
#include "game/social/SocialRegister.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/DialogBubble.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstGameplay.h"
#include "game/config/PropBattleDialog.h"
#include "game/core/TimeUtils.h"
#include "game/hero/HeroLogic.h"
#include "CmdPlayer.pb.h"
#include "game/ui/UIMain.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/ui/UIManager.h"
#include "tests/support/RecordingPorts.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/NetWaits.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;

namespace {

// Both the window manager and the battle logic are singletons, so a test sets their state rather
// than building them: it calls Prepared for the mode, stage and team, opens a window or has the
// logic show a result, then taps drawn buttons and compares the logic, the server's log and the
// port's recorded calls. GoogleTest builds a fresh fixture per test, so the neighbours port and
// its call list start empty each time.
class BattleScreensTest : public herotest::HeroTest {
protected:
    // The order matters: the port is registered and the component types are known before the
    // window root is built and windows are loaded from their templates. The roster comes last,
    // through the hero test's own loader.
    void SetUp() override {
        // A failed ASSERT only returns from the function it stands in, so the base set-up is
        // wrapped here to stop this one as well.
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        neighbours = std::make_shared<testsupport::RecordingBattleFlowNeighboursPort>();
        BattleFlowNeighboursPort::Register(neighbours);
        // The window templates name the battle flow's lists and cells, the reward widgets and
        // the shared settings panel.
        RegisterPlayerWidgetComponents();
        RegisterBattleFlowComponents();
        SocialRegister::RegisterComponents();
        auto root = Manager().InitUIRoot();
        ASSERT_TRUE(host.RunUntil([&] { return root.IsCompleted(); }, 30));
        // Heroes 11 (1001), 12 (1002), 13 (1003); team 1 holds 12, team 2 (the battle team)
        // holds 13 with the assist's stand 2 reserved.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 3), HeroData(12, 1002, 2), HeroData(13, 1003)},
                                         {TeamData(1, {12}, {{0, 12}}), TeamData(2, {13}, {{1, 13}, {2, 0}}),
                                          TeamData(8, {11}, {{0, 11}}, "Eight")},
                                         2)));
    }
    // Static, so the captureless lambdas handed to RunUntil can call it without holding the
    // fixture.
    static UIManager& Manager() { return UIManager::Instance(); }
    GameplayLogic& logic() { return GameplayLogic::Instance(); }

    // Puts the battle logic where it stands when a player has picked a battle but not begun it:
    // mode, stage and team chosen, nothing started. `team` must be in the roster (1, 2 or 8),
    // because the result of FindTeam is dereferenced unchecked. It can be called again within a
    // test to move on to another mode.
    void Prepared(int32_t type, int32_t param, int32_t team) {
        logic().battleType = type;
        logic().battleParam = param;
        logic().teamId = team;
        // The setup edits a copy, so the stored team keeps its members until a save. The first
        // test relies on this when it drops a change and still finds team 1 as it was.
        logic().editingTeam = store().FindTeam(team)->Copy();
        logic().teamSettingType = 1;
        // Comes after the copy is in place and marks it as unchanged, so a team switch straight
        // afterwards asks no save question.
        logic().TeamChanged(false);
        logic().gameStart = false;
    }
    // The window, loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* Open(std::shared_ptr<UIOpenUIParamBase> param = nullptr) {
        // OpenUI hands back the window before its content has loaded, so the pointer is given to
        // the caller only after the wait. Touching Ctrl() earlier could meet a view that is not
        // there yet.
        T* window = Manager().OpenUI<T>(std::move(param));
        if (!host.RunUntil([] { return Manager().IsLoaded<T>(); }, 30)) return nullptr;
        return window;
    }
    // The back button of mode window T, opened; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] engine::Button* BackOf() {
        T* mode = Open<T>();
        return mode ? mode->Ctrl()->buttonBack : nullptr;
    }
    template <class T>
    [[nodiscard]] bool Loaded() {
        // For windows that the logic opens by itself, such as results and reminders, where there
        // is no OpenUI call to wait on. The caller then fetches the window with GetUI.
        return host.RunUntil([] { return Manager().IsLoaded<T>(); }, 30);
    }
    // A press where the button is drawn (UiDriver::Press), then two frames for what it starts
    // and the replies to what it sent (a held one waits for its release).
    [[nodiscard]] bool Press(const engine::Button* button) {
        // The result is kept and the frames and replies are awaited even when the press missed, so
        // a failed press leaves no traffic half done. A reply the press needs must be scripted
        // with server.Expect beforehand, since the wait happens inside this call.
        const bool pressed = driver.Press(button);
        host.RunFrames(2);
        return testsupport::UntilReplied(host, server) && pressed;
    }
    // Counts over everything the server has received in the test; nothing here clears that log. A
    // second send of the same command therefore shows as 2, as in the own-assist test.
    int CountOf(int32_t cmd) {
        int n = 0;
        for (const auto& r : server.Received()) n += r.cmd == cmd;
        return n;
    }
    engine::Preferences& Prefs() { return engine::Preferences::Of(engine::Engine::Get()); }

    // The shown cell of a list whose cell satisfies `is`; null when none is on screen.
    template <class Cell, class List>
    static Cell* ShownCell(List* list, const std::function<bool(const Cell&)>& is) {
        // A null list counts as having no matching cell, so callers get one null to check whether
        // the list or the cell is absent.
        if (!list) return nullptr;
        // Inactive cells are passed over, since a list can keep cells that are not on show and
        // still hold old data. The first match in hierarchy order wins.
        for (Cell* cell : list->GetGameObject().template GetComponentsInChildren<Cell>())
            if (cell->GetGameObject().ActiveInHierarchy() && is(*cell)) return cell;
        return nullptr;
    }
    // The player taps the setup grid's cell of hero `heroUid`.
    void PressHero(UIBattleSetting& window, int64_t heroUid) {
        // The predicate tests itemData and then hero before reading the uid, so a cell without a
        // hero, such as an assist slot, is skipped instead of dereferenced.
        auto* cell = ShownCell<TeamHeroCell>(window.Ctrl()->heroGridView, [heroUid](const TeamHeroCell& c) {
            return c.itemData && c.itemData->hero && c.itemData->hero->heroUid == heroUid;
        });
        // An ASSERT in a helper ends the helper alone, so callers wrap PressHero in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_NE(cell, nullptr) << heroUid;
        ASSERT_TRUE(driver.Press(cell->GetGameObject()));
        host.RunFrames(2);
    }

    // Built from `host`, which belongs to the base class and so exists before this member is
    // initialised.
    testsupport::UiDriver driver{host};
    std::shared_ptr<testsupport::RecordingBattleFlowNeighboursPort> neighbours;
};

TEST_F(BattleScreensTest, TheSetupNamesTeamsStepsRoundTheEightAndAsksBeforeDroppingChanges) {
    // The default name takes its numeral from this string by position: index 1 is 一, which gives
    // team 1, having no name of its own, the title 队伍一. Team 8 was given the name "Eight" and
    // shows that instead.
    messages->texts[4] = "零一二三四五六七八九十";
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 3, 1);
    UIBattleSetting* window = Open<UIBattleSetting>();
    ASSERT_NE(window, nullptr);
    auto* ctrl = window->Ctrl();
    EXPECT_EQ(ctrl->textTeamName->Text(), "队伍一");
    // Three heroes, no assist slot in a trial; the member leads the grid.
    ASSERT_EQ(window->list.size(), 3u);

    // Stepping back from team 1 wraps to 8, and stepping on from 8 wraps to 1. Neither asks
    // anything, because the team has not been changed yet.
    ASSERT_TRUE(Press(ctrl->buttonPrevTeam));
    EXPECT_EQ(logic().teamId, 8);
    EXPECT_EQ(ctrl->textTeamName->Text(), "Eight");
    ASSERT_TRUE(Press(ctrl->buttonNextTeam));
    EXPECT_EQ(logic().teamId, 1);

    // A change: the switch asks first; the close button stays, Cancel switches and drops it.
    ASSERT_NO_FATAL_FAILURE(PressHero(*window, 11));
    EXPECT_TRUE(logic().editingTeam->Contains(11));
    EXPECT_EQ(ctrl->saveState->CurrentState(), 1);
    ASSERT_TRUE(Press(ctrl->buttonNextTeam));
    EXPECT_TRUE(ctrl->popup->ActiveSelf());
    // Closing the question abandons the switch but keeps the change, so team 1 stays current and
    // the next press on the arrow asks again.
    ASSERT_TRUE(Press(ctrl->buttonPopupClose));
    EXPECT_EQ(logic().teamId, 1);
    ASSERT_TRUE(Press(ctrl->buttonNextTeam));
    ASSERT_TRUE(Press(ctrl->buttonCancel));
    EXPECT_EQ(logic().teamId, 2);
    // Hero 11 went into the copy and was dropped with it: the stored team 1 never held it, and the
    // zero count below shows that no save was sent on the way.
    EXPECT_FALSE(store().FindTeam(1)->Contains(11));
    EXPECT_EQ(CountOf(CmdCode::SaveHeroTeam), 0);
}

TEST_F(BattleScreensTest, TheTutorialHighlightsTheStartAndQuickSetButtons) {
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 3, 2);
    UIBattleSetting* window = Open<UIBattleSetting>();
    ASSERT_NE(window, nullptr);
    // The tutorial asks for areas by name. The two known names must give different, real
    // rectangles, or the highlight would frame the wrong button.
    const UIRect start = window->GetMaskRect("StartBattle");
    const UIRect quick = window->GetMaskRect("QuickSet");
    EXPECT_GT(start.width, 0);
    EXPECT_FALSE(start == quick);
    // The circle is the same area made 50 taller, so it is checked against the mask of the same
    // button rather than against a fixed size.
    EXPECT_EQ(window->GetCircleRect("QuickSet").height, quick.height + 50);
    // An unknown name gives a rectangle of zero width instead of failing, so a wrong name in a
    // tutorial highlights nothing.
    EXPECT_EQ(window->GetMaskRect("Other").width, 0);
}

TEST_F(BattleScreensTest, RenameRefusesEmptyAndOverlongNamesAndSendsAGoodOne) {
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 3, 2);
    UIBattleSetting* window = Open<UIBattleSetting>();
    ASSERT_NE(window, nullptr);
    auto* ctrl = window->Ctrl();
    ASSERT_TRUE(Press(ctrl->buttonEditName));
    EXPECT_TRUE(ctrl->popup->ActiveSelf());
    struct Case {
        std::string name;
        // The message id the refusal shows, as text: "3" for an empty name, "2" for one that is
        // too long.
        std::string error;
    } refused[] = {{"", "3"}, {"一二三四五六七八", "2"}};  // eight wide characters are 16 units
    for (const auto& c : refused) {
        // Messages pile up over the test, so they are emptied before each case; otherwise the
        // second case would see the first one's error as well and the one-element comparison would
        // fail.
        messages->dialogs.clear();
        ctrl->inputName->SetText(c.name);
        ASSERT_TRUE(Press(ctrl->buttonEdit));
        EXPECT_EQ(ShownErrors(), std::vector<std::string>{c.error}) << c.name;
    }
    // Both refusals are decided on the client: the server has seen no rename at all.
    EXPECT_EQ(CountOf(CmdCode::SetHeroTeamName), 0);

    // Code 0 accepts the request. It is scripted before the press because Press waits for the
    // reply. Seven wide characters at 2 units each make 14, which passes, while the 16 above did
    // not, so the limit lies between the two.
    server.Expect(CmdCode::SetHeroTeamName).ReplyWithoutBody(0);
    ctrl->inputName->SetText("一二三四五六七");  // 14 units
    ASSERT_TRUE(Press(ctrl->buttonEdit));
    // The popup closes once the server has accepted. By then both the shown title and the stored
    // team must carry the new name.
    ASSERT_TRUE(host.RunUntilIo([&] { return !ctrl->popup->ActiveSelf(); }));
    EXPECT_EQ(ctrl->textTeamName->Text(), "一二三四五六七");
    EXPECT_EQ(store().FindTeam(2)->name, "一二三四五六七");
}

TEST_F(BattleScreensTest, StartWithoutAnAssistRemindsOncePerGameDay) {
    // A challenge takes an assist, and team 2 has stand 2 reserved but nobody chosen for it, which
    // is the state the reminder is about.
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 5, 2);
    UIBattleSetting* window = Open<UIBattleSetting>();
    ASSERT_NE(window, nullptr);
    // The assist slot heads the grid of a battle that takes one.
    ASSERT_FALSE(window->list.empty());
    EXPECT_TRUE(window->list.front()->assist);

    // The reminder's last day is kept in the preferences. Without a stamp it is due, so the key is
    // removed to start from a known state.
    Prefs().DeleteKey("prevAssistTm");
    ASSERT_TRUE(Press(window->Ctrl()->buttonStartBattle));
    ASSERT_TRUE(Loaded<UINoAssistConfirm>());
    // The start is held back while the reminder is open; the command goes out only from its OK
    // button below.
    EXPECT_EQ(CountOf(CmdCode::StartGameplayChallenge), 0);
    auto* reminder = Manager().GetUI<UINoAssistConfirm>();
    // Ticking the box is what makes OK silence the reminder for the day. The start itself goes
    // ahead on OK.
    ASSERT_TRUE(Press(reminder->Ctrl()->buttonCheckNoToday));
    EXPECT_TRUE(reminder->Ctrl()->buttonCheckNoToday->Selected());
    // Scripted after the check that nothing was sent and before OK, whose press sends the start.
    // Code 0 lets gameStart turn true.
    server.Expect(CmdCode::StartGameplayChallenge).ReplyWithoutBody(0);
    ASSERT_TRUE(Press(reminder->Ctrl()->buttonOK));
    ASSERT_TRUE(host.RunUntilIo([&] { return logic().gameStart; }));
    // The stamp is stored as decimal text. std::stoll throws on an empty or non-numeric string, so
    // a missing stamp fails the test here rather than passing unnoticed.
    const std::string stamp = Prefs().GetString("prevAssistTm");
    EXPECT_TRUE(TimeUtils::IsSameDayWithDelta(std::stoll(stamp), TimeUtils::GetTimeStamp())) << stamp;

    // The same game day: the next start goes at once.
    logic().gameStart = false;
    EXPECT_FALSE(UINoAssistConfirm::IsDue());
    // A stamp that cannot be read counts as no stamp: the reminder comes back instead of the parse
    // error getting out.
    Prefs().SetString("prevAssistTm", "not a number");
    EXPECT_TRUE(UINoAssistConfirm::IsDue());
}

TEST_F(BattleScreensTest, TheAssistListPutsAChoiceInTheTeamAndTakesTheCurrentOneOut) {
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 5, 2);
    // Two players offer the same hero, 1004, which the roster does not own. Only player 41 is a
    // friend, so whatever differs between the two cells comes from friendship and not from the
    // hero.
    for (int64_t id : {40, 41}) {
        auto player = std::make_shared<AssistPlayer>();
        player->playerId = id;
        player->assistHero = std::make_shared<AssistHero>();
        player->assistHero->heroId = 1004;
        HeroLogic::Instance().assistList.push_back(player);
    }
    neighbours->friends = {41};
    UIAssist* list = Open<UIAssist>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->assistPlayerList.size(), 2u);
    // The tutorial frames the first cell, not the whole list; its circle is taller.
    const AssistPlayerCell* first = nullptr;
    // The cell is found by its Index, not by its place in the hierarchy, since the order of the
    // objects need not be the order of the rows.
    for (const AssistPlayerCell* cell : list->Ctrl()->assistPlayerList->GetGameObject().GetComponentsInChildren<AssistPlayerCell>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Index == 0) first = cell;
    ASSERT_NE(first, nullptr);
    const UIRect mask = list->GetFisrtCellMaskRect();
    EXPECT_FLOAT_EQ(mask.width, engine::RectOf(*first)->Size().x);
    EXPECT_FLOAT_EQ(mask.height, engine::RectOf(*first)->Size().y);
    EXPECT_LT(mask.height, engine::RectOf(*list->Ctrl()->assistPlayerList)->Size().y);
    EXPECT_FLOAT_EQ(list->GetFisrtCellCircleRect().height, mask.height + UIBattleSetting::CIRCLE_EXTRA_HEIGHT);
    // Looks the window up afresh on each call, so it works for the first list and for the reopened
    // one. It must be called only while the list is open, because GetUI gives null after that.
    const auto cellOf = [&](int64_t playerId) {
        return ShownCell<AssistPlayerCell>(Manager().GetUI<UIAssist>()->Ctrl()->assistPlayerList,
                                           [playerId](const AssistPlayerCell& c) { return c.assistPlayerId == playerId; });
    };
    // A stranger can be asked for friendship from the list; a friend cannot.
    ASSERT_NE(cellOf(40), nullptr);
    ASSERT_NE(cellOf(41), nullptr);
    EXPECT_FALSE(cellOf(41)->buttonAddFriend->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(cellOf(40)->buttonAddFriend.Get()));
    // The whole call list is compared, so the friend request to 40 is also shown to be the one
    // thing asked of the port so far.
    EXPECT_EQ(neighbours->calls, std::vector<std::string>{"RequestFriend 40"});
    EXPECT_FALSE(cellOf(40)->buttonAddFriend->GetGameObject().ActiveSelf());
    EXPECT_NE(Manager().GetUI<UIAssist>(), nullptr);  // the add button is not a choice

    // The driver is used directly, without the frames and waits of the fixture's Press, so the
    // choice can be read before the list closes. The window is gone two frames later.
    ASSERT_TRUE(driver.Press(cellOf(41)->GetGameObject()));
    EXPECT_EQ(logic().editingTeam->assistPlayerId, 41);
    EXPECT_EQ(logic().lastFriendPoint, AssistPlayerCell::FRIEND_POINTS);
    // The assist is held by its player id and not as a hero of the team: stand 2 keeps the value
    // 0, which marks it as reserved. `at` throws if the stand were missing from the map, so this
    // also shows that the entry survives.
    EXPECT_EQ(logic().editingTeam->heroes.at(2), 0);
    host.RunFrames(2);
    EXPECT_EQ(Manager().GetUI<UIAssist>(), nullptr);

    list = Open<UIAssist>();
    ASSERT_NE(list, nullptr);
    // The reopened list takes its selection from the edited team, so the choice outlives the
    // window it was made in.
    EXPECT_EQ(list->selectedAssistPlayer, 41);
    EXPECT_EQ(cellOf(41)->selectState->CurrentState(), 1);
    EXPECT_EQ(cellOf(40)->selectState->CurrentState(), 0);
    // A tap on the cell already chosen undoes the choice, setting the assist's player id back to
    // 0.
    ASSERT_TRUE(driver.Press(cellOf(41)->GetGameObject()));
    host.RunFrames(2);
    EXPECT_EQ(logic().editingTeam->assistPlayerId, 0);
    EXPECT_EQ(logic().editingTeam->heroes.at(2), 0);  // still reserved
}

TEST_F(BattleScreensTest, TheOwnAssistIsSavedOnlyWhenOneIsChosenAndAccepted) {
    UIAssistSetting* setting = Open<UIAssistSetting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->heroList.size(), 3u);
    // The uid being tried is a static of the window class and not part of an instance; opening
    // with nothing chosen must show it as 0.
    EXPECT_EQ(UIAssistSetting::tryingAssistUid, 0);
    // With nothing chosen, OK sends no command. The window is used again below, so it has to stay
    // open as well.
    ASSERT_TRUE(Press(setting->Ctrl()->buttonOK));
    host.RunFrames(3);
    EXPECT_EQ(CountOf(CmdCode::ChangeAssistHero), 0);

    // Trying a hero shows it as the choice.
    auto* hero12 = ShownCell<AssistHeroCell>(setting->Ctrl()->heroList, [&](const AssistHeroCell& c) {
        // Index is tested for being negative and past the end before it is used on heroList,
        // because a cell may hold no valid row. The && order keeps the lookup in range.
        return c.Index >= 0 && static_cast<size_t>(c.Index) < setting->heroList.size() &&
               setting->heroList[static_cast<size_t>(c.Index)]->hero->heroUid == 12;
    });
    ASSERT_NE(hero12, nullptr);
    ASSERT_TRUE(driver.Press(hero12->GetGameObject()));
    host.RunFrames(2);
    EXPECT_EQ(UIAssistSetting::tryingAssistUid, 12);
    EXPECT_EQ(setting->Ctrl()->assistState->CurrentState(), 1);
    EXPECT_TRUE(setting->Ctrl()->textAssistName->GetGameObject().ActiveInHierarchy());

    // A non-zero code refuses the change. The window must then stay, with the choice still in
    // place, so that the second OK can send it again.
    server.Expect(CmdCode::ChangeAssistHero).ReplyWithoutBody(1301);
    ASSERT_TRUE(Press(setting->Ctrl()->buttonOK));
    ASSERT_TRUE(host.RunUntilIo([&] { return CountOf(CmdCode::ChangeAssistHero) == 1; }));
    // The count shows that the server got the request, not that the client has dealt with the
    // answer. Waiting for no pending calls closes that gap before the window is checked.
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    host.RunFrames(2);
    EXPECT_NE(Manager().GetUI<UIAssistSetting>(), nullptr);

    server.Expect(CmdCode::ChangeAssistHero).ReplyWithoutBody(0);
    ASSERT_TRUE(Press(setting->Ctrl()->buttonOK));
    ASSERT_TRUE(host.RunUntilIo([&] { return CountOf(CmdCode::ChangeAssistHero) == 2; }));
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    // The last received command is the change just sent, so its body is decoded to show that the
    // tried hero, 12, travels with it.
    Proto::CmdChangeAssistHeroReqMsg body;
    const auto request = server.Received().back();
    body.ParseFromString(std::string(request.body.begin(), request.body.end()));
    EXPECT_EQ(body.assistherouid(), 12);
    host.RunFrames(2);
    // Acceptance closes the window, where the refusal above left it open.
    EXPECT_EQ(Manager().GetUI<UIAssistSetting>(), nullptr);
}

TEST_F(BattleScreensTest, FriendPointsFollowTheDaysGiftsAndPlayerOne) {
    struct Case {
        int64_t playerId;
        bool isFriend;
        int32_t taken;
        // A friend gives 2 points and a stranger 1, up to 30 a day, where `taken` is what the day
        // has given already. With 29 taken a friend gives just 1, as 29 + 2 would pass 30; with 30
        // taken both give 0. Player 1 gives 0 even as a friend with nothing taken.
        int32_t points;
    } cases[] = {{5, true, 0, 2}, {5, false, 0, 1}, {5, true, 29, 1}, {5, false, 29, 1}, {5, true, 30, 0}, {5, false, 30, 0}, {1, true, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AssistPlayerCell::FriendPointOf(c.playerId, c.isFriend, c.taken), c.points)
            << c.playerId << " " << c.isFriend << " " << c.taken;
}

TEST_F(BattleScreensTest, TheBattleWindowCyclesTheSpeedAndTitlesByMode) {
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 1, 2);
    messages->texts[702] = "第{0}关";
    // Set by hand, so that the step from 1 to 2 does not depend on a speed remembered from
    // elsewhere.
    logic().playSpeed = 1;
    UIBattle* battle = Open<UIBattle>();
    ASSERT_NE(battle, nullptr);
    auto* ctrl = battle->Ctrl();
    // The title fills the stage number, battleParam 1, into the text of id 702: 第{0}关 becomes 第1关.
    EXPECT_EQ(ctrl->textStageName->Text(), "第1关");
    EXPECT_FALSE(ctrl->buttonSetting->GetGameObject().ActiveSelf());  // stage 1
    ASSERT_TRUE(Press(ctrl->buttonSpeed));
    EXPECT_EQ(logic().playSpeed, 2);
    // The chosen speed is written to the preferences as well as to the logic, so it can be read
    // back for a later battle.
    EXPECT_EQ(Prefs().GetInt(GameplayLogic::PLAY_SPEED_KEY), 2);
    Manager().CloseUI<UIBattle>();
    host.RunFrames(2);

    // The mode is switched only after the first window has closed, since the title and the buttons
    // are checked on a newly opened window. The guide has a fixed title that takes no stage
    // number.
    logic().battleType = ConstGameplay::BATTLE_TYPE_GUIDE;
    battle = Open<UIBattle>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->Ctrl()->textStageName->Text(), "战斗教学");
    EXPECT_FALSE(battle->Ctrl()->buttonSetting->GetGameObject().ActiveSelf());
}

// The start-of-battle effect: titled for a challenge or a trial (its title shown from 1000 to
// 1900 ms), untitled otherwise; its three figures play "animation", "animation", "2", its
// pictures are on show for its 2000 ms, and the input is covered as long.
TEST_F(BattleScreensTest, TheStartEffectPlaysItsFiguresForTwoSeconds) {
    struct Case {
        int32_t type;
        bool titled;
    // clang-format off
    } cases[] = {{ConstGameplay::BATTLE_TYPE_CHALLENGE, true}, {ConstGameplay::BATTLE_TYPE_TRIAL, true},
                 {ConstGameplay::BATTLE_TYPE_DUNGEON, false}, {ConstGameplay::BATTLE_TYPE_GUIDE, false}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Prepared(c.type, 2, 2);
        UIBattle* battle = Open<UIBattle>();
        ASSERT_NE(battle, nullptr);
        auto* ctrl = battle->Ctrl();
        engine::GameObject* shown = c.titled ? ctrl->startEffectWithTitleObj : ctrl->startEffectWithoutTitleObj;
        engine::GameObject* other = c.titled ? ctrl->startEffectWithoutTitleObj : ctrl->startEffectWithTitleObj;
        const auto& figures = c.titled ? ctrl->startEffectsWithTitle : ctrl->startEffectsWithoutTitle;
        // The effect's object must be hidden until it is asked for, or the check after the start
        // would prove nothing.
        EXPECT_FALSE(shown->ActiveInHierarchy());
        // The effect runs for two seconds by itself, so its task is let go and the test moves the
        // clock in small steps instead of waiting on it.
        battle->ShowStartBattleEffect().Forget();
        host.Step(10);
        EXPECT_TRUE(shown->ActiveInHierarchy());
        EXPECT_FALSE(other->ActiveInHierarchy());
        EXPECT_TRUE(ctrl->startEffectCover->ActiveInHierarchy());
        const char* clips[] = {"animation", "animation", "2"};
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_NE(figures[i], nullptr);
            EXPECT_EQ(figures[i]->AnimationName(), clips[i]) << i;
            auto* picture = figures[i]->GetGameObject().GetComponentInChildren<engine::Image>();
            EXPECT_TRUE(picture && picture->GetSprite() && picture->GetGameObject().ActiveInHierarchy()) << "figure " << i << " shows nothing";
        }
        // In frames of 10 ms, from 10 ms after the start.
        int64_t at = 10;
        // Moves the clock on to `ms` in 10 ms frames and tells whether the title is on show. `at`
        // is shared between calls and only grows, so the times must be asked in rising order:
        // after 950, the call for 1100 runs 15 more frames.
        const auto titleAt = [&](int64_t ms) {
            for (; at < ms; at += 10) host.Step(10);
            return ctrl->textStartEffectTitle->GetGameObject().ActiveInHierarchy();
        };
        // The times stand 40 to 100 ms off the edges at 1000, 1900 and 2000 ms, so a frame of
        // rounding cannot change the answer. An untitled battle must answer false at all three.
        EXPECT_FALSE(titleAt(950));
        EXPECT_EQ(titleAt(1100), c.titled);
        EXPECT_FALSE(titleAt(1960));
        EXPECT_TRUE(shown->ActiveInHierarchy()) << "over before 2000 ms";
        // Called just to pass the end of the effect; its answer is not needed. The figures and the
        // input cover must go together, or the player would be left behind a cover with nothing on
        // show.
        titleAt(2100);
        EXPECT_FALSE(shown->ActiveInHierarchy());
        EXPECT_FALSE(ctrl->startEffectCover->ActiveInHierarchy());
        Manager().CloseUI<UIBattle>();
        // Lets the close finish before the next case opens the same window.
        host.RunFrames(2);
    }
}

// A result window shows the figures of its outcome (the win's or the loss's), each going on
// to its looping "idle" once its first clip is over: a guide battle's, won or lost.
TEST_F(BattleScreensTest, AResultShowsItsOutcomesFiguresThenTheirIdle) {
    for (const int32_t result : {1, 0}) {
        SCOPED_TRACE(result);
        Prepared(ConstGameplay::BATTLE_TYPE_GUIDE, 1, 2);
        logic().ShowBattleEnd(result);
        ASSERT_TRUE(Loaded<UIBattleEnd>());
        auto* ctrl = Manager().GetUI<UIBattleEnd>()->Ctrl();
        const bool won = result == 1;
        for (engine::SkeletonGraphic* figure : {ctrl->winSke, ctrl->winFxSke, ctrl->loseSke, ctrl->loseFxSke}) {
            ASSERT_NE(figure, nullptr);
            // True when the figure's side and the outcome agree: a win figure in a won battle, or
            // a loss figure in a lost one. For result 0, winSke gives false == false only after
            // the comparison with `won` is turned round: it is a win figure (true) against false,
            // so it must be hidden.
            const bool ofThisOutcome = (figure == ctrl->winSke || figure == ctrl->winFxSke) == won;
            EXPECT_EQ(figure->GetGameObject().ActiveInHierarchy(), ofThisOutcome) << figure->GetGameObject().Name();
            if (!ofThisOutcome) continue;
            auto* picture = figure->GetGameObject().GetComponentInChildren<engine::Image>();
            EXPECT_TRUE(picture && picture->GetSprite()) << figure->GetGameObject().Name() << " shows nothing";
            EXPECT_EQ(figure->AnimationName(), "animation");
        }
        // 70 frames of 16 ms are 1120 ms, enough for the first clip to end. The 200 below add 3200
        // ms, so an idle that played just once would have had time to run out.
        for (int i = 0; i < 70; ++i) host.Step(16);
        engine::SkeletonGraphic* main = won ? ctrl->winSke : ctrl->loseSke;
        EXPECT_EQ(main->AnimationName(), "idle");
        for (int i = 0; i < 200; ++i) host.Step(16);
        EXPECT_EQ(main->AnimationName(), "idle") << "the idle loops";
        Manager().CloseUI<UIBattleEnd>();
        host.RunFrames(2);
    }
}

// A mode window lies over the in-battle window: its back button is clear of the battle's
// buttons and of the stage name as drawn (a long name stays inside its box), and pressing the
// drawn back button leaves the mode the mode's way.
TEST_F(BattleScreensTest, AModeWindowsBackButtonIsClearOfTheBattleWindowsTitleAndLeavesTheMode) {
    // True when one rectangle ends before the other begins on at least one axis. Edges that merely
    // touch count as apart.
    const auto apart = [](engine::Rect r, engine::Rect q) {
        return r.XMax() <= q.XMin() || q.XMax() <= r.XMin() || r.YMax() <= q.YMin() || q.YMax() <= r.YMin();
    };
    const auto worldRect = [](const engine::GameObject& o) { return engine::RectOf(o)->WorldRect(); };
    // Where a centred label's text is drawn: its laid-out lines about the rect's middle, as
    // high as the rect lets them show.
    const auto drawnText = [&](const engine::Label& label) {
        const engine::Rect box = worldRect(label.GetGameObject());
        // The layout is measured in the label's own units and the box in world units, so the scale
        // is the ratio of the two widths. A box of 300 units drawn 150 wide gives 0.5, and a line
        // of 240 then covers 120.
        const float scale = box.width / engine::RectOf(label.GetGameObject())->Size().x;
        const engine::TextLayout shown = label.CurrentLayout();
        const float w = shown.width * scale, h = std::min(shown.height * scale, box.height);
        const float cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        return engine::Rect::MinMax(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    };
    struct Case {
        int32_t type;
        // A function and not a ready button, because the mode window has to be opened after the
        // battle window to lie over it, and each one is a different type.
        std::function<engine::Button*()> open;
        std::string leaves;
    } cases[] = {
        {ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE, [&] { return BackOf<UIBattleComboChallenge>(); }, "ModeWindow 3"},
        {ConstGameplay::BATTLE_TYPE_FORM_LESSON, [&] { return BackOf<UIBattleLesson>(); }, "ModeWindow 2"},
        {ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, [&] { return BackOf<UIBattleTrainCombat>(); }, "ModeWindow 5"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        Prepared(c.type, 1, 2);
        // The calls are compared as a whole list, so the record of the case before must be gone.
        neighbours->calls.clear();
        UIBattle* battle = Open<UIBattle>();
        ASSERT_NE(battle, nullptr);
        // Twenty wide characters, longer than the stage titles set elsewhere here, to push the
        // drawn name towards the back button.
        battle->Ctrl()->textStageName->SetText("挑战一二三四五六七八九十一二三四五六七八");
        engine::Button* back = c.open();
        ASSERT_NE(back, nullptr);
        // A frame passes between setting the text and reading the rectangles, so what is measured
        // is the new name in its place.
        host.RunFrames(1);
        const engine::Rect backRect = worldRect(back->GetGameObject());
        EXPECT_TRUE(apart(drawnText(*battle->Ctrl()->textStageName), backRect)) << "the stage name is drawn over the back button";
        for (const engine::GameObject* part : {&battle->Ctrl()->buttonSpeed->GetGameObject(),
                                               &battle->Ctrl()->buttonSetting->GetGameObject()})
            EXPECT_TRUE(apart(worldRect(*part), backRect)) << part->Name();
        ASSERT_TRUE(Press(back));
        EXPECT_EQ(neighbours->calls, std::vector<std::string>{c.leaves});
        // Leaving the mode also closes the battle window underneath, not just the mode window that
        // owns the button.
        EXPECT_EQ(Manager().GetUI<UIBattle>(), nullptr);
    }
}

TEST_F(BattleScreensTest, ALostChallengeCountsDownAndQuitsToTheMainScreen) {
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 4, 2);
    messages->texts[2006] = "退出({0})";
    // A reward is put in the list on purpose, so the empty result below comes from the loss and
    // not from having nothing to show.
    logic().rewards = {RewardInfo::ValueOf(3, 1, 10)};
    logic().ShowBattleEndChallenge(0);
    ASSERT_TRUE(Loaded<UIBattleEndChallenge>());
    auto* result = Manager().GetUI<UIBattleEndChallenge>();
    EXPECT_EQ(result->Ctrl()->textButtonQuit->Text(), "退出(5)");
    // Lost: no rewards shown whatever the list holds.
    EXPECT_TRUE(result->Ctrl()->rewardResult->GetRewardObjects().empty());
    // 52 steps of 100 ms make 5200 ms, just past the five seconds. They are small steps because
    // one long frame would not count in full, as the trial's countdown test shows.
    for (int i = 0; i < 52; ++i) host.Step(100);
    EXPECT_EQ(Manager().GetUI<UIBattleEndChallenge>(), nullptr);
    EXPECT_NE(Manager().GetUI<UIMain>(), nullptr);
    EXPECT_FALSE(logic().gameStart);
}

// The challenge's result offers the next stage with its difficulty; the first stage never
// does, won or lost: its one leave button stands in the middle.
TEST_F(BattleScreensTest, TheChallengeResultOffersTheNextStageWithItsDifficultyButNeverAfterTheFirst) {
    struct Case {
        const char* name;
        int32_t stage, result;
        bool enterable, nextShown;
    };
    const Case cases[] = {
        {"first stage lost", 1, 0, true, false},
        {"first stage won", 1, 1, true, false},
        {"later stage won", 4, 1, true, true},
        {"later stage won, next out of reach", 4, 1, false, false},
        {"later stage lost", 4, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The port's answers are set before the result is shown, so they are in place when the
        // window asks for them.
        neighbours->nextChallengeStage = c.enterable;
        neighbours->nextChallengeDifficulty = 3;
        Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, c.stage, 2);
        logic().ShowBattleEndChallenge(c.result);
        ASSERT_TRUE(Loaded<UIBattleEndChallenge>());
        auto& view = *Manager().GetUI<UIBattleEndChallenge>()->Ctrl();
        EXPECT_EQ(view.buttonNext->GetGameObject().ActiveSelf(), c.nextShown);
        // The leave button moves aside when the next button stands beside it and sits at x = 0
        // when it is alone, so its position must follow nextShown.
        const float x = view.buttonClose2->GetTransform().LocalPosition().x;
        if (c.nextShown)
            EXPECT_NE(x, 0);
        else
            EXPECT_EQ(x, 0);
        ASSERT_NE(view.difficultyState, nullptr);
        // Difficulty 3 is shown by state 2, the states being counted from 0. It is checked
        // whenever the next stage can be entered, even after the first stage, where the button
        // itself is hidden.
        if (c.enterable) EXPECT_EQ(view.difficultyState->CurrentState(), 2) << "hell";
        Manager().CloseUI<UIBattleEndChallenge>();
        // The next case shows the same window type, so the old one must be gone first, or Loaded
        // could be satisfied by it.
        ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UIBattleEndChallenge>(); }, 30));
    }

    // A lost first stage leaves by its drawn quit button.
    neighbours->calls.clear();
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 1, 2);
    logic().ShowBattleEndChallenge(0);
    ASSERT_TRUE(Loaded<UIBattleEndChallenge>());
    auto* result = Manager().GetUI<UIBattleEndChallenge>();
    EXPECT_FALSE(result->Ctrl()->buttonNext->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(Press(result->Ctrl()->buttonClose3));
    ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UIBattleEndChallenge>(); }, 30));
    EXPECT_NE(Manager().GetUI<UIMain>(), nullptr);
}

TEST_F(BattleScreensTest, ResultButtonsLeaveTheWayTheirModeReturns) {
    Prepared(ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, 0, 2);
    logic().ShowBattleEnd(1);
    ASSERT_TRUE(Loaded<UIBattleEnd>());
    ASSERT_TRUE(Press(Manager().GetUI<UIBattleEnd>()->Ctrl()->buttonClose));
    EXPECT_NE(Manager().GetUI<UIMain>(), nullptr);
    // Closing brings up the main screen first and then the mode's own window through the port.
    EXPECT_EQ(neighbours->calls, std::vector<std::string>{"ModeWindow 5"});

    // The mode is still the one prepared above; only the outcome differs. The hero button leads to
    // the bag instead of back to the mode, and it closes the result too.
    logic().ShowBattleEnd(0);
    ASSERT_TRUE(Loaded<UIBattleEnd>());
    ASSERT_TRUE(Press(Manager().GetUI<UIBattleEnd>()->Ctrl()->buttonHero));
    EXPECT_EQ(MainLogic::Instance().mainState, MainLogic::STATE_BAG);
    EXPECT_EQ(Manager().GetUI<UIBattleEnd>(), nullptr);

    // The last lesson: no next button; closing without rewards goes back to the lesson list.
    neighbours->calls.clear();
    // The port names lesson 3 as the last and the battle was lesson 3, so there is nothing to go
    // on to, even though it was won.
    neighbours->lastFormLesson = 3;
    Prepared(ConstGameplay::BATTLE_TYPE_FORM_LESSON, 3, 2);
    // Emptied so that closing has no rewards to show first and goes straight to the lesson list.
    logic().rewards.clear();
    logic().ShowBattleEndLesson(1);
    ASSERT_TRUE(Loaded<UIBattleEndLesson>());
    auto* lesson = Manager().GetUI<UIBattleEndLesson>();
    EXPECT_FALSE(lesson->Ctrl()->buttonNext->GetGameObject().ActiveSelf());
    EXPECT_TRUE(lesson->Ctrl()->buttonClose2->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(lesson->Ctrl()->buttonClose2));
    EXPECT_EQ(neighbours->calls, std::vector<std::string>{"ModeWindow 2"});
}

// The five seconds are the player's: a frame held up for seconds, or a play speed left in
// force, takes none of them from the buttons on show.
TEST_F(BattleScreensTest, AWonTrialGoesOnToTheNextFloorAfterTheCountdown) {
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 4, 2);
    messages->texts[2005] = "下一层({0})";
    logic().ShowBattleEndTrial(1);
    ASSERT_TRUE(Loaded<UIBattleEndTrial>());
    // A reference into the window, good only while the window lives. That is why the window is
    // asserted to be there before the text is read again below.
    auto& next = *Manager().GetUI<UIBattleEndTrial>()->Ctrl()->textButtonNext;
    EXPECT_EQ(next.Text(), "下一层(5)");
    server.Expect(CmdCode::StartGameplayTrial).ReplyWithoutBody(1301);
    // One frame of 4000 ms. By the clock four of the five seconds are over, yet the text must
    // still say 5.
    host.Step(4000);
    EXPECT_EQ(next.Text(), "下一层(5)") << "a held-up frame ate the countdown";
    host.Engine().SetTimeScale(3);
    // 20 frames of 100 ms are 2 real seconds, so 5 becomes 3. Counted at the play speed of 3 they
    // would be 6 seconds, and the window would be gone already.
    for (int i = 0; i < 20; ++i) host.Step(100);
    host.Engine().SetTimeScale(1);
    ASSERT_NE(Manager().GetUI<UIBattleEndTrial>(), nullptr);
    EXPECT_EQ(next.Text(), "下一层(3)") << "the play speed shortened the countdown";
    EXPECT_EQ(CountOf(CmdCode::StartGameplayTrial), 0);
    // 3200 ms at normal speed outlast the 3 seconds left, so the next floor starts with no tap.
    for (int i = 0; i < 32; ++i) host.Step(100);
    host.RunFrames(3);
    ASSERT_TRUE(host.RunUntilIo([&] { return CountOf(CmdCode::StartGameplayTrial) == 1; }));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    // The floor has moved from 4 to 5 although the start was answered with a non-zero code: the
    // step is taken before the reply and is not undone by it.
    EXPECT_EQ(logic().battleParam, 5);
    EXPECT_EQ(Manager().GetUI<UIBattleEndTrial>(), nullptr);
}

TEST_F(BattleScreensTest, ADoubleTapOnNextMovesOnByOneStage) {
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 4, 2);
    logic().ShowBattleEndTrial(1);
    ASSERT_TRUE(Loaded<UIBattleEndTrial>());
    auto* next = Manager().GetUI<UIBattleEndTrial>()->Ctrl()->buttonNext;
    server.Expect(CmdCode::StartGameplayTrial).ReplyWithoutBody(1301);
    // The point is taken before the first tap, because that tap may close the window and leave no
    // button to measure.
    const engine::Vec2 at = testsupport::UiDriver::Centre(next->GetGameObject());
    ASSERT_TRUE(driver.Press(next->GetGameObject()));
    driver.Touch(at);  // the second tap lands on whatever the first one left there
    ASSERT_TRUE(host.RunUntilIo([&] { return CountOf(CmdCode::StartGameplayTrial) == 1; }));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    // Frames in which a late second start could still be sent. A double step would show as floor 6
    // or as a count of 2.
    host.RunFrames(60);  // no second start comes of the second tap
    EXPECT_EQ(logic().battleParam, 5);
    EXPECT_EQ(CountOf(CmdCode::StartGameplayTrial), 1);
}

TEST_F(BattleScreensTest, QuittingFromTheSettingsAsksFirst) {
    Prepared(ConstGameplay::BATTLE_TYPE_DUNGEON, 3, 2);
    // Prepared leaves this false, so it is set here to make the quit something that can be seen.
    logic().gameStart = true;
    UIGameplaySetting* settings = Open<UIGameplaySetting>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Press(settings->Ctrl()->buttonQuit));
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().kind, "confirm");
    EXPECT_TRUE(logic().gameStart);  // nothing left before OK
    // The dialog is recorded and not drawn, so the player's OK is played by calling its callback.
    // That call does the quitting: the battle ends, the settings close and the mode's window is
    // asked for.
    messages->dialogs.back().ok();
    host.RunFrames(2);
    EXPECT_FALSE(logic().gameStart);
    EXPECT_EQ(Manager().GetUI<UIGameplaySetting>(), nullptr);
    EXPECT_EQ(neighbours->calls, std::vector<std::string>{"ModeWindow 6"});
}

TEST_F(BattleScreensTest, ABubbleFitsItsTextAndAnOlderOneStacksAboveItFainter) {
    auto& parent = host.Scene().CreateObject("bubbles");
    DialogBubble& first = DialogBubble::Create(parent);
    first.SetText("abcd");
    // The sizes are read after SetText, which fits the bubble to its words: the background is the
    // text plus a margin of 60 across and 119 down.
    const engine::Vec2 text = engine::RectOf(first.text->GetGameObject())->SizeDelta();
    const engine::Vec2 background = first.bubble->SizeDelta();
    EXPECT_EQ(background.x, text.x + 60);
    EXPECT_EQ(background.y, text.y + 119);

    DialogBubble& wide = DialogBubble::Create(parent);
    wide.SetText(std::string(200, 'a'));
    // Text is held to 540 across, and with the 60 of margin the bubble to 600. What does not fit
    // goes into height, so 200 letters give a taller bubble than four.
    EXPECT_LE(engine::RectOf(wide.text->GetGameObject())->SizeDelta().x, 540);
    EXPECT_LE(wide.bubble->SizeDelta().x, 600);
    EXPECT_GT(wide.bubble->SizeDelta().y, background.y);  // wrapped onto more lines

    // `first` is the older bubble here: it becomes a child of the newer one's `top` and so moves
    // along with it. Its height follows the newer bubble's size less 54, so a bubble 200 high
    // would put it at 146.
    wide.SetTop(first);
    EXPECT_EQ(first.GetGameObject().Parent(), wide.top.Get());
    EXPECT_EQ(first.GetTransform().LocalPosition().y, wide.bubble->SizeDelta().y - 54);
    EXPECT_FLOAT_EQ(first.text->color.a, 0.8f);
}

// A speaker has one bubble: each next line of its chain takes the place of the last, 1000 ms
// apart, and a staying chain's last line stays until cleared. Every bubble that goes leaves the
// window's list of lines on show.
TEST_F(BattleScreensTest, AStayingLineChainSaysEachLineInTheSpeakersOneBubbleUntilCleared) {
    // Rows 1 to 3 form a chain through nextDialog, where -1 ends it; row 1 leads it with a
    // duration of -1. Row 4 stands alone and lasts 500 ms. The table has to be in place before
    // Load reads it.
    texts.Put("PropBattleDialog.txt",
              "id|heroId|type|weight|duration|showType|nextDialog|text\r\n"
              "1|1001|3|100|-1|1|2|one\r\n2|1001|2|0|1500|1|3|two\r\n3|1001|2|0|1500|1|-1|three\r\n"
              "4|1001|3|100|500|1|-1|brief\r\n");
    auto load = PropBattleDialog::Load();
    ASSERT_TRUE(load.IsCompleted());
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 3, 2);
    UIBattle* battle = Open<UIBattle>();
    ASSERT_NE(battle, nullptr);
    // Reads the bubbles actually under the root, in hierarchy order, and not the window's own
    // lists, so the two can be compared. The local `texts` hides the fixture's of the same name.
    auto said = [&] {
        std::vector<std::string> texts;
        for (const DialogBubble* bubble : battle->Ctrl()->bubbleRoot->GetComponentsInChildren<DialogBubble>())
            texts.push_back(bubble->text->Text());
        return texts;
    };

    // The last argument is the row to begin with. The middle one tells the speakers apart: 6 here
    // and again further down, 0 for the line said in between.
    auto chain = battle->BubbleDialog(0, 6, 1);
    host.Step(10);
    EXPECT_THAT(said(), testing::ElementsAre("one"));
    host.Step(1000);
    host.Step(10);
    EXPECT_THAT(said(), testing::ElementsAre("two"));
    // Another 2500 ms bring the clock to about 3520: the third line comes near 2000 ms and its
    // 1500 are over near 3500. The chain is then complete, yet its last line must still be up.
    for (int i = 0; i < 25; ++i) host.Step(100);
    ASSERT_TRUE(chain.IsCompleted());
    host.RunFrames(2);
    EXPECT_THAT(said(), testing::ElementsAre("three"));
    // This list holds the bubbles that stay, while shownBubbles below counts the ones on show,
    // staying or not.
    ASSERT_EQ(battle->dialogBubbleList.size(), 1u);
    EXPECT_EQ(battle->dialogBubbleList[0].bubble->text->Text(), "three");

    auto brief = battle->BubbleDialog(0, 0, 4);
    EXPECT_FALSE(brief.IsCompleted());
    // Counted before a frame has run: a line is listed as soon as it is said. The two are the
    // staying line of speaker 6 and the brief one of speaker 0.
    EXPECT_EQ(battle->shownBubbles.size(), 2u);
    int steps = 0;
    // The limit of 30 steps turns a line that never ends into a failed count instead of an endless
    // loop. 500 ms in steps of 100 make exactly 5.
    while (!brief.IsCompleted() && steps < 30) {
        host.Step(100);
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    host.RunFrames(2);
    EXPECT_THAT(said(), testing::ElementsAre("three"));
    EXPECT_EQ(battle->shownBubbles.size(), 1u) << "a line that went is still listed";

    // A new line of a speaker with a staying one takes its place.
    auto again = battle->BubbleDialog(0, 6, 4);
    host.Step(10);
    EXPECT_THAT(said(), testing::ElementsAre("brief"));
    // The staying bubble was replaced by a line that goes by itself, so the list of staying ones
    // must be empty while one bubble is still on show.
    EXPECT_TRUE(battle->dialogBubbleList.empty());

    battle->ClearDialogBubbles();
    // 600 ms, longer than the brief line's 500, followed by two frames for removal. Both lists and
    // the root itself must then be empty, so no bubble object is left behind unlisted.
    for (int i = 0; i < 6; ++i) host.Step(100);
    host.RunFrames(2);
    EXPECT_TRUE(battle->dialogBubbleList.empty());
    EXPECT_TRUE(battle->shownBubbles.empty());
    EXPECT_EQ(battle->Ctrl()->bubbleRoot->Children().size(), 0u);
}

}  // namespace
