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
#include "tests/support/TableTexts.h"

namespace battletest {

namespace Proto = game::Proto;
using BeadList = google::protobuf::RepeatedPtrField<Proto::BeadInfo>;

// ---- the server's records ---------------------------------------------------------------------

// A board from five lines of six digits, the top row first as it is drawn; '+' after a digit
// marks it strengthened. Gives the 30 entries in wire order (bottom row first).
inline BeadList Board(const std::vector<std::string>& rowsTopFirst) {
    BeadList list;
    for (int y = 0; y < 5; ++y) {
        const std::string& row = rowsTopFirst[static_cast<size_t>(4 - y)];
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '+') {
                list[list.size() - 1].set_strengthen(true);
                continue;
            }
            list.Add()->set_id(row[i] - '0');
        }
    }
    return list;
}

// The board's cells as five lines, top row first ('.' for an empty cell).
inline std::vector<std::string> Cells(const game::Gameplay& scene) {
    std::vector<std::string> rows;
    for (int y = 4; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 6; ++x) {
            const game::Bead* bead = scene.BeadAt(x, y);
            row += bead ? static_cast<char>('0' + bead->id) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

inline Proto::BattleObjData Hero(int32_t id, int32_t pos, int32_t heroId, int32_t element, int32_t attack = 1000,
                                 int32_t recovery = 100, int32_t maxHp = 1000) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(1);
    data.set_heroid(heroId);
    data.set_level(10);
    data.set_element(element);
    data.set_maxhp(maxHp);
    data.set_attack(attack);
    data.set_recovery(recovery);
    return data;
}

inline Proto::BattleObjData Monster(int32_t id, int32_t pos, int32_t monsterId = 2001, int32_t maxHp = 900,
                                    int32_t element = 1) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(2);
    data.set_monsterid(monsterId);
    data.set_level(5);
    data.set_element(element);
    data.set_maxhp(maxHp);
    data.set_attack(80);
    return data;
}

inline Proto::BattlefieldData Field(std::vector<Proto::BattleObjData> friends, std::vector<Proto::BattleObjData> enemies) {
    Proto::BattlefieldData data;
    for (auto& f : friends) *data.add_friends() = f;
    for (auto& e : enemies) *data.add_enemies() = e;
    return data;
}

inline Proto::BeadGroup Group(std::initializer_list<std::pair<int, int>> cells) {
    Proto::BeadGroup group;
    for (auto [x, y] : cells) {
        auto* pos = group.add_beads();
        pos->set_x(x);
        pos->set_y(y);
    }
    return group;
}

inline Proto::FallBeadInfo Fall(int32_t x, std::initializer_list<int32_t> ids) {
    Proto::FallBeadInfo fall;
    fall.set_x(x);
    for (int32_t id : ids) fall.add_bead()->set_id(id);
    return fall;
}

inline Proto::BattleActionTarget Hit(int32_t target, int32_t difHp, int32_t hp) {
    Proto::BattleActionTarget entry;
    entry.set_target(target);
    entry.set_difhp(difHp);
    entry.set_hp(hp);
    return entry;
}

inline Proto::BattleActionStep Step(std::initializer_list<Proto::BattleActionTarget> targets) {
    Proto::BattleActionStep step;
    for (const auto& t : targets) *step.add_targets() = t;
    return step;
}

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
        EXPECT_TRUE(PrepareBattle(host));
    }

    // The battle scene of `battleType`, opened and initialised, the battle started.
    game::Gameplay& OpenScene(int32_t battleType) {
        game::Gameplay* scene = OpenBattleScene(host, *flow, battleType);
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    // A dungeon battle between these sides, started, the board waiting for the player and every
    // character on its stand.
    game::BattleField& StartDungeon(std::vector<Proto::BattleObjData> friends, std::vector<Proto::BattleObjData> enemies,
                                    std::vector<Proto::LeaderSkillData> leaders = {}) {
        game::Gameplay& scene = OpenScene(game::ConstGameplay::BATTLE_TYPE_DUNGEON);
        Proto::CmdStartGameplayDungeonRspMsg rsp;
        *rsp.mutable_beads() = Board({"612345", "123456", "234561", "345612", "456123"});
        *rsp.mutable_battlefield() = Field(std::move(friends), std::move(enemies));
        for (auto& l : leaders) *rsp.mutable_battlefield()->add_leaderskills() = l;
        EXPECT_TRUE(scene.StartUpDungeon(rsp));
        EXPECT_TRUE(UntilPrepare(scene));
        host.RunFrames(10, 50);
        EXPECT_TRUE(host.RunUntil([&] { return OnStands(*scene.battleField); }, 200, 50));
        return *scene.battleField;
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
    void TapField(const game::BattleField& field, engine::Vec3 local) {
        const engine::Vec3 world = field.GetTransform().TransformPoint({local.x, local.y, 0});
        const engine::Vec3 screen = game::GameCamera::mainCamera->WorldToScreenPoint(world);
        host.InputInjector().TouchDown(3, {screen.x, screen.y});
        host.Step();
        host.InputInjector().TouchUp(3);
        host.Step();
    }

    // Runs frames until the board takes input (bounded).
    bool UntilPrepare(game::Gameplay& scene, int frames = 400) {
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
