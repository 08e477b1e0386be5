#pragma once
// The battle scene's surroundings on a headless host, shared by the battle tests, the
// turn-reply fuzz target and the battle benchmark: the battle's tables (read through the
// current table source), a main camera, the battle's templates and loaded pools, and the scene
// registered with the scene components; and seeded random boards for the hint search. Every
// wait here is bounded in frames.

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleAssets.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattlePaths.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SimpleBoard.h"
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
#include "tests/support/HeadlessHost.h"
#include "tests/support/RecordingPorts.h"

namespace battletest {

// `count` boards of elements 1 to 6 drawn from a source seeded with `seed`.
inline std::vector<game::SimpleBoard> RandomBoards(uint64_t seed, int count) {
    std::vector<game::SimpleBoard> boards;
    engine::Random random(seed);
    for (int i = 0; i < count; ++i) {
        game::SimpleBoard board;
        for (auto& row : board.board)
            for (auto& cell : row) cell = random.Range(1, 7);
        boards.push_back(board);
    }
    return boards;
}

// Steps `host` until `task` is done, at most `maxFrames` frames of `ms`.
template <class T>
bool StepUntilDone(testsupport::HeadlessHost& host, engine::Task<T>& task, int maxFrames, double ms = 16) {
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) host.Step(ms);
    return task.IsCompleted();
}

// Loads the battle's tables, makes the main camera, registers the templates and the scene and
// runs the loaders of the board (with the bead pictures of `beadHeroes`) and of the battle
// field. False when a table or a loader failed.
inline bool PrepareBattle(testsupport::HeadlessHost& host,
                          const std::vector<int32_t>& beadHeroes = {1001, 1002, 1003, 1004, 1005, 1006}) {
    for (auto load : {&game::PropHero::Load, &game::PropElement::Load, &game::PropCharacter::Load,
                      &game::PropMonster::Load, &game::PropSkill::Load, &game::PropSkillLevel::Load,
                      &game::PropLessonBoard::Load, &game::PropBattleDialog::Load,
                      &game::PropMonsterBattleDialog::Load, &game::PropHeroRank::Load}) {
        auto task = load();
        if (!StepUntilDone(host, task, 20)) return false;
        task.Result();
    }
    auto& cameraObject = host.Scene().CreateObject("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<game::GameCamera>();
    game::GameCamera::mainCamera = engine::Ref<engine::Camera>(camera);

    game::BattleAssets::RegisterTemplates(host.Assets());
    game::Game::Instance().Register<game::Gameplay>(game::BattlePaths::GAMEPLAY_PREFAB);
    game::LoaderList loaders;
    game::BattleAssets::AddBoardLoaders(loaders, beadHeroes);
    game::BattleAssets::AddBattleFieldLoaders(loaders);
    for (auto& loader : loaders) {
        auto task = loader->Load();
        if (!StepUntilDone(host, task, 20) || !task.Result()) return false;
    }
    return true;
}

// Opens the battle scene for a battle of `battleType` (told to `flow`, the battle started)
// and initialises it; null when that fails.
inline game::Gameplay* OpenBattleScene(testsupport::HeadlessHost& host, testsupport::RecordingBattleFlow& flow,
                                       int32_t battleType) {
    flow.battleType = battleType;
    flow.gameStart = true;
    auto open = game::Game::Instance().Open<game::Gameplay>();
    if (!StepUntilDone(host, open, 20)) return nullptr;
    open.Result();
    game::Gameplay* scene = game::Game::Instance().Get<game::Gameplay>();
    if (!scene) return nullptr;
    host.Step();
    return scene->Initialize() ? scene : nullptr;
}

}  // namespace battletest
