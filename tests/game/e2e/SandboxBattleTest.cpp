// The sandbox's battles played in the whole client over TCP, as a player plays them: each mode
// entered from its window, drags made where the board is drawn, and what the board and the
// fighters then show follows from the drag by the sandbox's rules; the client never finds a
// reply it drops, an hp it disagrees with, a line left at rest or a drag that will not end; a
// battle ends only when one side is down, and leaving a result goes where the mode says.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bead.h"
#include "game/battle/Character.h"
#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/DialogBubble.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/core/GameCamera.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/core/LoadManager.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/shop/AchievementDataManager.h"
#include "game/core/TextUtils.h"
#include "CmdTrain.pb.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIDungeonEnter.h"
#include "game/explore/UIDungeonMap.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UITrainCombat.h"
#include "game/explore/UITrainMap.h"
#include "game/explore/UITrial.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/SandboxTest.h"
#include "tests/support/BattleRoutes.h"
#include "tools/gallery/SceneCheck.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace battle = localserver::battle;
using game::ConstGameplay;
using game::ConstText;

// The played account with the energy to start battle after battle and its first challenge
// passed (so a challenge may be left from its settings).
void Ready(nlohmann::json& account) {
    auto& stage = account["replies"]["LoadStageData"];
    stage["energy"] = 120;
    stage["challengeStageId"] = 1;
}

class SandboxBattleTest : public e2e::SandboxTest {
protected:
    SandboxBattleTest() : SandboxTest("account.json") {}
    explicit SandboxBattleTest(void (*edit)(nlohmann::json&)) : SandboxTest("account.json", edit) {}

    // ---- ways in --------------------------------------------------------------------------
    // The team setup of the battle has loaded: its start pressed (the reminder that no assist
    // is chosen confirmed), until the board takes a drag (or, for a trial, the field stands).
    void StartFromTeamSetup(bool board = true) {
        auto* setting = UntilShown<game::UIBattleSetting>();
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(Until([&] { return Battle() && Battle()->Initialized() && !game::LoadManager::Instance().Loading; }));
        ASSERT_TRUE(Press(setting->buttonStartBattle));
        Play(100);
        if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) ASSERT_TRUE(Press(reminder->buttonOK));
        if (board) ASSERT_NO_FATAL_FAILURE(UntilStarted());
    }
    // The battle's board takes a drag, or (with `waitForBoard` off) its beads are dropping in.
    void UntilStarted() {
        if (onFrame) {
            // Watched from the fighters' walk-in on.
            ASSERT_TRUE(Until(
                [this] {
                    onFrame();
                    game::Gameplay* scene = Battle();
                    return scene && (waitForBoard ? scene->inStage && scene->phase == game::GamePhase::Prepare : scene->BeadAt(0, 0) != nullptr);
                },
                30000))
                << "the board never took input";
            return;
        }
        if (waitForBoard) {
            ASSERT_TRUE(UntilBoardReady(30000)) << "the board never took input";
            return;
        }
        ASSERT_TRUE(Until([this] { return Battle() && Battle()->BeadAt(0, 0) != nullptr; }, 30000)) << "no bead came";
    }
    bool waitForBoard = true;
    // The battle field's rules, taken at most every 48 ms of the game's time (three frames): a
    // number, a line or a refill stands far longer than that, and the rules taken at every frame
    // made a long replay run for many minutes on a busy machine.
    void CheckTheField(std::set<std::string>& problems) {
        const int64_t now = host.Engine().MonotonicUs();
        if (lastFieldCheckUs >= 0 && now - lastFieldCheckUs < 48000) return;
        lastFieldCheckUs = now;
        for (const auto& p : gallery::CheckBattleField(host.Engine())) problems.insert(gallery::Describe(p));
    }
    int64_t lastFieldCheckUs = -1;
    game::UIMainCtrl* Main() {
        auto* main = ViewOf<game::UIMain>();
        EXPECT_NE(main, nullptr);
        return main;
    }
    game::UIExploreCtrl* OpenExplore() {
        if (auto* shown = ViewOf<game::UIExplore>()) return shown;
        if (!Press(*Main()->buttonExplore)) return nullptr;
        return UntilShown<game::UIExplore>();
    }
    game::UITrainMapCtrl* OpenTrainMap() {
        if (auto* shown = ViewOf<game::UITrainMap>()) return shown;
        game::UIExploreCtrl* explore = OpenExplore();
        if (!explore) return nullptr;
        if (!Press(explore->iconTrain->buttonExplore.Get())) return nullptr;
        return UntilShown<game::UITrainMap>();
    }
    void EnterChallenge() {
        // From another tab the home tab comes first.
        if (!Main()->buttonChallenge->GetGameObject().ActiveInHierarchy()) ASSERT_TRUE(Press(*Main()->buttonHome));
        ASSERT_TRUE(Press(Main()->buttonChallenge));
        auto* challenge = UntilShown<game::UIChallenge>();
        ASSERT_NE(challenge, nullptr);
        ASSERT_TRUE(Press(challenge->buttonStart));
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    }
    // The gold dungeon's stage `stageId` (0: its first).
    void EnterDungeon(int32_t stageId = 0) {
        game::UIExploreCtrl* explore = OpenExplore();
        ASSERT_NE(explore, nullptr);
        ASSERT_TRUE(Press(explore->iconDungeon->buttonExplore.Get()));
        auto* map = UntilShown<game::UIDungeonMap>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Press(map->iconGold->button.Get()));
        auto* stages = UntilShown<game::UIDungeonStage>();
        ASSERT_NE(stages, nullptr);
        game::DungeonStageCell* first = nullptr;
        ASSERT_TRUE(Until(
            [&] {
                for (auto* cell : stages->stageList->VisibleCells())
                    if (auto* stage = dynamic_cast<game::DungeonStageCell*>(cell); stage && (stageId == 0 || stage->stageId == stageId))
                        return (first = stage) != nullptr;
                return false;
            },
            2000))
            << "no cell of stage " << stageId;
        ASSERT_TRUE(Press(first->buttonChallenge.Get()));
        auto* enter = UntilShown<game::UIDungeonEnter>();
        ASSERT_NE(enter, nullptr);
        ASSERT_TRUE(Press(enter->buttonGo));
        // While the account holds stone tickets the entry asks whether to use one.
        Play(200);
        if (auto* useTicket = ViewOf<game::UIConfirm>()) ASSERT_TRUE(Press(useTicket->buttonOK));
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    }
    void EnterTrainCombat() {
        game::UITrainMapCtrl* map = OpenTrainMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Press(map->iconTrainCombat->button.Get()));
        auto* combat = UntilShown<game::UITrainCombat>();
        ASSERT_NE(combat, nullptr);
        ASSERT_TRUE(Press(combat->buttonChallenge));
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    }
    void EnterCombo() {
        game::UITrainMapCtrl* map = OpenTrainMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Press(map->iconComboChallenge->button.Get()));
        auto* combo = UntilShown<game::UIComboChallenge>();
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(Press(combo->buttonChallenge));
        ASSERT_NO_FATAL_FAILURE(UntilStarted());
    }
    void EnterLesson() {
        game::UITrainMapCtrl* map = OpenTrainMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Press(map->iconFormLesson->button.Get()));
        auto* lessons = UntilShown<game::UIFormLesson>();
        ASSERT_NE(lessons, nullptr);
        game::LessonCell* first = nullptr;
        ASSERT_TRUE(Until([&] {
            for (auto* cell : lessons->lessonList->VisibleCells())
                if (cell->Index == 0) first = dynamic_cast<game::LessonCell*>(cell);
            return first != nullptr;
        }));
        ASSERT_TRUE(Press(first->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(UntilStarted());
    }
    void EnterTrial() {
        game::UIExploreCtrl* explore = OpenExplore();
        ASSERT_NE(explore, nullptr);
        ASSERT_TRUE(Press(explore->iconTrial->buttonExplore.Get()));
        auto* trial = UntilShown<game::UITrial>();
        ASSERT_NE(trial, nullptr);
        const int32_t next = game::TrainDataManager::Instance().trialStageId + 1;
        game::TrialStageCell* row = nullptr;
        ASSERT_TRUE(Until([&] {
            for (auto* cell : trial->stageList->VisibleCells())
                if (auto* floor = dynamic_cast<game::TrialStageCell*>(cell); floor && floor->floor == next) row = floor;
            return row != nullptr;
        }));
        ASSERT_TRUE(Press(row->buttonChallenge.Get()));
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup(false));
    }
    // Leaves the battle in progress from its own window, then closes the mode's window that
    // opens over the main screen again (and a training mode's map under it).
    void Leave() {
        const int32_t type = game::GameplayLogic::Instance().battleType;
        if (type == ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE) {
            ASSERT_TRUE(Press(ViewOf<game::UIBattleComboChallenge>()->buttonBack));
        } else if (type == ConstGameplay::BATTLE_TYPE_FORM_LESSON) {
            ASSERT_TRUE(Press(ViewOf<game::UIBattleLesson>()->buttonBack));
        } else if (type == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT) {
            ASSERT_TRUE(Press(ViewOf<game::UIBattleTrainCombat>()->buttonBack));
        } else {
            ASSERT_NO_FATAL_FAILURE(QuitFromTheSettings());
        }
        ASSERT_TRUE(Until([this] {
            return Battle() == nullptr && ViewOf<game::UIMain>() != nullptr && !game::UIManager::Instance().IsBlocked();
        }));
        ASSERT_TRUE(Settle());
        ASSERT_NO_FATAL_FAILURE(CloseModeWindows());
    }
    // The battle window's settings pressed where they are drawn, their quit, and its OK.
    void QuitFromTheSettings() {
        auto* battle = ViewOf<game::UIBattle>();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(Press(battle->buttonSetting)) << "the battle's settings cannot be pressed";
        auto* setting = UntilShown<game::UIGameplaySetting>();
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(Press(setting->buttonQuit));
        auto* confirm = UntilShown<game::UIConfirm>();
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(Press(confirm->buttonOK));
    }
    void CloseModeWindows() {
        Play(500);
        if (auto* w = ViewOf<game::UITrainCombat>()) ASSERT_TRUE(Press(w->buttonClose));
        if (auto* w = ViewOf<game::UIComboChallenge>()) ASSERT_TRUE(Press(w->buttonClose));
        if (auto* w = ViewOf<game::UIFormLesson>()) ASSERT_TRUE(Press(w->buttonClose));
        if (auto* w = ViewOf<game::UIDungeonStage>()) ASSERT_TRUE(Press(w->buttonClose));
        if (auto* w = ViewOf<game::UITrial>()) ASSERT_TRUE(Press(w->buttonBack));
        // The training modes open again over the training map they were entered from.
        Play(100);
        if (auto* w = ViewOf<game::UITrainMap>()) ASSERT_TRUE(Press(w->buttonBack));
        ASSERT_TRUE(Settle());
    }

    // ---- the board ------------------------------------------------------------------------
    // The board shown at rest holds no line of three.
    void ExpectNoLineAtRest() {
        if (ResultShown() || !Battle()) return;
        EXPECT_FALSE(battle::HasLine(ShownBoard())) << "a line of three stays on the board";
    }
    std::vector<game::Character*> Side(int32_t side) {
        game::BattleField* field = Battle() ? Battle()->battleField.Get() : nullptr;
        return field ? field->GetSideCharacter(side) : std::vector<game::Character*>{};
    }
    int ErrorsLogged() { return log.CountAtLeast(engine::LogLevel::Error); }
};

class ReadySandboxBattleTest : public SandboxBattleTest {
protected:
    ReadySandboxBattleTest() : SandboxBattleTest(Ready) {}
};

// ---- what a drag does ----------------------------------------------------------------------

TEST_F(SandboxBattleTest, ARouteMatchingNothingClearsNothingAndDealsNothing) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_NO_FATAL_FAILURE(EnterChallenge());
    const battle::Board before = ShownBoard();
    const auto route = testsupport::RouteMaking(before, 0);
    ASSERT_TRUE(route);
    std::map<int32_t, int32_t> enemyHp;
    for (game::Character* c : Side(1)) enemyHp[c->id] = c->hp;
    ASSERT_FALSE(enemyHp.empty());
    int32_t groups = 0;
    ASSERT_NO_FATAL_FAILURE(PlayRoute(*route, [&] { groups = std::max(groups, Battle() ? Battle()->comboValue : 0); }));
    EXPECT_EQ(groups, 0) << "the board cleared a group";
    battle::Board dragged = before;
    ASSERT_TRUE(battle::Drag(dragged, route->start, route->path));
    EXPECT_EQ(ShownBoard(), dragged) << "the board is the dragged one, nothing cleared";
    for (game::Character* c : Side(1)) EXPECT_EQ(c->hp, enemyHp[c->id]) << "enemy " << c->id << " was hit";
    EXPECT_EQ(ErrorsLogged(), 0);
}

// Against the training opponent, whom no turn brings down, every hero that shows an attack
// strikes: its hit points fall by the sum of the shown values, each less the defence.
TEST_F(SandboxBattleTest, ARouteOfTwoCombosDealsTheComboRatedAttackTheClientShows) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_NO_FATAL_FAILURE(EnterTrainCombat());
    bool checked = false;
    for (int turn = 0; turn < 20 && !checked && !ResultShown(); ++turn) {
        auto route = testsupport::RouteMaking(ShownBoard(), 2);
        const bool two = route.has_value();
        if (!route) route = testsupport::RouteMaking(ShownBoard(), 1);
        ASSERT_TRUE(route);
        ASSERT_EQ(Side(1).size(), 1u);
        game::Character* trainer = Side(1).front();
        const int32_t hpBefore = trainer->hp;
        // What each hero shows once the cascade and the combo are counted, just before the blows.
        std::map<int32_t, std::pair<int32_t, double>> shown;
        int32_t combo = 0;
        ASSERT_NO_FATAL_FAILURE(PlayRoute(*route, [&] {
            game::Gameplay* scene = Battle();
            if (!shown.empty() || !scene || !scene->inAnimate) return;
            combo = scene->comboValue;
            for (game::Character* c : Side(0))
                if (c->atkRate > 0) shown[c->id] = {c->RealAttack(), c->comboRate};
        }));
        if (!two || ResultShown() || shown.empty()) continue;
        int64_t expected = 0;
        for (const auto& [id, value] : shown) {
            expected += battle::BlowDamage(value.first, trainer->def);
            EXPECT_GT(value.second, 1.0) << "hero " << id << " shows no combo rate after " << combo << " combos";
        }
        EXPECT_GE(combo, 2);
        EXPECT_EQ(hpBefore - trainer->hp, expected) << "the blows are not what the heroes showed, less the defence";
        checked = true;
    }
    EXPECT_TRUE(checked) << "no two-combo turn was played";
    EXPECT_EQ(ErrorsLogged(), 0);
}

TEST_F(SandboxBattleTest, AnEnemyReachesZeroHpBeforeTheVictoryAndTheResultLeavesForTheMainScreen) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_NO_FATAL_FAILURE(EnterChallenge());
    std::map<int32_t, int32_t> lowest;
    // Every enemy that came in, followed until it goes, through its fall.
    std::map<int32_t, engine::Ref<game::Character>> seen;
    auto watch = [&] {
        for (game::Character* c : Side(1)) seen.emplace(c->id, engine::Ref<game::Character>(c));
        for (const auto& [id, ref] : seen)
            if (const game::Character* c = ref.Get(); c && c->id == id) {
                auto [it, fresh] = lowest.emplace(id, c->hp);
                if (!fresh) it->second = std::min(it->second, c->hp);
            }
    };
    for (int turn = 0; turn < 60 && !ResultShown(); ++turn) {
        watch();
        auto route = testsupport::RouteMaking(ShownBoard(), 1);
        ASSERT_TRUE(route);
        ASSERT_NO_FATAL_FAILURE(PlayRoute(*route, watch));
        ExpectNoLineAtRest();
    }
    auto* result = UntilShown<game::UIBattleEndChallenge>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->resultState->CurrentState(), 1) << "not shown as a win";
    ASSERT_FALSE(lowest.empty());
    for (const auto& [id, hp] : lowest) EXPECT_EQ(hp, 0) << "enemy " << id << " was standing at the win";
    EXPECT_FALSE(result->rewardResult->GetRewardObjects().empty());
    EXPECT_EQ(ErrorsLogged(), 0);
    ASSERT_TRUE(Press(result->buttonClose2));
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
}

// The idle hint draws a route; drags that leave it (from another bead, on off the board, by
// finger or by mouse) end when they are let go, the carried bead gone at once, and the next
// press carries a bead again.
TEST_F(SandboxBattleTest, ADragOffTheHintRouteEndsOnReleaseAndTheNextDragStarts) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_NO_FATAL_FAILURE(EnterChallenge());
    ASSERT_TRUE(Until([this] { return Battle()->showingHint && Battle()->route.size() >= 2; })) << "no hint showed";
    const auto hint = Battle()->route;
    auto onHint = [&](int x, int y) {
        return std::any_of(hint.begin(), hint.end(), [&](const game::RoutePos& p) { return p.x == x && p.y == y; });
    };
    battle::Cell from{-1, -1};
    for (int y = 0; y < battle::kHeight && from.x < 0; ++y)
        for (int x = 0; x + 1 < battle::kWidth && from.x < 0; ++x)
            if (!onHint(x, y) && !onHint(x + 1, y)) from = {x, y};
    ASSERT_GE(from.x, 0);
    auto& input = host.InputInjector();
    const engine::Vec2 offBoard = client.ScreenOfCell(from.x, 7);
    auto release = [&](const char* how) {
        host.Step(16);
        EXPECT_FALSE(Battle()->dragBead) << how << ": the carried bead stays after the release";
        EXPECT_FALSE(Battle()->startBead) << how << ": the pressed bead stays picked up";
    };
    for (const char* how : {"finger", "mouse"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(UntilBoardReady());
        const int sent = Count(CmdCode::GameTurnChallenge);
        const bool finger = std::string(how) == "finger";
        const engine::Vec2 a = client.ScreenOfCell(from.x, from.y), b = client.ScreenOfCell(from.x + 1, from.y);
        if (finger) {
            input.TouchDown(1, a);
            host.Step(16);
            input.TouchMove(1, b);
            host.Step(16);
            input.TouchMove(1, offBoard);
            host.Step(16);
            ASSERT_TRUE(Battle()->dragBead) << "the drag did not carry its bead";
            input.TouchUp(1);
        } else {
            input.MouseMove(a);
            input.MouseDown();
            host.Step(16);
            input.MouseMove(b);
            host.Step(16);
            input.MouseMove(offBoard);
            host.Step(16);
            ASSERT_TRUE(Battle()->dragBead) << "the drag did not carry its bead";
            input.MouseUp();
        }
        release(how);
        ASSERT_TRUE(Until([&] { return Count(CmdCode::GameTurnChallenge) > sent; }, 5000)) << "the swap sent no turn";
        ASSERT_TRUE(Until([&] { return ResultShown() || (Battle()->inStage && Battle()->phase == game::GamePhase::Prepare); }));
        if (ResultShown()) break;
    }
    if (ResultShown()) return;
    // The next press picks up a bead; let go without a swap it sends nothing.
    const int sent = Count(CmdCode::GameTurnChallenge);
    input.TouchDown(2, client.ScreenOfCell(2, 2));
    host.Step(16);
    EXPECT_TRUE(Battle()->dragBead) << "the next press carries no bead";
    input.TouchUp(2);
    release("a press");
    Play(500);
    EXPECT_EQ(Count(CmdCode::GameTurnChallenge), sent);
    EXPECT_EQ(Battle()->phase, game::GamePhase::Prepare);
    EXPECT_EQ(ErrorsLogged(), 0);
}

// Each mode with a board is opened after each of the others, the one before left in the middle
// of a turn's replay (its cleared beads in flight, its effects and fades running): every bead of
// the new board lies on its cell, at the template's size and upright, fully drawn.
TEST_F(ReadySandboxBattleTest, EveryBeadSitsOnItsCellInEachModeAfterEveryOtherMode) {
    ASSERT_TRUE(BootToMainScreen());
    const std::vector<std::string> modes = {"challenge", "combo", "dungeon", "lesson", "training"};
    // Every ordered pair of modes follows once: i, j, i for each j after i.
    std::vector<std::string> order;
    for (size_t i = 0; i < modes.size(); ++i) {
        for (size_t j = i + 1; j < modes.size(); ++j) {
            order.push_back(modes[i]);
            order.push_back(modes[j]);
        }
        order.push_back(modes[i]);
    }
    std::string before = "the main screen";
    for (const std::string& mode : order) {
        SCOPED_TRACE(mode + " after " + before);
        auto enter = [&] {
            if (mode == "challenge") ASSERT_NO_FATAL_FAILURE(EnterChallenge());
            if (mode == "combo") ASSERT_NO_FATAL_FAILURE(EnterCombo());
            if (mode == "dungeon") ASSERT_NO_FATAL_FAILURE(EnterDungeon());
            if (mode == "lesson") ASSERT_NO_FATAL_FAILURE(EnterLesson());
            if (mode == "training") ASSERT_NO_FATAL_FAILURE(EnterTrainCombat());
        };
        if (mode == "combo") {
            // Left first while its beads drop in (their moves under way), then entered again (a
            // battle with fighters shows its start over the board meanwhile, and is left only once
            // it takes drags).
            waitForBoard = false;
            ASSERT_NO_FATAL_FAILURE(enter());
            waitForBoard = true;
            Play(150);
            ASSERT_NO_FATAL_FAILURE(Leave());
        }
        ASSERT_NO_FATAL_FAILURE(enter());
        game::Gameplay* scene = Battle();
        ASSERT_NE(scene, nullptr);
        for (int y = 0; y < battle::kHeight; ++y)
            for (int x = 0; x < battle::kWidth; ++x) {
                const game::Bead* bead = scene->BeadAt(x, y);
                if (!bead) continue;  // a lesson's block
                const auto& t = bead->GetTransform();
                const engine::Vec3 cell = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1);
                EXPECT_EQ(bead->GetGameObject().Parent(), scene->BeadParent()) << "bead (" << x << ", " << y << ") is not on the board";
                EXPECT_NEAR(t.LocalPosition().x, cell.x, 1e-3f) << "bead (" << x << ", " << y << ")";
                EXPECT_NEAR(t.LocalPosition().y, cell.y, 1e-3f) << "bead (" << x << ", " << y << ")";
                EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f) << "bead (" << x << ", " << y << ") drawn at another size";
                EXPECT_NEAR(t.LocalScale().y, 1.0f, 1e-4f) << "bead (" << x << ", " << y << ") drawn at another size";
                EXPECT_NEAR(t.LocalRotation(), 0.0f, 1e-3f) << "bead (" << x << ", " << y << ") turned";
                if (const auto* image = bead->image.Get())
                    EXPECT_NEAR(image->color.a, 1.0f, 1e-3f) << "bead (" << x << ", " << y << ") half drawn";
            }
        if (HasFailure()) return;
        // A drag that clears, left while the cleared beads are on their way (a lesson ends at
        // its move: it is left from its result window).
        const auto route = testsupport::RouteMaking(ShownBoard(), 1);
        ASSERT_TRUE(route);
        std::vector<std::pair<int32_t, int32_t>> cells{{route->start.x, route->start.y}};
        for (const auto& c : route->path) cells.emplace_back(c.x, c.y);
        client.DragOnBoard(cells);
        ASSERT_TRUE(Until([&] { return ResultShown() || (Battle() && Battle()->comboValue > 0); }));
        Play(100);
        if (mode == "lesson") {
            ASSERT_TRUE(Until([this] { return ViewOf<game::UIBattleEndLesson>() != nullptr; }));
            // Its way back to the list, in whichever state the result shows.
            auto* result = ViewOf<game::UIBattleEndLesson>();
            for (engine::Button* way : {result->buttonClose3, result->buttonClose2, result->buttonClose})
                if (way->GetGameObject().ActiveInHierarchy()) {
                    ASSERT_TRUE(Press(way));
                    break;
                }
            // A first pass plays the next lesson's unlock with input held back.
            ASSERT_TRUE(Until([this] {
                return Battle() == nullptr && ViewOf<game::UIMain>() != nullptr && !game::UIManager::Instance().IsBlocked();
            }));
            ASSERT_NO_FATAL_FAILURE(CloseModeWindows());
        } else {
            ASSERT_NO_FATAL_FAILURE(Leave());
        }
        before = mode;
    }
    EXPECT_EQ(ErrorsLogged(), 0);
}

// A trial floor plays its first turn once its fighters have walked in to their stands, then
// plays itself to its win with every monster down; "离开" then leaves for the tower, which lists
// the floor won as passed and the one above as the next, and no floor starts by itself,
// neither the next nor one the tower has not opened.
TEST_F(SandboxBattleTest, LeavingAWonTrialFloorLeavesTheTower) {
    ASSERT_TRUE(BootToMainScreen());
    const int32_t floor = game::TrainDataManager::Instance().trialStageId + 1;
    ASSERT_NO_FATAL_FAILURE(EnterTrial());
    EXPECT_EQ(Count(CmdCode::StartGameplayTrial), 1);
    ASSERT_TRUE(Until([this] { return Count(CmdCode::GameTurnTrial) > 0; }, 30000)) << "the floor played no turn";
    for (int32_t side = 0; side < 2; ++side)
        for (const game::Character* c : Side(side)) {
            const engine::Vec3 at = c->GetTransform().LocalPosition();
            const engine::Vec3 stand = game::BattleField::GetCharacterPosition(c->side, c->standX, c->standY);
            EXPECT_NEAR(at.x, stand.x, 1e-3f) << "fighter " << c->id << " was still walking in at the first turn";
            EXPECT_NEAR(at.y, stand.y, 1e-3f) << "fighter " << c->id;
        }
    auto* result = UntilShown<game::UIBattleEndTrial>(120000);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->resultState->CurrentState(), 1) << "the floor was not won";
    EXPECT_EQ(game::TrainDataManager::Instance().trialStageId, floor);
    EXPECT_EQ(ErrorsLogged(), 0);
    ASSERT_TRUE(Press(result->buttonClose2));
    ASSERT_TRUE(Until([this] { return Battle() == nullptr && ViewOf<game::UITrial>() != nullptr; }));
    // The countdown that would have taken the next floor is over with the window.
    Play(8000);
    EXPECT_EQ(Count(CmdCode::StartGameplayTrial), 1) << "a floor started after leaving";
    EXPECT_EQ(Battle(), nullptr);
    auto* tower = ViewOf<game::UITrial>();
    ASSERT_NE(tower, nullptr);
    bool listed = false;
    for (auto* cell : tower->stageList->VisibleCells())
        if (auto* row = dynamic_cast<game::TrialStageCell*>(cell); row && row->floor == floor + 1) {
            EXPECT_EQ(row->trialState->CurrentState(), 1) << "the floor above the won one is the next to climb";
            listed = true;
        }
    EXPECT_TRUE(listed);
}

// The battle window's cover is up while the fighters act (a tower floor plays itself under it
// from start to end), yet its 设置 stays pressable: while the fighters act, its quit leaves the
// battle for the mode's screen, and no turn of it follows.
TEST_F(ReadySandboxBattleTest, TheSettingsLeaveABattleWhileItsFightersAct) {
    ASSERT_TRUE(BootToMainScreen());
    struct Case {
        const char* mode;
        int32_t turn;
    } cases[] = {{"tower", CmdCode::GameTurnTrial}, {"dungeon", CmdCode::GameTurnDungeon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const bool tower = std::string(c.mode) == "tower";
        if (tower) {
            ASSERT_NO_FATAL_FAILURE(EnterTrial());
        } else {
            ASSERT_NO_FATAL_FAILURE(EnterDungeon());
            // A drag that clears a group: the fighters act on it.
            const auto route = testsupport::RouteMaking(ShownBoard(), 1);
            ASSERT_TRUE(route);
            std::vector<std::pair<int32_t, int32_t>> cells{{route->start.x, route->start.y}};
            for (const auto& cell : route->path) cells.emplace_back(cell.x, cell.y);
            client.DragOnBoard(cells);
        }
        ASSERT_TRUE(Until([&] { return Count(c.turn) > 0 && Battle() && Battle()->inAnimate; }, 30000))
            << "the fighters never acted";
        auto* battle = ViewOf<game::UIBattle>();
        ASSERT_NE(battle, nullptr);
        EXPECT_TRUE(battle->mask->ActiveSelf()) << "the fighters act under the cover";
        ASSERT_NO_FATAL_FAILURE(QuitFromTheSettings());
        ASSERT_TRUE(Until([&] {
            return Battle() == nullptr && (tower ? ViewOf<game::UITrial>() != nullptr : ViewOf<game::UIDungeonStage>() != nullptr);
        }));
        const int turns = Count(c.turn);
        Play(3000);
        EXPECT_EQ(Count(c.turn), turns) << "the battle went on after it was left";
        ASSERT_NO_FATAL_FAILURE(CloseModeWindows());
    }
    EXPECT_EQ(ErrorsLogged(), 0);
}

// ---- how each training mode ends --------------------------------------------------------

// The played account with its best training-combat score so low that any run beats it.
void LowCombatBest(nlohmann::json& account) {
    Ready(account);
    auto& board = account["replies"]["LoadCombatRanking"];
    board["selfRank"]["score"] = "10";
    board["ranking"][2]["score"] = "10";
}

class SandboxModeEndTest : public SandboxBattleTest {
protected:
    SandboxModeEndTest() : SandboxBattleTest(LowCombatBest) {}

    // Seeded routes on the open battle until its result shows.
    void PlayUntilTheResult(uint64_t seed) {
        std::mt19937_64 random(seed);
        for (int n = 0; n < 200 && !ResultShown(); ++n) {
            battle::Route route = testsupport::RandomRoute(random);
            for (battle::Board board = ShownBoard(); !battle::Drag(board, route.start, route.path);)
                route = testsupport::RandomRoute(random);
            ASSERT_NO_FATAL_FAILURE(PlayRoute(route));
        }
        ASSERT_TRUE(ResultShown()) << "the battle never ended";
    }
    // A training-combat run played to its end from the explore tab: the result window shows
    // the run's damage, not a win; its close goes back to the training combat's window.
    void PlayATrainingCombatRun(int64_t& score) {
        ASSERT_NO_FATAL_FAILURE(EnterTrainCombat());
        ASSERT_NO_FATAL_FAILURE(PlayUntilTheResult(11));
        auto* result = UntilShown<game::UIBattleEnd>();
        ASSERT_NE(result, nullptr);
        score = game::GameplayLogic::Instance().totalDamage;
        EXPECT_GT(score, 0);
        EXPECT_EQ(result->titleWon->Text(), "训练结束");
        EXPECT_NE(result->titleWon->Text(), game::TextUtils::GetText(95060)) << "a training run is not won";
        EXPECT_FALSE(result->winSke->GetGameObject().ActiveInHierarchy());
        ASSERT_TRUE(result->textScore->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(result->textScore->Text(), "本次伤害 【" + std::to_string(score) + "】");
        EXPECT_EQ(result->textBestScore->Text(), "历史最佳成绩 【" + std::to_string(score) + "】");
        ASSERT_TRUE(Press(result->buttonClose));
        ASSERT_TRUE(Until([this] { return Battle() == nullptr; }));
    }
};

// A run played to its end by drags on the drawn board: while it runs, the mode window counts
// its damage; then the result shows it as a win's window does, with the rewards the run paid
// (gold of half the damage and one scroll), its title and score lines from the text table,
// and its close, pressed where it is drawn, goes back to the training combat, whose day's
// place reads as a place.
TEST_F(SandboxModeEndTest, TrainingCombatShowsItsResult) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_NO_FATAL_FAILURE(EnterTrainCombat());
    ASSERT_NO_FATAL_FAILURE(PlayUntilTheResult(5));
    auto* result = UntilShown<game::UIBattleEnd>();
    ASSERT_NE(result, nullptr) << "the run ended with no result";
    const int64_t score = game::GameplayLogic::Instance().totalDamage;
    ASSERT_GT(score, 0);
    auto* mode = ViewOf<game::UIBattleTrainCombat>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->textScore->Text(), game::TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_CURRENT, {std::to_string(score)}))
        << "the mode window did not count the run's damage";
    EXPECT_EQ(result->resultState->CurrentState(), 1) << "shown as a win, with the win's rewards";
    EXPECT_EQ(result->titleWon->Text(), game::TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_END));
    EXPECT_EQ(result->textScore->Text(), game::TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_RUN_DAMAGE, {std::to_string(score)}));
    EXPECT_EQ(result->textBestScore->Text(), game::TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_BEST, {std::to_string(score)}));
    EXPECT_EQ(result->textScore->Text(), "本次伤害 【" + std::to_string(score) + "】");
    int64_t gold = 0, scrolls = 0;
    for (const auto& reward : game::GameplayLogic::Instance().rewards) {
        if (reward.rewardType == game::ConstReward::REWARD_CURRENCY && reward.rewardParam == 4) gold += reward.rewardNum;
        if (reward.rewardType == game::ConstReward::REWARD_ITEM) scrolls += reward.rewardNum;
    }
    EXPECT_EQ(gold, score / 2);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(result->rewardResult->GetRewardObjects().size(), game::GameplayLogic::Instance().rewards.size())
        << "the rewards are not all shown";
    ASSERT_TRUE(Press(result->buttonClose));
    auto* combat = UntilShown<game::UITrainCombat>();
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->textDailyRank->Text(),
              game::TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_DAILY_RANK,
                                       {std::to_string(game::TrainDataManager::Instance().dailyCombatRank)}));
    EXPECT_EQ(ErrorsLogged(), 0);
}

// The run's damage is what the sandbox scores: the training combat's window comes back with the
// own row showing that damage, placed among the others by it.
TEST_F(SandboxModeEndTest, ATrainingCombatRunIsScoredAndItsScoreLeadsTheOwnRow) {
    ASSERT_TRUE(BootToMainScreen());
    int64_t score = 0;
    ASSERT_NO_FATAL_FAILURE(PlayATrainingCombatRun(score));
    auto* combat = UntilShown<game::UITrainCombat>();
    ASSERT_NE(combat, nullptr);
    ASSERT_TRUE(Until([&] { return combat->selfRank->GetGameObject().ActiveInHierarchy(); }));
    EXPECT_EQ(combat->selfRank->textDamage->Text(), "伤害值: " + std::to_string(score));
    EXPECT_EQ(game::TrainLogic::Instance().historyCombatDamage, score);
    const auto board = NextLoad<game::Proto::CmdLoadCombatRankingRspMsg>(CmdCode::LoadCombatRanking);
    EXPECT_EQ(board.selfrank().score(), score);
    int32_t above = 1;
    for (const auto& row : board.ranking())
        if (row.playerid() != board.selfrank().playerid() && row.score() > score) ++above;
    EXPECT_EQ(board.selfrank().rank(), above);
    EXPECT_EQ(ErrorsLogged(), 0);
}

// After a training-combat run, the combo challenge entered from the same training map and
// played: its back button says the run's best combo counted, and the list's back button shows
// the training map, whose own shows the explore map, each drawn and pressable.
TEST_F(SandboxModeEndTest, AfterATrainingRunTheComboListsBackButtonShowsTheTrainingMapAndTheRunsBest) {
    ASSERT_TRUE(BootToMainScreen());
    int64_t score = 0;
    ASSERT_NO_FATAL_FAILURE(PlayATrainingCombatRun(score));
    auto* combat = UntilShown<game::UITrainCombat>();
    ASSERT_NE(combat, nullptr);
    ASSERT_TRUE(Press(combat->buttonBack));
    auto* map = UntilShown<game::UITrainMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(Press(map->iconComboChallenge->button.Get()));
    auto* list = UntilShown<game::UIComboChallenge>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Press(list->buttonChallenge));
    ASSERT_NO_FATAL_FAILURE(UntilStarted());
    // A drag that clears at least one group.
    const auto route = testsupport::RouteMaking(ShownBoard(), 1);
    ASSERT_TRUE(route);
    ASSERT_NO_FATAL_FAILURE(PlayRoute(*route));
    auto* run = game::UIManager::Instance().GetUI<game::UIBattleComboChallenge>();
    ASSERT_NE(run, nullptr);
    const int32_t runBest = run->maxCombo;
    ASSERT_GT(runBest, 0);
    ASSERT_TRUE(Settle());
    const int64_t best = game::AchievementDataManager::Instance().GetAchievementValue(1);
    EXPECT_GE(best, runBest) << "the server counted the run's best";
    ASSERT_TRUE(Press(ViewOf<game::UIBattleComboChallenge>()->buttonBack));
    ASSERT_TRUE(Until([this] {
        return Battle() == nullptr && ViewOf<game::UIComboChallenge>() != nullptr && !game::UIManager::Instance().IsBlocked();
    }));
    EXPECT_TRUE(Until([&] {
        return NoticeShows("本次最佳连消数 " + std::to_string(runBest) + "，已计入纪录（最佳 " + std::to_string(best) + "）");
    }));
    ASSERT_TRUE(Settle());

    list = ViewOf<game::UIComboChallenge>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Press(list->buttonBack));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIComboChallenge>() == nullptr; }));
    Play(200);
    map = ViewOf<game::UITrainMap>();
    ASSERT_NE(map, nullptr) << "the list's back button left no training map";
    std::vector<std::string> open = game::UIManager::Instance().OpenWindowNamesTopmostFirst();
    std::erase(open, "UIFloatMessage");  // the notices stand over every screen
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.front(), "UITrainMap");
    ASSERT_TRUE(Press(map->buttonBack)) << "the training map is not drawn";
    ASSERT_TRUE(Until([this] { return ViewOf<game::UITrainMap>() == nullptr; }));
    Play(200);
    auto* explore = ViewOf<game::UIExplore>();
    ASSERT_NE(explore, nullptr) << "no explore map under the training map";
    ASSERT_TRUE(Press(explore->iconTrain->buttonExplore.Get())) << "the explore map is not drawn";
    EXPECT_NE(UntilShown<game::UITrainMap>(), nullptr);
    EXPECT_EQ(ErrorsLogged(), 0);
}

// ---- the field read at a glance with the full team -------------------------------------------

// The played account with energy for battle after battle.
void Plenty(nlohmann::json& account) {
    Ready(account);
    account["replies"]["LoadStageData"]["energy"] = 9999;
}

// The gold dungeon's stage whose wave is the largest a stage fields (nine monsters), and the
// played account with energy for battle after battle and the stage before it passed, so that it
// is open.
constexpr int32_t LARGEST_WAVE_STAGE = 1003;
void LargestWaveOpen(nlohmann::json& account) {
    Plenty(account);
    account["replies"]["LoadDungeonData"]["stages"].push_back(
        {{"dungeonStageId", LARGEST_WAVE_STAGE - 1}, {"condition", {true, true, true}}, {"passed", true}});
}

// A phone's (9:16), a long phone's (9:19.5) and a tablet's (3:4) screen.
using Shape = std::pair<int32_t, int32_t>;
std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

// The played team of five against the largest waves, on a screen of each shape: what the battle
// field's rules find every few frames of the battles' starts and turns.
class FieldAtAGlanceTest : public SandboxBattleTest, public testing::WithParamInterface<Shape> {
protected:
    FieldAtAGlanceTest() : SandboxBattleTest(LargestWaveOpen) {
        onFrame = [this] {
            CheckTheField(problems);
        };
    }
    bool Boot() {
        if (!BootToMainScreen()) return false;
        engine::Preferences::Of(host.Engine()).SetInt(game::GameplayLogic::PLAY_SPEED_KEY, 3);
        host.Screen().SetSize(GetParam().first, GetParam().second);
        return true;
    }
    // The route the idle hint shows (many groups and a cascade where the board has them), else
    // the first that makes two groups, else one.
    battle::Route Hinted() {
        // The hint shows after a second's wait, unless the board has no route to show.
        const auto hinted = [this] { return Battle() && Battle()->showingHint && Battle()->route.size() >= 2; };
        for (int wait = 0; wait < 40 && !hinted(); ++wait) Play(100);
        if (hinted()) {
            const auto& cells = Battle()->route;
            battle::Route route{{cells[0].x, cells[0].y}, {}};
            for (size_t i = 1; i < cells.size(); ++i) route.path.push_back({cells[i].x, cells[i].y});
            return route;
        }
        if (auto two = testsupport::RouteMaking(ShownBoard(), 2)) return *two;
        return testsupport::RouteMaking(ShownBoard(), 1).value_or(battle::Route{{0, 0}, {{1, 0}}});
    }
    // Up to `turns` turns along the hint, until the battle's result shows.
    void PlayHinted(int turns) {
        for (int turn = 0; turn < turns && !ResultShown(); ++turn) ASSERT_NO_FATAL_FAILURE(PlayRoute(Hinted()));
    }
    // The fighters with a line in the tables, by side and stand, each with its line (one that
    // goes on to a next line where it has one).
    std::vector<std::tuple<int32_t, int32_t, int32_t>> Speakers() {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> speakers;
        auto pick = [](int32_t& line, bool& chained, int32_t id, int32_t next) {
            if (line == 0 || (!chained && next != -1)) line = id, chained = next != -1;
        };
        for (int32_t side = 0; side < 2; ++side)
            for (const game::Character* c : Side(side)) {
                int32_t line = 0;
                bool chained = false;
                if (side == 0) {
                    for (const auto& [id, row] : game::PropBattleDialog::GetData())
                        if (row->heroId == c->heroId && row->type != ConstGameplay::BATTLE_DIALOG_GUIDE && row->weight > 0)
                            pick(line, chained, id, row->nextDialog);
                } else {
                    for (const auto& [id, row] : game::PropMonsterBattleDialog::GetData())
                        if (row->monsterId == c->monsterId && row->weight > 0) pick(line, chained, id, row->nextDialog);
                }
                if (line != 0) speakers.emplace_back(side, c->StandIndex(), line);
            }
        return speakers;
    }
    std::set<std::string> problems;
};

// In the gold dungeon's largest wave, the challenge's waves, training's opponent and the trial
// tower's floor, every hero's attack and recovery values and every damage and cure number stand
// over their own fighter, inside the window, clear of each other and of every name, from the
// walk-in through turns that clear many groups at once.
TEST_P(FieldAtAGlanceTest, NoTwoNumbersOfTheFieldOverlapInAnyModeWithAFullTeam) {
    ASSERT_TRUE(Boot());
    ASSERT_NO_FATAL_FAILURE(EnterDungeon(LARGEST_WAVE_STAGE));
    int enemies = static_cast<int>(Side(1).size());
    EXPECT_EQ(Side(0).size(), 5u) << "the played team of five";
    EXPECT_EQ(enemies, 9) << "the largest wave";
    ASSERT_NO_FATAL_FAILURE(PlayHinted(3));
    ASSERT_NO_FATAL_FAILURE(Leave());
    for (const char* mode : {"challenge", "training"}) {
        SCOPED_TRACE(mode);
        if (std::string(mode) == "challenge") ASSERT_NO_FATAL_FAILURE(EnterChallenge());
        if (std::string(mode) == "training") ASSERT_NO_FATAL_FAILURE(EnterTrainCombat());
        ASSERT_NO_FATAL_FAILURE(PlayHinted(2));
        if (ResultShown()) continue;
        ASSERT_NO_FATAL_FAILURE(Leave());
    }
    // The tower's floor plays itself to its result.
    waitForBoard = false;
    ASSERT_NO_FATAL_FAILURE(EnterTrial());
    EXPECT_TRUE(Until(
        [this] {
            onFrame();
            return ResultShown();
        },
        120000))
        << "the floor never ended";
    EXPECT_THAT(problems, testing::IsEmpty());
    EXPECT_EQ(ErrorsLogged(), 0);
}

// Every fighter of the largest wave and of the team that has a line says it at once, in the
// middle of a turn's replay with the heroes' values up: each line that shows lies inside the
// window, clear of every fighter, bar, number and other line, with a tail to its speaker, and a
// speaker's next line takes the place of its last; when they have gone the window holds none.
TEST_P(FieldAtAGlanceTest, LinesStayClearOfFightersAndEachOtherAndInsideTheWindow) {
    ASSERT_TRUE(Boot());
    ASSERT_NO_FATAL_FAILURE(EnterDungeon(LARGEST_WAVE_STAGE));
    auto* battle = game::UIManager::Instance().GetUI<game::UIBattle>();
    ASSERT_TRUE(battle && battle->Ctrl());
    const auto speakers = Speakers();
    ASSERT_GE(speakers.size(), 4u);
    size_t most = 0;
    bool said = false;
    const auto frame = onFrame;
    onFrame = [&] {
        frame();
        game::Gameplay* scene = Battle();
        if (!said && scene && scene->inAnimate) {
            int values = 0;
            for (const game::Character* c : Side(0)) values += c->attackObj && c->attackObj->ActiveSelf() ? 1 : 0;
            if (values > 0) {
                for (const auto& [side, pos, line] : speakers) battle->BubbleDialog(side, pos, line).Forget();
                said = true;
            }
        }
        most = std::max(most, battle->shownBubbles.size());
    };
    for (int turn = 0; turn < 4 && !said && !ResultShown(); ++turn) ASSERT_NO_FATAL_FAILURE(PlayRoute(Hinted()));
    ASSERT_TRUE(said) << "no turn's replay showed the heroes' values";
    EXPECT_GE(most, 2u) << "no two lines were on show at once";
    ASSERT_TRUE(Until([&] {
        frame();
        return battle->shownBubbles.empty() && battle->Ctrl()->bubbleRoot->GetComponentsInChildren<game::DialogBubble>().empty();
    })) << "a line stays, or its entry outlives it";
    EXPECT_THAT(problems, testing::IsEmpty());
}

// A turn whose groups bring refills down the board: the refills come in at the board's top edge,
// cut there, and no bead is drawn over the field above it.
TEST_P(FieldAtAGlanceTest, RefillsAreDrawnOnlyInsideTheBoard) {
    ASSERT_TRUE(Boot());
    ASSERT_NO_FATAL_FAILURE(EnterChallenge());
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    int cutAtTheEdge = 0;
    auto frame = onFrame;
    onFrame = [&] {
        frame();
        game::Gameplay* scene = Battle();
        const auto* area = scene && scene->board ? scene->board->GetComponent<engine::BoxCollider2D>() : nullptr;
        if (!area) return;
        const float top = camera->WorldToScreenPoint(scene->board->GetTransform().TransformPoint({0, area->offset.y + area->size.y / 2, 0})).y;
        // The beads that reach above the board's top edge, drawn or not.
        std::vector<const engine::Renderer*> above;
        for (const game::Bead* bead : scene->BeadParent()->GetComponentsInChildren<game::Bead>()) {
            const engine::SpriteRenderer* image = bead->image.Get();
            if (!image || !bead->GetGameObject().ActiveInHierarchy()) continue;
            const float reach = camera->WorldToScreenPoint(image->GetTransform().TransformPoint({0, image->DrawSize().y / 2, 0})).y;
            if (reach > top + 1) above.push_back(image);
        }
        for (const auto& drawn : gallery::DrawnBoxes(host.Engine(), above))
            if (drawn && drawn->y1 <= top + 0.5f) ++cutAtTheEdge;
    };
    int groups = 0;
    for (int turn = 0; turn < 6 && cutAtTheEdge == 0 && !ResultShown(); ++turn) {
        ASSERT_NO_FATAL_FAILURE(PlayRoute(Hinted()));
        groups = std::max(groups, Battle() ? Battle()->comboValue : 0);
    }
    EXPECT_GT(cutAtTheEdge, 0) << "no refill was seen coming in at the board's top edge";
    EXPECT_THAT(problems, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, FieldAtAGlanceTest, testing::Values(Shape{1242, 2208}, Shape{1080, 2340}, Shape{1536, 2048}), ShapeName);

// ---- many seeded drags in every mode -------------------------------------------------------

struct Mode {
    const char* name;
    int routes;
    int seed;
};
void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.routes << " routes of the " << mode.name << " board, seed " << mode.seed;
}

// The played team of five, the dungeon's largest wave; the battle field's rules every few frames
// of every turn.
class SandboxBattleRoutesTest : public SandboxBattleTest, public testing::WithParamInterface<Mode> {
protected:
    SandboxBattleRoutesTest() : SandboxBattleTest(LargestWaveOpen) {
        onFrame = [this] {
            CheckTheField(fieldProblems);
        };
    }
    std::set<std::string> fieldProblems;

    void Enter(const std::string& mode) {
        if (mode == "challenge") ASSERT_NO_FATAL_FAILURE(EnterChallenge());
        if (mode == "dungeon") ASSERT_NO_FATAL_FAILURE(EnterDungeon(LARGEST_WAVE_STAGE));
        if (mode == "training") ASSERT_NO_FATAL_FAILURE(EnterTrainCombat());
        if (mode == "combo") ASSERT_NO_FATAL_FAILURE(EnterCombo());
        if (mode == "lesson") ASSERT_NO_FATAL_FAILURE(EnterLesson());
    }
    // The result window's way out, and the window the mode then comes back to.
    void LeaveResult(const std::string& mode) {
        if (auto* lesson = ViewOf<game::UIBattleEndLesson>()) {
            // Played again at once: the lesson's restart.
            ASSERT_TRUE(Press(lesson->buttonRestart));
            ASSERT_TRUE(UntilBoardReady(30000));
            return;
        }
        // The won state's way out, or the lost state's.
        const bool won = game::GameplayLogic::Instance().gameplayResult == 1;
        if (auto* end = ViewOf<game::UIBattleEndChallenge>()) ASSERT_TRUE(Press(won ? end->buttonClose2 : end->buttonClose3));
        if (auto* end = ViewOf<game::UIBattleEndDungeon>()) ASSERT_TRUE(Press(won ? end->buttonClose : end->buttonClose2));
        if (auto* end = ViewOf<game::UIBattleEnd>()) ASSERT_TRUE(Press(won || mode == "training" ? end->buttonClose : end->buttonClose2));
        ASSERT_TRUE(Until([this] { return Battle() == nullptr && ViewOf<game::UIMain>() != nullptr; }, 20000)) << mode;
        if (mode == "dungeon") EXPECT_NE(UntilShown<game::UIDungeonStage>(), nullptr);
        if (mode == "training") EXPECT_NE(UntilShown<game::UITrainCombat>(), nullptr);
        ASSERT_NO_FATAL_FAILURE(CloseModeWindows());
    }
};

TEST_P(SandboxBattleRoutesTest, SeededRoutesTripNoCheckOfTheClient) {
    const Mode& mode = GetParam();
    ASSERT_TRUE(BootToMainScreen());
    // The fighters act at the fastest play speed the battle window offers.
    engine::Preferences::Of(host.Engine()).SetInt(game::GameplayLogic::PLAY_SPEED_KEY, 3);
    std::mt19937_64 random(static_cast<uint64_t>(mode.seed));
    ASSERT_NO_FATAL_FAILURE(Enter(mode.name));
    int ended = 0;
    for (int n = 0; n < mode.routes; ++n) {
        SCOPED_TRACE(std::string(mode.name) + " route " + std::to_string(n));
        // A walk the board lets a finger make: a lesson's blocks take no bead.
        battle::Route route = testsupport::RandomRoute(random);
        for (battle::Board board = ShownBoard(); !battle::Drag(board, route.start, route.path);)
            route = testsupport::RandomRoute(random);
        ASSERT_NO_FATAL_FAILURE(PlayRoute(route));
        ASSERT_NO_FATAL_FAILURE(ExpectNoLineAtRest());
        ASSERT_EQ(ErrorsLogged(), 0) << "the client found fault with a reply";
        if (ResultShown()) {
            ++ended;
            ASSERT_NO_FATAL_FAILURE(LeaveResult(mode.name));
            if (!Battle()) ASSERT_NO_FATAL_FAILURE(Enter(mode.name));
        } else if (std::string(mode.name) == "combo" && n % 50 == 49) {
            // The combo challenge never ends by itself: left and entered again now and then.
            ASSERT_NO_FATAL_FAILURE(Leave());
            ASSERT_NO_FATAL_FAILURE(Enter(mode.name));
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "结果不匹配"), 0);
    if (std::string(mode.name) == "lesson") EXPECT_EQ(ended, mode.routes) << "every lesson move ends its lesson";
    EXPECT_THAT(fieldProblems, testing::IsEmpty()) << "the battle field's rules";
}

// A thousand routes in all, in every mode with a board, in shards that run side by side.
INSTANTIATE_TEST_SUITE_P(EveryBoardMode, SandboxBattleRoutesTest,
                         testing::Values(Mode{"challenge", 100, 1}, Mode{"challenge", 100, 2}, Mode{"dungeon", 100, 3},
                                         Mode{"dungeon", 100, 4}, Mode{"training", 100, 5}, Mode{"training", 100, 6},
                                         Mode{"combo", 150, 7}, Mode{"combo", 150, 8}, Mode{"lesson", 100, 9}),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param.name) + std::to_string(info.param.seed);
                         });

}  // namespace
