// A team-setup battle over the real battle scene against the scripted server: preparation
// (loaders, scene, stands, the tutorial told), the start and its hand-over to the scene, a
// result hand-off, and the team drags on the stands (within the field, off it, from the list).

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattlePaths.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/BattleFlowRegister.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayFlow.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/TeamDragManager.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstText.h"
#include "game/config/PropSkill.h"
#include "game/core/MessageService.h"
#include "game/core/TextUtils.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/ui/MessageServiceImpl.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMain.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/ui/UIManager.h"
#include "tests/support/RecordingPorts.h"
#include "tests/game/battle/BattleStage.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/UiDriver.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;

namespace {

class TeamFlowTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        world = std::make_shared<testsupport::RecordingBattleWorld>();
        BattleWorldPort::Register(world);
        neighbours = std::make_shared<testsupport::RecordingBattleFlowNeighboursPort>();
        BattleFlowNeighboursPort::Register(neighbours);
        BattleFlowPort::Register(std::make_shared<GameplayFlow>());
        ASSERT_TRUE(battletest::PrepareBattle(host));
        // The window templates name the battle flow's lists and cells and the reward widgets.
        RegisterPlayerWidgetComponents();
        RegisterBattleFlowComponents();
        auto root = UIManager::Instance().InitUIRoot();
        ASSERT_TRUE(host.RunUntil([&] { return root.IsCompleted(); }, 30));
        // Team 2, the battle team: 11 on stand 0 (leader), 12 on stand 6, the assist's stand 2.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 3), HeroData(12, 1002, 2), HeroData(13, 1003),
                                          HeroData(14, 1004), HeroData(15, 1005), HeroData(16, 1006)},
                                         {TeamData(2, {11, 12}, {{0, 11}, {6, 12}, {2, 0}})}, 2)));
    }
    GameplayLogic& logic() { return GameplayLogic::Instance(); }
    TeamDragManager& drag() { return TeamDragManager::Instance(); }

    // A challenge prepared for stage 7, with the setup window loaded over the stands.
    [[nodiscard]] BattleField* Prepare() {
        auto prepare = logic().PrepareGameplay(ConstGameplay::BATTLE_TYPE_CHALLENGE, 7);
        EXPECT_TRUE(host.RunUntil([&] {
            loadingShown = loadingShown || UIManager::Instance().GetUI<UILoading>() != nullptr;
            return prepare.IsCompleted();
        },
                                  200));
        if (!prepare.IsCompleted()) return nullptr;
        prepare.Result();
        return GameplayLogic::Field();
    }
    static engine::Vec3 Stand(int32_t pos) { return BattleField::GetCharacterPosition(0, pos % 5, pos / 5); }
    static constexpr engine::Vec3 kBelow{-2, -7, 0};
    // A drag on the field from stand `from` through `path` and released at the last point.
    void FieldDrag(int32_t from, std::vector<engine::Vec3> path) {
        drag().StartDragAt(Stand(from), {});
        for (const auto& p : path) drag().DragAt(p, {});
        drag().EndDrag();
    }
    Character* At(BattleField& field, int32_t pos) { return field.GetCharacter(0, pos % 5, pos / 5); }

    // Where stand `pos` of the friendly side is drawn on the screen.
    static engine::Vec2 StandOnScreen(BattleField& field, int32_t pos) {
        const engine::Vec3 screen = GameCamera::mainCamera->WorldToScreenPoint(field.GetTransform().TransformPoint(Stand(pos)));
        return {screen.x, screen.y};
    }

    std::shared_ptr<testsupport::RecordingBattleWorld> world;
    std::shared_ptr<testsupport::RecordingBattleFlowNeighboursPort> neighbours;
    // The loading window was up while the preparation ran.
    bool loadingShown = false;
    testsupport::UiDriver driver{host};
};

TEST_F(TeamFlowTest, APreparedChallengeShowsTheTeamAndAnAcceptedStartHandsTheBattleToTheScene) {
    BattleField* field = Prepare();
    ASSERT_NE(field, nullptr);
    Gameplay* scene = GameplayLogic::Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->board->ActiveSelf());
    EXPECT_TRUE(UIManager::Instance().IsLoaded<UIBattleSetting>());
    EXPECT_TRUE(loadingShown);
    EXPECT_EQ(UIManager::Instance().GetUI<UILoading>(), nullptr);
    EXPECT_EQ(world->reportedSteps, std::vector<int32_t>{ConstGuide::NEXT_STEP_BATTLE_LOADED});
    ASSERT_NE(At(*field, 0), nullptr);
    EXPECT_EQ(At(*field, 0)->heroId, 1001);
    ASSERT_NE(At(*field, 6), nullptr);
    EXPECT_EQ(At(*field, 6)->heroId, 1002);
    EXPECT_EQ(logic().teamSettingType, 1);
    EXPECT_FALSE(logic().gameStart);

    Proto::CmdStartGameplayChallengeRspMsg reply;
    *reply.mutable_beads() = battletest::Board({"612345", "123456", "234561", "345612", "456123"});
    *reply.mutable_battlefield() =
        battletest::Field({battletest::Hero(1, 0, 1001, 1), battletest::Hero(2, 6, 1002, 2)}, {battletest::Monster(100, 0)});
    server.Expect(CmdCode::StartGameplayChallenge).Reply(0, reply);
    auto start = logic().StartGameplay();
    ASSERT_TRUE(host.RunUntilIo([&] { return start.IsCompleted(); }));
    start.Result();
    EXPECT_TRUE(logic().gameStart);
    EXPECT_FALSE(UIManager::Instance().IsLoaded<UIBattleSetting>());
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBattle>(); }, 60));

    // The scene's hand-off opens the mode's result; leaving clears the scene.
    BattleFlowPort::Get().ShowBattleEndChallenge(1);
    EXPECT_EQ(logic().gameplayResult, 1);
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBattleEndChallenge>(); }, 60));
    logic().QuitGameplay();
    host.RunFrames(3);
    EXPECT_EQ(GameplayLogic::Scene(), nullptr);
    EXPECT_FALSE(logic().gameStart);
}

// A battle scene that does not open leaves nothing of the battle: the setup goes with its
// loading window, so there is no start to press and none is sent, and the player is back on
// the dungeon's stage list, told that the battle could not be loaded.
TEST_F(TeamFlowTest, ABattleSceneThatFailsToOpenStartsNothing) {
    messages->texts[ConstText::TEXT_GAMEPLAY_BATTLE_NOT_LOADED] = "战斗未能载入";
    // The scene's address names a template that carries no battle scene.
    Game::Instance().Register<Gameplay>(std::string(BattlePaths::BATTLE_ROOT) + "Damage.prefab");
    auto prepare = logic().PrepareGameplay(ConstGameplay::BATTLE_TYPE_DUNGEON, 3);
    ASSERT_TRUE(host.RunUntil([&] {
        loadingShown = loadingShown || UIManager::Instance().GetUI<UILoading>() != nullptr;
        return prepare.IsCompleted();
    },
                              200));
    prepare.Result();
    EXPECT_TRUE(loadingShown);
    EXPECT_EQ(GameplayLogic::Scene(), nullptr);
    auto& windows = UIManager::Instance();
    // The setup and the loading window close as the return to the mode's screen is taken.
    (void)host.RunUntil([&] { return !windows.GetUI<UIBattleSetting>() && !windows.GetUI<UILoading>(); }, 200);
    EXPECT_EQ(windows.GetUI<UIBattleSetting>(), nullptr) << "the setup stays open with no stands and a start to press";
    EXPECT_EQ(windows.GetUI<UILoading>(), nullptr);
    EXPECT_NE(windows.GetUI<UIMain>(), nullptr);
    EXPECT_EQ(neighbours->calls, std::vector<std::string>{"ModeWindow 6"});
    EXPECT_EQ(messages->Shown("info"), std::vector<std::string>{"战斗未能载入"});
    EXPECT_FALSE(logic().gameStart);
    host.RunFrames(10);
    EXPECT_EQ(server.Count(CmdCode::StartGameplayDungeon), 0);
}

// The skill panel beside the stands is filled from the moment the setup opens: with the
// leader's leader skill, or, for a leader who has none, saying so.
TEST_F(TeamFlowTest, TheSkillPanelNamesTheLeadersSkillFromTheStartOrThatTheLeaderHasNone) {
    MessageService::Register(std::make_shared<MessageServiceImpl>());
    struct Case {
        int32_t leaderHero;
        std::string name;
    };
    const Case cases[] = {
        {1001, PropSkill::Get(11)->name},                         // 赤焰 and its 炎之统率
        {1000, TextUtils::GetText(ConstText::TEXT_TEAM_NO_LEADER_SKILL)},  // the player's own hero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaderHero);
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, c.leaderHero, 3), HeroData(12, 1002, 2)},
                                         {TeamData(2, {11, 12}, {{0, 11}, {6, 12}, {2, 0}})}, 2)));
        ASSERT_NE(Prepare(), nullptr);
        UIBattleSettingCtrl* view = UIManager::Instance().GetUI<UIBattleSetting>()->Ctrl();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->leaderSkill->ActiveInHierarchy());
        EXPECT_EQ(view->leaderSkillTitle->Text(), "统率能力");
        EXPECT_FALSE(c.name.empty());
        EXPECT_EQ(view->textLeaderSkillName->Text(), c.name);
        logic().QuitGameplay();
        host.RunFrames(3);
    }
}

TEST_F(TeamFlowTest, TheComboChallengeStartsOverTheBoardAloneAndLeavesWithTheFieldBack) {
    Proto::CmdStartGameplayComboChallengeRspMsg reply;
    *reply.mutable_beads() = battletest::Board({"612345", "123456", "234561", "345612", "456123"});
    server.Expect(CmdCode::StartGameplayComboChallenge).Reply(0, reply);
    auto start = logic().StartComboChallenge();
    ASSERT_TRUE(host.RunUntilIo([&] { return start.IsCompleted(); }));
    start.Result();
    BattleField* field = GameplayLogic::Field();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(logic().gameStart);
    EXPECT_FALSE(field->GetGameObject().ActiveSelf());
    EXPECT_EQ(GameCamera::mainCamera->depth, 1);
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBattleComboChallenge>(); }, 60));

    logic().QuitGameplayComboChallenge();
    host.RunFrames(3);
    EXPECT_EQ(GameplayLogic::Scene(), nullptr);
    EXPECT_EQ(GameCamera::mainCamera->depth, -1);
    EXPECT_FALSE(logic().gameStart);
}

TEST_F(TeamFlowTest, FieldDragsMoveSwapAndRemoveMembers) {
    BattleField* field = Prepare();
    ASSERT_NE(field, nullptr);
    auto& team = *logic().editingTeam;

    // Onto an empty stand: moved.
    FieldDrag(0, {Stand(8)});
    EXPECT_EQ(team.heroes, (std::map<int32_t, int64_t>{{2, 0}, {6, 12}, {8, 11}}));
    EXPECT_TRUE(logic().TeamChanged());
    EXPECT_EQ(At(*field, 8)->heroId, 1001);
    EXPECT_EQ(At(*field, 0), nullptr);

    // Onto an occupied stand: the occupant previews on the start stand, the release swaps.
    drag().StartDragAt(Stand(8), {});
    drag().DragAt(Stand(6), {});
    ASSERT_NE(drag().swapCharacter.Get(), nullptr);
    EXPECT_EQ(drag().swapCharacter->GetTransform().LocalPosition().y, Stand(8).y);
    drag().EndDrag();
    EXPECT_EQ(team.heroes, (std::map<int32_t, int64_t>{{2, 0}, {6, 11}, {8, 12}}));
    EXPECT_EQ(At(*field, 6)->heroId, 1001);
    EXPECT_EQ(At(*field, 8)->heroId, 1002);

    // Over its own stand or over none: back where it was.
    FieldDrag(6, {Stand(6)});
    FieldDrag(6, {{-30, 0, 0}});
    EXPECT_EQ(team.heroes.at(6), 11);
    EXPECT_EQ(At(*field, 6)->GetTransform().LocalPosition().x, Stand(6).x);

    // Below the field line: out of the team.
    FieldDrag(8, {kBelow});
    EXPECT_EQ(team.heroOrder, (std::vector<int64_t>{11}));
    EXPECT_EQ(At(*field, 8), nullptr);
}

TEST_F(TeamFlowTest, ListDragsStartOnlyByRisingAndRespectTheTeamSize) {
    auto assist = std::make_shared<AssistHero>();
    assist->heroUid = 900;
    assist->heroId = 1005;
    assist->level = 10;
    store().FindTeam(2)->assistHero = assist;
    BattleField* field = Prepare();
    ASSERT_NE(field, nullptr);
    auto& team = *logic().editingTeam;
    auto hero13 = store().FindHeroShared(13);

    // Sideways first: never a drag.
    drag().StartDragAt(kBelow, {0, 0, 0});
    drag().Arm(hero13);
    drag().DragAt(kBelow, {60, 0, 0});
    drag().DragAt(kBelow, {60, 150, 0});
    EXPECT_FALSE(drag().dragging);
    drag().EndDrag();
    EXPECT_EQ(drag().selectedHero, nullptr);

    // Rising: a drag; dropped on an empty stand it joins the team there.
    drag().StartDragAt(kBelow, {0, 0, 0});
    drag().Arm(hero13);
    drag().DragAt(kBelow, {0, 120, 0});
    EXPECT_TRUE(drag().dragging);
    EXPECT_TRUE(drag().cardShown);
    drag().DragAt(Stand(3), {0, 400, 0});
    drag().EndDrag();
    EXPECT_EQ(team.heroOrder, (std::vector<int64_t>{11, 12, 13}));
    EXPECT_EQ(team.heroes.at(3), 13);
    EXPECT_EQ(At(*field, 3)->heroId, 1003);

    // Onto the assist's stand: refused, nothing changes.
    ASSERT_NE(At(*field, 2), nullptr);
    EXPECT_TRUE(At(*field, 2)->assist);
    auto hero14 = store().FindHeroShared(14);
    auto dropOn = [&](int32_t stand) {
        messages->dialogs.clear();
        drag().StartDragAt(kBelow, {0, 0, 0});
        drag().Arm(hero14);
        drag().DragAt(kBelow, {0, 120, 0});
        drag().DragAt(Stand(stand), {0, 400, 0});
        drag().EndDrag();
    };
    dropOn(2);
    EXPECT_FALSE(team.Contains(14));
    EXPECT_TRUE(ShownErrors().empty());
    EXPECT_TRUE(At(*field, 2)->assist);

    // With five members: onto an empty stand or the assist's error 202, onto a member's stand a
    // swap.
    team.heroOrder.push_back(101);
    team.heroOrder.push_back(102);
    for (int32_t stand : {9, 2}) {
        dropOn(stand);
        EXPECT_EQ(ShownErrors(), std::vector<std::string>{"202"}) << "stand " << stand;
        EXPECT_FALSE(team.Contains(14));
    }
    EXPECT_TRUE(At(*field, 2)->assist) << "the assist keeps its stand";

    drag().StartDragAt(kBelow, {0, 0, 0});
    drag().Arm(hero14);
    drag().DragAt(kBelow, {0, 120, 0});
    drag().DragAt(Stand(3), {0, 400, 0});
    drag().EndDrag();
    EXPECT_EQ(team.heroes.at(3), 14);
    EXPECT_EQ(team.heroOrder[2], 14);  // in the place of the member it replaced
    EXPECT_FALSE(team.Contains(13));
}

// The drags as a player makes them: a hero pulled up out of the setup's grid lands on the stand
// where the finger is lifted, and a member pulled from its stand down to the grid leaves.
TEST_F(TeamFlowTest, APlayerDragsAHeroFromTheGridOntoAStandAndAMemberOffTheField) {
    BattleField* field = Prepare();
    ASSERT_NE(field, nullptr);
    host.RunFrames(2);
    auto* window = UIManager::Instance().GetUI<UIBattleSetting>();
    ASSERT_NE(window, nullptr);
    TeamHeroCell* cell = nullptr;
    for (auto* c : window->Ctrl()->heroGridView->GetGameObject().GetComponentsInChildren<TeamHeroCell>())
        if (c->GetGameObject().ActiveInHierarchy() && c->itemData && c->itemData->hero && c->itemData->hero->heroUid == 13) cell = c;
    ASSERT_NE(cell, nullptr);
    auto& team = *logic().editingTeam;

    // Up out of the strip first (a sideways start would scroll the strip instead), then across.
    const engine::Vec2 from = testsupport::UiDriver::Centre(cell->GetGameObject());
    driver.DragAlong({from, {from.x, from.y + 150}, StandOnScreen(*field, 3)}, 10);
    host.RunFrames(2);
    EXPECT_EQ(team.heroes.at(3), 13);
    ASSERT_NE(At(*field, 3), nullptr);
    EXPECT_EQ(At(*field, 3)->heroId, 1003);
    EXPECT_FALSE(window->Ctrl()->dragHero->ActiveSelf());  // the card follows only while dragging

    driver.Drag(StandOnScreen(*field, 6), testsupport::UiDriver::Centre(cell->GetGameObject()), 20);
    host.RunFrames(2);
    EXPECT_FALSE(team.Contains(12));
    EXPECT_EQ(At(*field, 6), nullptr);
}

}  // namespace
