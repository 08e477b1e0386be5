#pragma once
// What the battle tests share: the network fixture with the sample tables, a recording battle
// flow and the in-memory stores, a main camera, the battle's templates entered in their pools,
// and builders of the server's battle records.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleAssets.h"
#include "game/battle/BattlePaths.h"
#include "game/config/ConstGameplay.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Bead.h"
#include "game/battle/Character.h"
#include "game/battle/Gameplay.h"
#include "game/battle/GameplayHandler.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropElement.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroRank.h"
#include "game/config/PropLessonBoard.h"
#include "game/config/PropMonster.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/config/PropSkill.h"
#include "game/config/PropSkillLevel.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "tests/game/battle/BattleStage.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/BattleRecords.h"
#include "tests/support/TableTexts.h"

namespace battletest {

namespace Proto = game::Proto;
using BeadList = google::protobuf::RepeatedPtrField<Proto::BeadInfo>;

// ---- the server's records (tests/support/BattleRecords.h) -------------------------------------

using testsupport::Action;
using testsupport::Board;
using testsupport::Cells;
using testsupport::Fall;
using testsupport::Field;
using testsupport::Group;
using testsupport::Hero;
using testsupport::Hit;
using testsupport::Monster;
using testsupport::Step;

// ---- the battle flow --------------------------------------------------------------------------

class RecordingFlow : public testsupport::RecordingBattleFlow {
public:
    std::vector<std::string> calls;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> bubbles;  // side, pos, dialog

    engine::Task<void> BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) override {
        bubbles.emplace_back(side, pos, dialogId);
        co_return;
    }
    void ShowBattleMask(bool shown) override {
        testsupport::RecordingBattleFlow::ShowBattleMask(shown);
        calls.push_back(shown ? "mask on" : "mask off");
    }
    void CloseBattleWindow() override {
        testsupport::RecordingBattleFlow::CloseBattleWindow();
        calls.push_back("close battle window");
    }
};

// ---- the fixture -------------------------------------------------------------------------------

class BattleTest : public nettest::NetTest {
protected:
    BattleTest() {
        texts.UseSampleTables();
        game::BattleFlowPort::Register(flow);
        game::BattleWorldPort::Register(world);
        // A fatal failure here keeps the test's body from running.
        [&] { ASSERT_TRUE(PrepareBattle(host)); }();
    }

    // The battle scene of `battleType`, opened and initialised, the battle started; null (and
    // the test failed) when it does not open.
    [[nodiscard]] game::Gameplay* OpenScene(int32_t battleType) {
        game::Gameplay* scene = OpenBattleScene(host, *flow, battleType);
        EXPECT_NE(scene, nullptr) << "the battle scene did not open";
        return scene;
    }
    // Whether `scene` took the server's start and its board then waits for the player (the test
    // failed when not).
    template <class Rsp>
    [[nodiscard]] ::testing::AssertionResult StartUp(game::Gameplay& scene, bool (game::Gameplay::*startUp)(const Rsp&),
                                                     const Rsp& rsp) {
        if (!(scene.*startUp)(rsp)) return ::testing::AssertionFailure() << "the battle refused its start";
        if (!UntilPrepare(scene)) return ::testing::AssertionFailure() << "the board never took input";
        return ::testing::AssertionSuccess();
    }
    // The battle of `battleType` opened and started from `rsp` (StartUp); null (and the test
    // failed) when a step of it fails.
    template <class Rsp>
    [[nodiscard]] game::Gameplay* StartBattle(int32_t battleType, bool (game::Gameplay::*startUp)(const Rsp&),
                                              const Rsp& rsp) {
        game::Gameplay* scene = OpenScene(battleType);
        if (!scene) return nullptr;
        const auto started = StartUp(*scene, startUp, rsp);
        if (started) return scene;
        ADD_FAILURE() << started.message();
        return nullptr;
    }

    // A dungeon battle between these sides, started, the board waiting for the player and every
    // character on its stand; null (and the test failed) when a step of it fails.
    [[nodiscard]] game::BattleField* StartDungeon(std::vector<Proto::BattleObjData> friends,
                                                  std::vector<Proto::BattleObjData> enemies,
                                                  std::vector<Proto::LeaderSkillData> leaders = {}) {
        Proto::CmdStartGameplayDungeonRspMsg rsp;
        *rsp.mutable_beads() = Board({"612345", "123456", "234561", "345612", "456123"});
        *rsp.mutable_battlefield() = Field(std::move(friends), std::move(enemies));
        for (auto& l : leaders) *rsp.mutable_battlefield()->add_leaderskills() = l;
        game::Gameplay* scene = StartBattle(game::ConstGameplay::BATTLE_TYPE_DUNGEON, &game::Gameplay::StartUpDungeon, rsp);
        if (!scene) return nullptr;
        host.RunFrames(10, 50);
        if (!host.RunUntil([&] { return OnStands(*scene->battleField); }, 200, 50)) return nullptr;
        return scene->battleField.Get();
    }
    // Every character of the field stands on its stand: the walk-ins, which may outlast the
    // opening drop, are over.
    static bool OnStands(const game::BattleField& field) {
        for (int32_t side = 0; side < 2; ++side)
            for (const game::Character* c : field.GetSideCharacter(side)) {
                const engine::Vec3 p = c->GetTransform().LocalPosition();
                const engine::Vec3 stand = game::BattleField::GetCharacterPosition(c->side, c->standX, c->standY);
                if (std::abs(p.x - stand.x) > 1e-4f || std::abs(p.y - stand.y) > 1e-4f) return false;
            }
        return true;
    }

    // A tap on a point in the battle field's local space.
    void TouchField(const game::BattleField& field, engine::Vec3 local) {
        const engine::Vec3 world = field.GetTransform().TransformPoint({local.x, local.y, 0});
        const engine::Vec3 screen = game::GameCamera::mainCamera->WorldToScreenPoint(world);
        host.InputInjector().TouchDown(3, {screen.x, screen.y});
        host.Step();
        host.InputInjector().TouchUp(3);
        host.Step();
    }

    // Runs frames until the board takes input (bounded; the test fails at the bound).
    [[nodiscard]] bool UntilPrepare(game::Gameplay& scene, int frames = 400) {
        return host.RunUntil([&] { return scene.phase == game::GamePhase::Prepare && scene.inStage; }, frames, 50);
    }

    // The screen point of a board cell's centre, and of a point `dx`, `dy` board units off it.
    engine::Vec2 ScreenOf(const game::Gameplay& scene, float x, float y, float dx = 0, float dy = 0) {
        engine::Vec3 local = game::Gameplay::BeadPosToBoardPos(x, y, 0);
        local.x += dx;
        local.y += dy;
        const engine::Vec3 world = scene.board->GetTransform().TransformPoint(local);
        const engine::Vec3 screen = game::GameCamera::mainCamera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // A touch on cell (x, y), then moves through `path`, each in its own frame, then the release.
    void Touch(const game::Gameplay& scene, int x, int y) {
        host.InputInjector().TouchDown(1, ScreenOf(scene, static_cast<float>(x), static_cast<float>(y)));
        host.Step();
    }
    void MoveTo(const game::Gameplay& scene, float x, float y) {
        host.InputInjector().TouchMove(1, ScreenOf(scene, x, y));
        host.Step();
    }
    void Lift() {
        host.InputInjector().TouchUp(1);
        host.Step();
    }
    void Drag(const game::Gameplay& scene, std::pair<int, int> from, std::vector<std::pair<int, int>> path) {
        Touch(scene, from.first, from.second);
        for (auto [x, y] : path) MoveTo(scene, static_cast<float>(x), static_cast<float>(y));
        Lift();
    }

    testsupport::TableTexts texts;
    std::shared_ptr<RecordingFlow> flow = std::make_shared<RecordingFlow>();
    std::shared_ptr<testsupport::RecordingBattleWorld> world = std::make_shared<testsupport::RecordingBattleWorld>();
};

}  // namespace battletest
