// After each explore mode's battle the mode's window opens again over the main screen, with
// the production composition against the scripted server; a won form lesson opens the next
// lesson at once, and a new best combo plays the combo window's unlock. A start the server
// accepts but whose records the battle refuses is left with a message: back to the team setup,
// or to the mode's window.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAchievement.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstText.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/TextUtils.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIDungeonEnter.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UITrainCombat.h"
#include "game/explore/UITrainMap.h"
#include "game/explore/UITrial.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UIMain.h"
#include "tests/support/BattleRecords.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

const std::vector<std::string> kBoard = {"612345", "123456", "234561", "345612", "456123"};

Proto::BattlefieldData Sides() { return testsupport::Field({testsupport::Hero(1, 1, 1001, 1)}, {testsupport::Monster(11, 1)}); }

// The hero's blow that ends the battle.
template <class Turn>
void AddBlow(Turn& turn) {
    Proto::BattleAction* blow = turn.add_battleactions();
    blow->set_actor(1);
    *blow->add_attacksteps() = testsupport::Step({testsupport::Hit(11, -900, 0)});
}

class ModeReturnsTest : public testing::Test {
protected:
    ModeReturnsTest() {
        // The assist list of the modes that take an assist: none offered.
        client.server.Expect(CmdCode::GetAssistInfo).Reply(0, Proto::CmdGetAssistInfoRspMsg()).Times(0);
        EXPECT_TRUE(client.Boot());
        EXPECT_NE(client.WaitLoaded<UIMain>(), nullptr);
    }

    UIManager& windows() { return UIManager::Instance(); }
    testsupport::FakeGameServer& server() { return client.server; }

    // The team setup of a prepared battle: its start button, and the reminder of a missing
    // assist where the mode takes one.
    void StartFromTheTeamSetup() {
        UIBattleSetting* setting = client.WaitLoaded<UIBattleSetting>();
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(client.Until([] { return Game::Instance().Get<Gameplay>() != nullptr; }));
        // A battle whose parts are all loaded already closes its loading window in the frame
        // that opened it; the window's view goes at the end of the next one.
        client.Run(32);
        ASSERT_TRUE(client.Press(&setting->Ctrl()->buttonStartBattle->GetGameObject()));
        client.Run(50);
        if (UINoAssistConfirm* reminder = windows().GetUI<UINoAssistConfirm>()) {
            ASSERT_TRUE(client.Until([&] { return windows().IsLoaded<UINoAssistConfirm>(); }));
            ASSERT_TRUE(client.Press(&reminder->Ctrl()->buttonOK->GetGameObject()));
        }
    }
    // One drag on the board once it takes input.
    void PlayATurn() {
        ASSERT_TRUE(client.Until([] {
            const Gameplay* scene = Game::Instance().Get<Gameplay>();
            return scene && scene->inStage && scene->CanOperate();
        }));
        client.DragOnBoard({{0, 0}, {1, 0}});
    }
    // The battle is over and the window of the mode is open over the main screen again.
    template <class ModeWindow>
    void ExpectBackIn() {
        ASSERT_NE(client.WaitLoaded<ModeWindow>(), nullptr);
        EXPECT_TRUE(windows().IsLoaded<UIMain>());
        EXPECT_EQ(Game::Instance().Get<Gameplay>(), nullptr);
        EXPECT_FALSE(windows().GetUI<UIBattle>());
        EXPECT_TRUE(server().Unexpected().empty());
    }

    // A training mode's window stands right over the training map, as when it was entered.
    void ExpectTheTrainingMapUnder(const std::string& modeWindow) {
        ASSERT_NE(client.WaitLoaded<UITrainMap>(), nullptr);
        const std::vector<std::string> open = windows().OpenWindowNamesTopmostFirst();
        const auto mode = std::find(open.begin(), open.end(), modeWindow);
        ASSERT_NE(mode, open.end());
        ASSERT_NE(mode + 1, open.end()) << modeWindow << " stands over nothing";
        EXPECT_EQ(mode[1], "UITrainMap");
    }
    // Whether the last frame drew parts of `window` (its canvas's draw order).
    bool Drawn(const IUIView& window) {
        const UICtrlBase* ctrl = window.CtrlBase();
        const engine::Canvas* canvas = ctrl ? ctrl->ctrlCanvas.Get() : nullptr;
        if (!canvas || !canvas->IsActiveAndEnabled()) return false;
        const auto& ui = client.host.Renderer().LastFrame().ui;
        return std::any_of(ui.begin(), ui.end(), [&](const auto& item) { return item.canvasOrder == canvas->sortingOrder; });
    }

    // The dialog that says the battle could not start, shown over everything else.
    UIInfo* StartRefusedMessage() {
        UIInfo* info = client.WaitLoaded<UIInfo>();
        if (!info) return nullptr;
        EXPECT_EQ(info->Ctrl()->textContent->Text(), TextUtils::GetText(ConstText::TEXT_GAMEPLAY_START_REFUSED));
        return info;
    }

    testsupport::GameClient client{testsupport::ScriptedAccount::Veteran()};
};

TEST_F(ModeReturnsTest, AWonLessonReturnsToTheLessonListWithTheNextLessonOpen) {
    Proto::CmdGameTurnFormLessonRspMsg won;
    won.set_result(1);
    auto* scrolls = won.add_rewards();
    scrolls->set_rewardtype(4);
    scrolls->set_rewardparam(10);
    scrolls->set_rewardnum(5);
    server().Expect(CmdCode::StartGameplayFormLesson).Reply(0, Proto::CmdStartGameplayFormLessonRspMsg()).Times(2);
    server().Expect(CmdCode::GameTurnFormLesson).Reply(0, won);

    windows().OpenUI<UIFormLesson>();
    UIFormLesson* lessons = client.WaitLoaded<UIFormLesson>();
    ASSERT_NE(lessons, nullptr);
    ASSERT_NE(lessons->Ctrl()->lessonList->GetCellByIndex(0), nullptr);
    ASSERT_TRUE(client.Press(&lessons->Ctrl()->lessonList->GetCellByIndex(0)->GetGameObject()));
    ASSERT_NE(client.WaitLoaded<UIBattleLesson>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayATurn());
    UIBattleEndLesson* result = client.WaitLoaded<UIBattleEndLesson>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(client.Press(&result->Ctrl()->buttonClose->GetGameObject()));

    ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UIFormLesson>());
    ASSERT_NO_FATAL_FAILURE(ExpectTheTrainingMapUnder("UIFormLesson"));
    // The unblock plays: the passed mark comes in over the first row while the next row's lock
    // drops away, and only then is the next lesson open.
    const int64_t backAt = client.host.Clock().MonotonicUs();
    lessons = windows().GetUI<UIFormLesson>();
    LessonCell* passed = lessons->Ctrl()->lessonList->GetCellByIndex(0);
    ASSERT_NE(passed, nullptr);
    ASSERT_TRUE(client.Until([&] { return passed->complete->ActiveSelf() && !passed->lessonState->IsEnabled(); }));
    EXPECT_EQ(TrainDataManager::Instance().FormLessonId(), 1);
    ASSERT_TRUE(client.Until([] { return TrainDataManager::Instance().FormLessonId() == 2; }));
    EXPECT_GE(client.host.Clock().MonotonicUs() - backAt, 2500 * 1000) << "the animation's steps took their time";
    LessonCell* next = lessons->Ctrl()->lessonList->GetCellByIndex(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->lessonState->CurrentState(), 0);  // current, open
    EXPECT_TRUE(next->lessonState->IsEnabled() && passed->lessonState->IsEnabled());
    EXPECT_FALSE(next->iconLock->GetGameObject().ActiveSelf());
    EXPECT_FALSE(passed->reward->ActiveSelf());
    ASSERT_TRUE(client.Until([&] { return !windows().IsBlocked(); }));
    ASSERT_TRUE(client.Press(&next->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return server().Count(CmdCode::StartGameplayFormLesson) == 2; }));
    Proto::CmdStartGameplayFormLessonReqMsg started;
    const auto sent = server().Received();
    for (const auto& request : sent)
        if (request.cmd == CmdCode::StartGameplayFormLesson)
            started.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
    EXPECT_EQ(started.formlessonid(), 2);
}

TEST_F(ModeReturnsTest, LeavingTheComboChallengeAfterANewBestPlaysTheComboWindowsUnlock) {
    Proto::CmdStartGameplayComboChallengeRspMsg start;
    *start.mutable_beads() = testsupport::Board(kBoard);
    server().Expect(CmdCode::StartGameplayComboChallenge).Reply(0, start);

    windows().OpenUI<UIComboChallenge>();
    UIComboChallenge* combo = client.WaitLoaded<UIComboChallenge>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(client.Press(&combo->Ctrl()->buttonChallenge->GetGameObject()));
    UIBattleComboChallenge* battle = client.WaitLoaded<UIBattleComboChallenge>();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(client.Until([] { return Game::Instance().Get<Gameplay>() != nullptr; }));

    // The server records a best combo of 2 meanwhile.
    Proto::CmdPushAchievementValueRspMsg best;
    best.set_type(1);
    best.set_value(2);
    server().Push(CmdCode::PushAchievementValue, best);
    client.Run(200);
    ASSERT_TRUE(client.Press(&battle->Ctrl()->buttonBack->GetGameObject()));

    ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UIComboChallenge>());
    ASSERT_TRUE(client.Until([] { return TrainLogic::Instance().maxCombo == 2; }));
}

TEST_F(ModeReturnsTest, TheTrainingCombatTheDungeonAndTheTrialEachReturnToTheirWindow) {
    // Training combat: prepared from its window, ended by its first turn.
    {
        Proto::CmdStartGameplayTrainCombatRspMsg start;
        *start.mutable_beads() = testsupport::Board(kBoard);
        *start.mutable_battlefield() = Sides();
        Proto::CmdGameTurnTrainCombatRspMsg over;
        AddBlow(over);
        over.set_result(0);
        server().Expect(CmdCode::StartGameplayTrainCombat).Reply(0, start);
        server().Expect(CmdCode::GameTurnTrainCombat).Reply(0, over);
        windows().OpenUI<UITrainCombat>();
        UITrainCombat* combat = client.WaitLoaded<UITrainCombat>();
        ASSERT_NE(combat, nullptr);
        ASSERT_TRUE(client.Press(&combat->Ctrl()->buttonChallenge->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(StartFromTheTeamSetup());
        ASSERT_NO_FATAL_FAILURE(PlayATurn());
        UIBattleEnd* result = client.WaitLoaded<UIBattleEnd>();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(client.Press(&result->Ctrl()->buttonClose->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UITrainCombat>());
        ASSERT_NO_FATAL_FAILURE(ExpectTheTrainingMapUnder("UITrainCombat"));
    }
    // A dungeon stage: the gold dungeon's first stage, entered with energy.
    {
        Proto::CmdStartGameplayDungeonRspMsg start;
        *start.mutable_beads() = testsupport::Board(kBoard);
        *start.mutable_battlefield() = Sides();
        Proto::CmdGameTurnDungeonRspMsg won;
        AddBlow(won);
        won.set_result(1);
        for (bool met : {true, false, true}) won.add_condition(met);
        server().Expect(CmdCode::StartGameplayDungeon).Reply(0, start);
        server().Expect(CmdCode::GameTurnDungeon).Reply(0, won);
        // The stage window of the gold dungeon as the jump opens it; its first stage's entry
        // dialog as its row opens it (the row's built layout lays its reward preview over
        // the challenge button).
        ExploreModesPort::Get().SetDungeon(1, 0);
        windows().CloseAllUI({"UIMain"});
        windows().OpenUI<UIDungeonStage>();
        ASSERT_NE(client.WaitLoaded<UIDungeonStage>(), nullptr);
        DungeonLogic::Instance().dungeonStageId = 1001;
        windows().OpenUI<UIDungeonEnter>();
        UIDungeonEnter* enter = client.WaitLoaded<UIDungeonEnter>();
        ASSERT_NE(enter, nullptr);
        ASSERT_TRUE(client.Press(&enter->Ctrl()->buttonGo->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(StartFromTheTeamSetup());
        ASSERT_NO_FATAL_FAILURE(PlayATurn());
        UIBattleEndDungeon* result = client.WaitLoaded<UIBattleEndDungeon>();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(client.Press(&result->Ctrl()->buttonClose->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UIDungeonStage>());
        EXPECT_EQ(DungeonLogic::Instance().dungeonStageId, 1001);
    }
    // The trial tower: the floor after the highest passed, played by itself.
    {
        Proto::CmdStartGameplayTrialRspMsg start;
        *start.mutable_battlefield() = Sides();
        Proto::CmdGameTurnTrialRspMsg won;
        AddBlow(won);
        won.set_result(1);
        server().Expect(CmdCode::StartGameplayTrial).Reply(0, start);
        server().Expect(CmdCode::GameTurnTrial).Reply(0, won);
        windows().CloseAllUI({"UIMain"});
        windows().OpenUI<UITrial>();
        ASSERT_NE(client.WaitLoaded<UITrial>(), nullptr);
        // The climb its rows' challenge button starts (the rows' built layout puts the
        // quick-pass button over it): the floor after the highest passed.
        ExploreBattlePort::Get().PrepareGameplay(ConstGameplay::BATTLE_TYPE_TRIAL,
                                                 TrainDataManager::Instance().trialStageId + 1);
        ASSERT_NO_FATAL_FAILURE(StartFromTheTeamSetup());
        UIBattleEndTrial* result = client.WaitLoaded<UIBattleEndTrial>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(TrainDataManager::Instance().trialStageId, 2);
        ASSERT_TRUE(client.Press(&result->Ctrl()->buttonClose2->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UITrial>());
    }
}

// The board of the training combat's start has 29 beads: the battle is not shown over an
// empty board; the team setup comes back over the same battle, and the next start plays.
TEST_F(ModeReturnsTest, ARefusedTeamSetupStartGoesBackToTheTeamSetupWithAMessage) {
    Proto::CmdStartGameplayTrainCombatRspMsg start;
    *start.mutable_beads() = testsupport::Board(kBoard);
    *start.mutable_battlefield() = Sides();
    Proto::CmdStartGameplayTrainCombatRspMsg broken = start;
    broken.mutable_beads()->RemoveLast();
    server().Expect(CmdCode::StartGameplayTrainCombat).Reply(0, broken);
    server().Expect(CmdCode::StartGameplayTrainCombat).Reply(0, start);

    windows().OpenUI<UITrainCombat>();
    UITrainCombat* combat = client.WaitLoaded<UITrainCombat>();
    ASSERT_NE(combat, nullptr);
    ASSERT_TRUE(client.Press(&combat->Ctrl()->buttonChallenge->GetGameObject()));
    ASSERT_NO_FATAL_FAILURE(StartFromTheTeamSetup());
    UIInfo* refused = StartRefusedMessage();
    ASSERT_NE(refused, nullptr);
    ASSERT_NE(client.WaitLoaded<UIBattleSetting>(), nullptr);
    EXPECT_FALSE(windows().GetUI<UIBattleTrainCombat>());
    EXPECT_FALSE(windows().GetUI<UIBattle>());
    EXPECT_FALSE(GameplayLogic::Instance().gameStart);
    Gameplay* scene = Game::Instance().Get<Gameplay>();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->board->ActiveSelf()) << "the team setup shows the stands, not a board";
    ASSERT_TRUE(client.Press(&refused->Ctrl()->buttonOK->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return !windows().GetUI<UIInfo>(); }));

    ASSERT_NO_FATAL_FAILURE(StartFromTheTeamSetup());
    ASSERT_TRUE(client.Until([] {
        const Gameplay* live = Game::Instance().Get<Gameplay>();
        return live && live->inStage && live->CanOperate();
    }));
    EXPECT_NE(windows().GetUI<UIBattleTrainCombat>(), nullptr);
    EXPECT_EQ(server().Count(CmdCode::StartGameplayTrainCombat), 2);
    EXPECT_TRUE(server().Unexpected().empty());
}

// The combo challenge's start names an element 7: its window opens again, the battle closed
// and the camera put back.
TEST_F(ModeReturnsTest, ARefusedComboChallengeStartReopensItsWindowWithAMessage) {
    Proto::CmdStartGameplayComboChallengeRspMsg broken;
    *broken.mutable_beads() = testsupport::Board(kBoard);
    broken.mutable_beads(7)->set_id(7);
    server().Expect(CmdCode::StartGameplayComboChallenge).Reply(0, broken);

    windows().OpenUI<UIComboChallenge>();
    UIComboChallenge* combo = client.WaitLoaded<UIComboChallenge>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(client.Press(&combo->Ctrl()->buttonChallenge->GetGameObject()));
    UIInfo* refused = StartRefusedMessage();
    ASSERT_NE(refused, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UIComboChallenge>());
    EXPECT_FALSE(windows().GetUI<UIBattleComboChallenge>());
    ASSERT_TRUE(GameCamera::mainCamera);
    EXPECT_EQ(GameCamera::mainCamera->depth, -1);
    ASSERT_TRUE(client.Press(&refused->Ctrl()->buttonOK->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return !windows().GetUI<UIInfo>(); }));
    EXPECT_TRUE(windows().IsLoaded<UIComboChallenge>());
}

// The combo challenge entered as a player enters it (the explore tab, its training map, the
// challenge's list) and left after a drag: the list's back button shows the training map over
// the explore tab's map, both drawn and pressable. The desktop's frames have a work budget that
// may put a window's view off to a later frame, as leaving the battle's scene does here.
TEST_F(ModeReturnsTest, TheComboChallengeListLeftAfterItsBattleShowsTheTrainingMapOverTheExploreMap) {
    Proto::CmdStartGameplayComboChallengeRspMsg start;
    *start.mutable_beads() = testsupport::Board(kBoard);
    server().Expect(CmdCode::StartGameplayComboChallenge).Reply(0, start);
    server().Expect(CmdCode::GameTurnComboChallenge).Reply(0, Proto::CmdGameTurnComboChallengeRspMsg()).Times(0);

    ASSERT_TRUE(client.Press(windows().GetUI<UIMain>()->Ctrl()->buttonExplore));
    UIExplore* explore = client.WaitLoaded<UIExplore>();
    ASSERT_NE(explore, nullptr);
    ASSERT_TRUE(client.Press(&explore->Ctrl()->iconTrain->buttonExplore->GetGameObject()));
    UITrainMap* trainMap = client.WaitLoaded<UITrainMap>();
    ASSERT_NE(trainMap, nullptr);
    ASSERT_TRUE(client.Press(&trainMap->Ctrl()->iconComboChallenge->button->GetGameObject()));
    UIComboChallenge* combo = client.WaitLoaded<UIComboChallenge>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(client.Press(&combo->Ctrl()->buttonChallenge->GetGameObject()));
    UIBattleComboChallenge* battle = client.WaitLoaded<UIBattleComboChallenge>();
    ASSERT_NE(battle, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayATurn());
    ASSERT_TRUE(client.Until([] {
        const Gameplay* scene = Game::Instance().Get<Gameplay>();
        return scene && scene->CanOperate();
    }));
    client.host.Engine().SetWorkBudgetMs(0.001);
    ASSERT_TRUE(client.Press(&battle->Ctrl()->buttonBack->GetGameObject()));

    ASSERT_NO_FATAL_FAILURE(ExpectBackIn<UIComboChallenge>());
    ASSERT_TRUE(client.Until([&] { return windows().IsLoaded<UITrainMap>() && windows().IsLoaded<UIExplore>(); }));
    EXPECT_EQ(windows().OpenWindowNamesTopmostFirst(),
              (std::vector<std::string>{"UIComboChallenge", "UITrainMap", "UIExplore", "UIMain"}));
    combo = windows().GetUI<UIComboChallenge>();
    client.Run(100);
    ASSERT_TRUE(client.Press(&combo->Ctrl()->buttonBack->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return !windows().GetUI<UIComboChallenge>(); }));
    client.Run(100);

    trainMap = windows().GetUI<UITrainMap>();
    explore = windows().GetUI<UIExplore>();
    ASSERT_TRUE(trainMap && explore);
    EXPECT_TRUE(Drawn(*trainMap)) << "the training map is drawn";
    EXPECT_EQ(windows().OpenWindowNamesTopmostFirst().front(), "UITrainMap");
    // Its back button shows the explore map, whose training entry opens the training map again.
    ASSERT_TRUE(client.Press(&trainMap->Ctrl()->buttonBack->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return !windows().GetUI<UITrainMap>(); }));
    client.Run(100);
    EXPECT_TRUE(Drawn(*explore));
    ASSERT_TRUE(client.Press(&explore->Ctrl()->iconTrain->buttonExplore->GetGameObject()));
    EXPECT_NE(client.WaitLoaded<UITrainMap>(), nullptr);
}

}  // namespace
