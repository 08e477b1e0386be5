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

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bead.h"
#include "game/battle/Character.h"
#include "game/battleflow/BattleWindows.h"
#include "game/config/ConstGameplay.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/core/LoadManager.h"
#include "game/explore/TrainDataManager.h"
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

namespace {

namespace CmdCode = game::CmdCode;
namespace battle = localserver::battle;
using game::ConstGameplay;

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
        Tap(setting->buttonStartBattle);
        Play(100);
        if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) Tap(reminder->buttonOK);
        if (board) ASSERT_TRUE(UntilBoardReady(30000)) << "the board never took input";
    }
    game::UIMainCtrl* Main() {
        auto* main = ViewOf<game::UIMain>();
        EXPECT_NE(main, nullptr);
        return main;
    }
    game::UIExploreCtrl* OpenExplore() {
        if (auto* shown = ViewOf<game::UIExplore>()) return shown;
        Tap(*Main()->buttonExplore);
        return UntilShown<game::UIExplore>();
    }
    game::UITrainMapCtrl* OpenTrainMap() {
        if (auto* shown = ViewOf<game::UITrainMap>()) return shown;
        game::UIExploreCtrl* explore = OpenExplore();
        if (!explore) return nullptr;
        Tap(explore->iconTrain->buttonExplore.Get());
        return UntilShown<game::UITrainMap>();
    }
    void EnterChallenge() {
        Tap(Main()->buttonChallenge);
        auto* challenge = UntilShown<game::UIChallenge>();
        ASSERT_NE(challenge, nullptr);
        Tap(challenge->buttonStart);
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    }
    void EnterDungeon() {
        game::UIExploreCtrl* explore = OpenExplore();
        ASSERT_NE(explore, nullptr);
        Tap(explore->iconDungeon->buttonExplore.Get());
        auto* map = UntilShown<game::UIDungeonMap>();
        ASSERT_NE(map, nullptr);
        Tap(map->iconGold->button.Get());
        auto* stages = UntilShown<game::UIDungeonStage>();
        ASSERT_NE(stages, nullptr);
        ASSERT_TRUE(Until([&] { return !stages->stageList->VisibleCells().empty(); }, 2000));
        auto* first = dynamic_cast<game::DungeonStageCell*>(stages->stageList->VisibleCells().front());
        ASSERT_NE(first, nullptr);
        Tap(first->buttonChallenge.Get());
        auto* enter = UntilShown<game::UIDungeonEnter>();
        ASSERT_NE(enter, nullptr);
        Tap(enter->buttonGo);
        // The account holds stone tickets: the entry asks whether to use one.
        if (auto* useTicket = UntilShown<game::UIConfirm>(2000)) Tap(useTicket->buttonOK);
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    }
    void EnterTrainCombat() {
        game::UITrainMapCtrl* map = OpenTrainMap();
        ASSERT_NE(map, nullptr);
        Tap(map->iconTrainCombat->button.Get());
        auto* combat = UntilShown<game::UITrainCombat>();
        ASSERT_NE(combat, nullptr);
        Tap(combat->buttonChallenge);
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    }
    void EnterCombo() {
        game::UITrainMapCtrl* map = OpenTrainMap();
        ASSERT_NE(map, nullptr);
        Tap(map->iconComboChallenge->button.Get());
        auto* combo = UntilShown<game::UIComboChallenge>();
        ASSERT_NE(combo, nullptr);
        Tap(combo->buttonChallenge);
        ASSERT_TRUE(UntilBoardReady(30000));
    }
    void EnterLesson() {
        game::UITrainMapCtrl* map = OpenTrainMap();
        ASSERT_NE(map, nullptr);
        Tap(map->iconFormLesson->button.Get());
        auto* lessons = UntilShown<game::UIFormLesson>();
        ASSERT_NE(lessons, nullptr);
        game::LessonCell* first = nullptr;
        ASSERT_TRUE(Until([&] {
            for (auto* cell : lessons->lessonList->VisibleCells())
                if (cell->Index == 0) first = dynamic_cast<game::LessonCell*>(cell);
            return first != nullptr;
        }));
        Tap(first->GetGameObject());
        ASSERT_TRUE(UntilBoardReady(30000));
    }
    void EnterTrial() {
        game::UIExploreCtrl* explore = OpenExplore();
        ASSERT_NE(explore, nullptr);
        Tap(explore->iconTrial->buttonExplore.Get());
        auto* trial = UntilShown<game::UITrial>();
        ASSERT_NE(trial, nullptr);
        const int32_t next = game::TrainDataManager::Instance().trialStageId + 1;
        game::TrialStageCell* row = nullptr;
        ASSERT_TRUE(Until([&] {
            for (auto* cell : trial->stageList->VisibleCells())
                if (auto* floor = dynamic_cast<game::TrialStageCell*>(cell); floor && floor->floor == next) row = floor;
            return row != nullptr;
        }));
        Tap(row->buttonChallenge.Get());
        ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup(false));
    }
    // Leaves the battle in progress from its own window, then closes the mode's window that
    // opens over the main screen again.
    void Leave() {
        const int32_t type = game::GameplayLogic::Instance().battleType;
        if (type == ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE) {
            Tap(ViewOf<game::UIBattleComboChallenge>()->buttonBack);
        } else if (type == ConstGameplay::BATTLE_TYPE_FORM_LESSON) {
            Tap(ViewOf<game::UIBattleLesson>()->buttonBack);
        } else if (type == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT) {
            Tap(ViewOf<game::UIBattleTrainCombat>()->buttonBack);
        } else {
            Tap(ViewOf<game::UIBattle>()->buttonSetting);
            auto* setting = UntilShown<game::UIGameplaySetting>();
            ASSERT_NE(setting, nullptr);
            Tap(setting->buttonQuit);
            auto* confirm = UntilShown<game::UIConfirm>();
            ASSERT_NE(confirm, nullptr);
            Tap(confirm->buttonOK);
        }
        ASSERT_TRUE(Until([this] { return Battle() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
        Settle();
        CloseModeWindows();
    }
    void CloseModeWindows() {
        Play(500);
        if (auto* w = ViewOf<game::UITrainCombat>()) Tap(w->buttonClose);
        if (auto* w = ViewOf<game::UIComboChallenge>()) Tap(w->buttonClose);
        if (auto* w = ViewOf<game::UIFormLesson>()) Tap(w->buttonClose);
        if (auto* w = ViewOf<game::UIDungeonStage>()) Tap(w->buttonClose);
        if (auto* w = ViewOf<game::UITrial>()) Tap(w->buttonBack);
        Settle();
    }

    // ---- the board ------------------------------------------------------------------------
    battle::Board ShownBoard() {
        battle::Board board;
        game::Gameplay* scene = Battle();
        for (int y = 0; y < battle::kHeight; ++y)
            for (int x = 0; x < battle::kWidth; ++x) {
                const game::Bead* bead = scene ? scene->BeadAt(x, y) : nullptr;
                board.At({x, y}) = bead ? battle::Bead{bead->id, bead->strengthen} : battle::Bead{battle::kBlock, false};
            }
        return board;
    }
    static int32_t TurnCommand() {
        switch (game::GameplayLogic::Instance().battleType) {
            case ConstGameplay::BATTLE_TYPE_CHALLENGE: return CmdCode::GameTurnChallenge;
            case ConstGameplay::BATTLE_TYPE_DUNGEON: return CmdCode::GameTurnDungeon;
            case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT: return CmdCode::GameTurnTrainCombat;
            case ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE: return CmdCode::GameTurnComboChallenge;
            case ConstGameplay::BATTLE_TYPE_FORM_LESSON: return CmdCode::GameTurnFormLesson;
            case ConstGameplay::BATTLE_TYPE_GUIDE: return CmdCode::GameTurnGuide;
            default: return CmdCode::GameTurnTrial;
        }
    }
    // Whether the battle is over: its scene has handed the result to a result window.
    bool ResultShown() {
        return ViewOf<game::UIBattleEnd>() || ViewOf<game::UIBattleEndChallenge>() || ViewOf<game::UIBattleEndDungeon>() ||
               ViewOf<game::UIBattleEndLesson>() || ViewOf<game::UIBattleEndTrial>();
    }
    // Drags `route` where the board is drawn; the release ends the drag at once and sends the
    // turn, which the board replays until it takes the next drag or the result shows. `watch`
    // runs every frame of the replay.
    void PlayRoute(const battle::Route& route, const std::function<void()>& watch = {}) {
        std::vector<std::pair<int32_t, int32_t>> cells{{route.start.x, route.start.y}};
        for (const auto& c : route.path) cells.emplace_back(c.x, c.y);
        const int32_t cmd = TurnCommand();
        const int sent = Count(cmd);
        client.DragOnBoard(cells);
        ASSERT_FALSE(Battle()->dragBead) << "the carried bead stays after the release";
        ASSERT_TRUE(Until([&] { return Count(cmd) > sent; }, 5000)) << "the drag sent no turn";
        ASSERT_TRUE(Until(
            [&] {
                if (watch) watch();
                game::Gameplay* scene = Battle();
                return ResultShown() || (scene && scene->inStage && scene->phase == game::GamePhase::Prepare);
            },
            60000))
            << "the turn never ended";
    }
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
    ASSERT_TRUE(BootToHome());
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
    ASSERT_TRUE(BootToHome());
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
    ASSERT_TRUE(BootToHome());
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
    Tap(result->buttonClose2);
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
}

}  // namespace
