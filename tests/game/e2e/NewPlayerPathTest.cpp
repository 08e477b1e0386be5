// The new player's account played on the sandbox from the first story to every explore mode,
// pressing only what the game draws: the tutorial's stages, battles and guides, then the main
// quest line, each quest entered by its 前往 and claimed from the quest window: stages from
// the campaign map, the stages' battles and the challenges dragged by routes found on the board
// shown, a hero levelled, a draw and the workshop built up in the home base. The player level
// rises with what the stages, quests and challenges grant, and each explore mode opens at its
// level: training at 2-1 (its guide leads there), the trial tower, the dungeons and the
// dispatch missions later in chapter 2.

#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/UIGuide.h"
#include "game/core/Game.h"
#include "game/core/LoadManager.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UIMainQuest.h"
#include "game/explore/UITrainMap.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UINewHero.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandControl.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/player/Player.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/UILevelUp.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/UIDraw.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

namespace CmdCode = game::CmdCode;
using testing::ElementsAre;
using testing::IsEmpty;

// The explore modes as the hub draws them: open (its title shown, no lock) or not.
struct Modes {
    bool train, trial, dungeon, mission;
    bool operator==(const Modes&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Modes& m) {
    return out << "训练 " << m.train << ", 试炼之塔 " << m.trial << ", 秘境 " << m.dungeon << ", 派遣 " << m.mission;
}

class NewPlayerPathTest : public e2e::SandboxNewAccountTest {
protected:
    static int32_t Level() { return game::Player::Me() ? game::Player::Me()->level : 0; }

    // The main quest's 前往, pressed in the quest window that the main screen's quest entry
    // opens; the quest must be `questId`, not yet reached.
    void GoToTheMainQuest(int32_t questId) {
        const game::Quest* quest = game::QuestDataManager::Instance().GetMainQuest();
        ASSERT_TRUE(quest && quest->questId == questId && quest->state == 0)
            << "the main quest is not " << questId << " to go to";
        ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonQuest));
        auto* window = UntilShown<game::UIMainQuest>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Press(window->buttonGo));
    }
    // The main quest `questId` reached and claimed; the level after it must be `level`.
    void Claim(int32_t questId, int32_t level) {
        ASSERT_TRUE(Until([&] { return game::QuestDataManager::Instance().GetQuestState(questId) == 1; }))
            << "quest " << questId << " is not reached";
        // The notice of the reached quest may lie over the quest entry until it closes itself.
        ASSERT_TRUE(Until([this] {
            const auto* events = engine::EventSystem::Current();
            return events && events->PressPoint(ViewOf<game::UIMain>()->buttonQuest->GetGameObject()).has_value();
        }));
        const Shown claimed = ClaimTheMainQuest(questId);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(claimed.rewards.empty());
        EXPECT_EQ(Level(), level) << "after quest " << questId;
    }

    // A stage's quest: its 前往 opens the campaign map, where the stage is played; its claim.
    void PlayTheStageQuest(int32_t questId, int32_t stageId, int32_t level) {
        ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(questId));
        const Shown stage = PlayStageOnTheMap(stageId);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(stage.rewards.empty()) << "stage " << stageId;
        ASSERT_NO_FATAL_FAILURE(Claim(questId, level));
    }
    // A battle's quest: its 前往 opens the battle's team setup; the battle won; its claim.
    void WinTheBattleQuest(int32_t questId, int32_t level) {
        ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(questId));
        ASSERT_NO_FATAL_FAILURE(WinFromTheTeamSetup());
        ASSERT_NO_FATAL_FAILURE(Claim(questId, level));
    }
    // A challenge's quest: its 前往 opens the challenge window, whose start leads to the team
    // setup; the battle won; its claim.
    void WinTheChallengeQuest(int32_t questId, int32_t level) {
        ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(questId));
        auto* challenge = UntilShown<game::UIChallenge>();
        ASSERT_NE(challenge, nullptr);
        ASSERT_TRUE(Press(challenge->buttonStart));
        ASSERT_NO_FATAL_FAILURE(WinFromTheTeamSetup());
        ASSERT_NO_FATAL_FAILURE(Claim(questId, level));
    }

    // The team setup that a go-to or a challenge opened: the quick set puts every hero in the
    // team, the start (no assist), then the battle is dragged to its result, which is won and
    // left for the main screen.
    void WinFromTheTeamSetup() {
        auto* setting = UntilShown<game::UIBattleSetting>();
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(Until([&] { return Battle() && Battle()->Initialized() && !game::LoadManager::Instance().Loading; }));
        ASSERT_TRUE(Press(setting->buttonQuickSet));
        ASSERT_TRUE(Press(setting->buttonStartBattle));
        // Without an assist hero the start asks first.
        ASSERT_TRUE(Until([this] { return ViewOf<game::UINoAssistConfirm>() || ViewOf<game::UIBattleSetting>() == nullptr; }));
        if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) ASSERT_TRUE(Press(reminder->buttonOK));
        ASSERT_TRUE(UntilBoardReady(30000)) << "the board never took a drag";
        ++battles;
        ASSERT_NO_FATAL_FAILURE(PlayUntilTheResult());
        ASSERT_TRUE(Settle());
        if (auto* challenge = ViewOf<game::UIBattleEndChallenge>()) {
            EXPECT_EQ(challenge->resultState->CurrentState(), 1) << "the challenge is not won";
            ASSERT_TRUE(Press(challenge->buttonClose2));
        } else {
            auto* result = ViewOf<game::UIBattleEnd>();
            ASSERT_NE(result, nullptr);
            ASSERT_TRUE(Press(result->buttonClose));
        }
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
        // A level the battle's rewards reached shows its popup over the main screen.
        Shown popups;
        ClosePopups(popups);
        ASSERT_FALSE(HasFatalFailure());
        for (int32_t reached : popups.levels) EXPECT_EQ(reached, Level());
    }
    // The explore hub opened from its tab: which modes it draws open; then back home.
    Modes ShownModes() {
        Modes modes{};
        if (!Press(*ViewOf<game::UIMain>()->buttonExplore)) return modes;
        auto* hub = UntilShown<game::UIExplore>();
        if (!hub) return modes;
        const auto open = [](const game::ExploreIcon* icon) {
            return icon && icon->titleObj->ActiveInHierarchy() && !icon->lockObj->ActiveInHierarchy();
        };
        modes = {open(hub->iconTrain), open(hub->iconTrial), open(hub->iconDungeon), open(hub->iconMission)};
        EXPECT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
        EXPECT_TRUE(Until([this] { return ViewOf<game::UIExplore>() == nullptr; }));
        return modes;
    }

    // Training opened: its guide leads from the main screen to the explore tab, training and
    // the form lessons, each press where its circle stands; then back home.
    void FollowTheTrainingGuide() {
        ASSERT_TRUE(Until([] { return game::GuideLogic::Instance().inGuide && game::GuideLogic::Instance().guideId == 2; }))
            << "training opened without its guide";
        ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonExplore));
        ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonExplore));
        auto* hub = UntilShown<game::UIExplore>();
        ASSERT_NE(hub, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(hub->iconTrain->buttonExplore.Get()));
        ASSERT_TRUE(Press(hub->iconTrain->buttonExplore.Get()));
        auto* map = UntilShown<game::UITrainMap>();
        ASSERT_NE(map, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(map->iconFormLesson->button.Get()));
        ASSERT_TRUE(Press(map->iconFormLesson->button.Get()));
        auto* lessons = UntilShown<game::UIFormLesson>();
        ASSERT_NE(lessons, nullptr);
        // The lessons the guide leads to: the first is the one to play, drawn without its lock.
        game::LessonCell* first = nullptr;
        ASSERT_TRUE(Until([&] {
            for (auto* cell : lessons->lessonList->VisibleCells())
                if (cell->Index == 0) first = dynamic_cast<game::LessonCell*>(cell);
            return first != nullptr;
        }));
        EXPECT_FALSE(first->iconLock->GetGameObject().ActiveInHierarchy()) << "the first lesson is locked";
        ASSERT_TRUE(Until([] { return !game::GuideLogic::Instance().inGuide; })) << "the guide stays after the lessons opened";
        EXPECT_TRUE(Until([] { return game::UIManager::Instance().GetUI<game::UIGuide>() == nullptr; }));
        ASSERT_TRUE(Press(lessons->buttonClose));
        if (auto* still = UntilShown<game::UITrainMap>()) ASSERT_TRUE(Press(still->buttonBack));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UITrainMap>() == nullptr; }));
        ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIExplore>() == nullptr; }));
    }

    // The hero window the go-to opened: 升级 until the hero stands at `level`; back home.
    void LevelUpTheShownHero(int32_t heroUid, int32_t level) {
        auto* info = UntilShown<game::UIHeroInfo>();
        ASSERT_NE(info, nullptr);
        for (int i = 0; i < 10 && game::HeroDataManager::Instance().FindHero(heroUid)->level < level; ++i)
            ASSERT_TRUE(Press(info->buttonLevelUp));
        EXPECT_EQ(game::HeroDataManager::Instance().FindHero(heroUid)->level, level);
        ASSERT_TRUE(Press(info->buttonBack));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroInfo>() == nullptr; }));
        ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroList>() == nullptr; }));
    }

    // The draw window the go-to opened: one ordinary draw with a scroll, the clock swiped, the
    // reveal and the result closed; back home.
    void DrawOnce() {
        auto* draw = UntilShown<game::UIDraw>();
        ASSERT_NE(draw, nullptr);
        ASSERT_TRUE(Press(draw->draw[0].button));
        auto* drawing = game::UIManager::Instance().GetUI<game::UIDraw>();
        ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::ClockWait; }));
        const engine::Vec2 from = testsupport::UiDriver::Centre(draw->circleControl->GetGameObject());
        client.ui.Drag(from, {from.x, from.y - 300}, 6);
        ASSERT_TRUE(Until([&] {
            if (auto* reveal = ViewOf<game::UINewHero>()) EXPECT_TRUE(Press(reveal->buttonCloseNewHero));
            return drawing->state == game::DrawCardState::Done;
        }));
        ASSERT_TRUE(Press(draw->buttonBackDrawing));
        Play(500);
        if (ViewOf<game::UIReward>()) CloseRewards();  // a hero held already comes as its beads
        ASSERT_TRUE(Press(ViewOf<game::UIDraw>()->buttonBack));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIDraw>() == nullptr; }));
    }

    // The home base the go-to opened: the workshop pressed (a first press takes what it has
    // made), its menu's level-up confirmed; back home.
    void LevelUpTheWorkshop() {
        game::BuildingIcon* workshop = UntilTheHomeBaseShows(1);
        ASSERT_NE(workshop, nullptr);
        if (workshop->canGetReward) {
            ASSERT_TRUE(client.ui.PressInWorld(*workshop->imageObject));
            ASSERT_TRUE(Settle());
            CloseRewards();
        }
        ASSERT_TRUE(OpenTheBuildingMenu(*workshop));
        ASSERT_TRUE(Press(ViewOf<game::UIWonderland>()->buttonLevelUp));
        auto* window = UntilShown<game::UIBuildingLevelUp>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Press(window->buttonLevelUp));
        ASSERT_TRUE(Press(window->buttonConfirm));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIBuildingLevelUp>() == nullptr; }));
        EXPECT_EQ(game::WonderlandDataManager::Instance().GetBuilding(1)->level, 2);
        ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIWonderland>() == nullptr && game::Game::Instance().Get<game::Wonderland>() == nullptr; }));
    }

    int battles = 0;
};

TEST_F(NewPlayerPathTest, ANewPlayerOpensEveryExploreModeByPlayingWhatTheGameOffers) {
    std::vector<std::pair<std::string, int32_t>> levels;  // the level after each step
    const auto reached = [&](const std::string& step) { levels.emplace_back(step, Level()); };

    // The tutorial: the first story and its guided battle, 1-2 and 1-3, whose experience reaches
    // level 2 (the first challenge's), the guardian's guided battle and the guides after it.
    Shown first;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage(first));
    reached("1-1");
    ASSERT_FALSE(PlayStageFromTheMap(2).rewards.empty());
    reached("1-2");
    const Shown third = PlayStageFromTheMap(3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(third.levels, ElementsAre(2));
    reached("1-3");
    ASSERT_NO_FATAL_FAILURE(PlayTheGuardiansBattle());
    ASSERT_FALSE(ClaimTheMainQuest(6).rewards.empty());
    ASSERT_NO_FATAL_FAILURE(PlayTheGuidesAfterTheGuardian());
    reached("遗迹守卫");
    EXPECT_EQ(ShownModes(), (Modes{false, false, false, false}));

    // Chapter 1's end: 1-4, its battle (the first of the player's own drags) and 挑战1.
    ASSERT_NO_FATAL_FAILURE(PlayTheStageQuest(7, 4, 2));
    ASSERT_NO_FATAL_FAILURE(WinTheBattleQuest(8, 2));
    ASSERT_NO_FATAL_FAILURE(WinTheChallengeQuest(9, 2));
    reached("挑战1");

    // 2-1 reaches level 3: training opens, and its guide leads there.
    ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(10));
    const Shown opening = PlayStageOnTheMap(5);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(opening.levels, ElementsAre(3));
    ASSERT_NO_FATAL_FAILURE(FollowTheTrainingGuide());
    EXPECT_EQ(ShownModes(), (Modes{true, false, false, false}));
    ASSERT_NO_FATAL_FAILURE(Claim(10, 3));
    reached("2-1");

    // 2-1's battle, 挑战2 and 赤焰 levelled: level 5 opens the trial tower.
    ASSERT_NO_FATAL_FAILURE(WinTheBattleQuest(11, 4));
    ASSERT_NO_FATAL_FAILURE(WinTheChallengeQuest(12, 4));
    ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(13));
    ASSERT_NO_FATAL_FAILURE(LevelUpTheShownHero(201, 5));
    ASSERT_NO_FATAL_FAILURE(Claim(13, 5));
    reached("赤焰 5");
    EXPECT_EQ(ShownModes(), (Modes{true, true, false, false}));

    // 2-2 and its battle: level 6 opens the dungeons.
    ASSERT_NO_FATAL_FAILURE(PlayTheStageQuest(14, 6, 5));
    ASSERT_NO_FATAL_FAILURE(WinTheBattleQuest(15, 6));
    reached("2-2");
    EXPECT_EQ(ShownModes(), (Modes{true, true, true, false}));

    // A draw, the workshop at level 2, 2-3 and its battle: level 8 opens the dispatch missions.
    ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(16));
    ASSERT_NO_FATAL_FAILURE(DrawOnce());
    ASSERT_NO_FATAL_FAILURE(Claim(16, 6));
    ASSERT_NO_FATAL_FAILURE(GoToTheMainQuest(17));
    ASSERT_NO_FATAL_FAILURE(LevelUpTheWorkshop());
    ASSERT_NO_FATAL_FAILURE(Claim(17, 6));
    ASSERT_NO_FATAL_FAILURE(PlayTheStageQuest(18, 7, 7));
    ASSERT_NO_FATAL_FAILURE(WinTheBattleQuest(19, 8));
    reached("2-3");
    EXPECT_EQ(ShownModes(), (Modes{true, true, true, true}));

    // The line goes on with the next challenge.
    const game::Quest* next = game::QuestDataManager::Instance().GetMainQuest();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->questId, 20);
    EXPECT_THAT(levels, ElementsAre(std::pair{std::string("1-1"), 1}, std::pair{std::string("1-2"), 1},
                                    std::pair{std::string("1-3"), 2}, std::pair{std::string("遗迹守卫"), 2},
                                    std::pair{std::string("挑战1"), 2}, std::pair{std::string("2-1"), 3},
                                    std::pair{std::string("赤焰 5"), 5}, std::pair{std::string("2-2"), 6},
                                    std::pair{std::string("2-3"), 8}));
    EXPECT_EQ(battles, 6) << "the four stages' battles and two challenges, each with the player's own drags";
    EXPECT_LT(presses, 400) << "presses to get there";
    EXPECT_THAT(ServerNotes(), IsEmpty());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

}  // namespace
