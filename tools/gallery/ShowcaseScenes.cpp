#include "tools/gallery/ShowcaseSteps.h"

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bead.h"
#include "game/battle/Character.h"
#include "game/battle/DamageText.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SimpleBoard.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/DialogBubble.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstPlot.h"
#include "game/core/GameCamera.h"
#include "game/core/LoadManager.h"
#include "game/explore/TrainDataManager.h"
#include "game/ui/UIMain.h"

namespace gallery {

namespace {

using game::ConstGameplay;

game::Gameplay* Scene() { return game::GameplayLogic::Scene(); }

// Where cell (x, y) of the open board is drawn, in screen pixels.
engine::Vec2 ScreenOfCell(int32_t x, int32_t y) {
    game::Gameplay* scene = Scene();
    engine::Camera* camera = game::GameCamera::mainCamera.Get();
    if (!scene || !scene->board || !camera) return {};
    const engine::Vec3 local = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0);
    const engine::Vec3 screen = camera->WorldToScreenPoint(scene->board->GetTransform().TransformPoint(local));
    return {screen.x, screen.y};
}

// Steps until `done` holds on the device clock's `ms` milliseconds, whatever the frames cost.
bool PumpFor(
    const FramePump& pump, int64_t ms, const std::function<bool()>& done = [] { return false; }) {
    const int64_t until = game::Gameplay::GetTimeStamp() + ms;
    return PumpUntil(
               pump, [&] { return done() || game::Gameplay::GetTimeStamp() >= until; }, 20000) &&
           done();
}

// Every fighter of the open battle has walked onto its stand, its figure loaded.
bool FightersAtRest() {
    game::BattleField* field = game::GameplayLogic::Field();
    if (!field) return false;
    for (int32_t side = 0; side < 2; ++side)
        if (const game::BattleSide* list = field->sides[static_cast<size_t>(side)].get())
            for (const game::Character* c : list->List()) {
                const engine::Vec3 p = c->GetTransform().LocalPosition();
                const engine::Vec3 stand = game::BattleField::GetCharacterPosition(c->side, c->standX, c->standY);
                if (!c->loadComplete || !c->Figure() || c->walkingIn || std::abs(p.x - stand.x) > 1e-3f || std::abs(p.y - stand.y) > 1e-3f)
                    return false;
            }
    return true;
}

bool BoardReady() {
    game::Gameplay* scene = Scene();
    return scene && scene->phase == game::GamePhase::Prepare && scene->inStage;
}

// The first challenge stage started from its team setup, its fighters walked in, the start
// effect over and the board waiting for a drag (the idle hint has shown by then).
bool BattleScene(const FramePump& pump, engine::InputInjector&) {
    auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
    if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
    auto start = Battle().StartGameplay();
    if (!PumpUntil(pump, [&] { return start.IsCompleted(); })) return false;
    auto* battle = Windows().GetUI<game::UIBattle>();
    if (!PumpUntil(pump, [&] {
            battle = Windows().GetUI<game::UIBattle>();
            return BoardReady() && FightersAtRest() && battle && battle->Ctrl() && !battle->Ctrl()->startEffectCover->ActiveSelf();
        }))
        return false;
    // The opening lines said and gone, so that no bubble covers a fighter or its bar.
    PumpFor(pump, 10000, [] {
        auto* shown = Windows().GetUI<game::UIBattle>();
        if (!shown || !shown->Ctrl() || !shown->Ctrl()->bubbleRoot) return true;
        for (const game::DialogBubble* bubble : shown->Ctrl()->bubbleRoot->GetComponentsInChildren<game::DialogBubble>())
            if (bubble->GetGameObject().ActiveInHierarchy()) return false;
        return true;
    });
    PumpFor(pump, 1500, [] { return Scene() && Scene()->showingHint; });
    return true;
}

// A drag of one step on the shown board that clears exactly one group (no fighter falls to it),
// its dragged bead's, of an element a hero of the team has, so that the replay has a blow to
// show; else any one-group drag, or none.
std::vector<game::RoutePos> OneGroupDrag() {
    game::Gameplay* scene = Scene();
    if (!scene) return {};
    const game::BattleField* field = game::GameplayLogic::Field();
    const game::SimpleBoard board = scene->ToSimpleBoard();
    std::vector<game::RoutePos> any;
    for (int32_t y = 0; y < game::SimpleBoard::HEIGHT; ++y)
        for (int32_t x = 0; x < game::SimpleBoard::WIDTH; ++x)
            for (const auto& [next, moved] : board.NextStep({x, y}, {{x, y}})) {
                const auto evaluation = moved.Evaluate(next);
                if (evaluation.combo != 1) continue;
                if (evaluation.endMatched && field && !field->GetCharacterByElement(moved.At(next)).empty())
                    return {{x, y}, next};
                if (any.empty()) any = {{x, y}, next};
            }
    return any;
}

// A drag that clears one group, held at its end a few seconds into the move time.
bool BattleDragScene(const FramePump& pump, engine::InputInjector& input) {
    if (!BattleScene(pump, input)) return false;
    const std::vector<game::RoutePos> route = OneGroupDrag();
    if (route.size() < 2) return false;
    input.TouchDown(1, ScreenOfCell(route[0].x, route[0].y));
    PumpFor(pump, 120);
    for (size_t i = 1; i < route.size(); ++i) {
        input.TouchMove(1, ScreenOfCell(route[i].x, route[i].y));
        PumpFor(pump, 150);
    }
    if (!Scene() || Scene()->phase != game::GamePhase::Move) return false;
    PumpFor(pump, 3000);
    return true;
}

// The drag let go: the cleared beads flown to their heroes and the first blow's number up.
bool BattleReplayScene(const FramePump& pump, engine::InputInjector& input) {
    if (!BattleDragScene(pump, input)) return false;
    input.TouchUp(1);
    const auto numberUp = [] {
        game::BattleField* field = game::GameplayLogic::Field();
        if (!field) return false;
        for (const game::DamageText* number : field->GetGameObject().GetScene()->FindObjectsOfType<game::DamageText>())
            if (number->textNum && number->textNum->color.a > 0.9f && !number->textNum->text.empty()) return true;
        return false;
    };
    if (!PumpFor(pump, 15000, numberUp)) return false;
    PumpFor(pump, 250);
    return true;
}

// A challenge played and left in the middle of its turn's replay, then the combo challenge:
// its board at rest, then a drag released and the combo counter up while the cascade runs.
bool ComboAfterChallengeScene(const FramePump& pump, engine::InputInjector& input) {
    if (!BattleReplayScene(pump, input)) return false;
    input.TouchUp(1);
    LeaveScenes(pump);
    auto start = Battle().StartComboChallenge();
    if (!PumpUntil(pump, [&] { return start.IsCompleted() && BoardReady(); })) return false;
    const std::vector<game::RoutePos> route = OneGroupDrag();
    if (route.size() < 2) return false;
    input.TouchDown(2, ScreenOfCell(route[0].x, route[0].y));
    PumpFor(pump, 120);
    input.TouchMove(2, ScreenOfCell(route[1].x, route[1].y));
    PumpFor(pump, 150);
    input.TouchUp(2);
    return PumpFor(pump, 5000, [] { return Scene() && Scene()->comboInfo && Scene()->comboInfo->ActiveSelf(); });
}

// A drag along the route the hint shows on the board waiting now (else a drag that clears
// one group), through `input` with finger `finger`, let go at its end.
bool DragTheHint(const FramePump& pump, engine::InputInjector& input, int32_t finger) {
    PumpFor(pump, 3000, [] { return Scene() && Scene()->showingHint; });
    game::Gameplay* scene = Scene();
    if (!scene || !BoardReady()) return false;
    std::vector<game::RoutePos> route = scene->showingHint ? scene->route : OneGroupDrag();
    if (route.size() < 2) return false;
    input.TouchDown(finger, ScreenOfCell(route[0].x, route[0].y));
    PumpFor(pump, 120);
    for (size_t i = 1; i < route.size(); ++i) {
        input.TouchMove(finger, ScreenOfCell(route[i].x, route[i].y));
        PumpFor(pump, 60);
    }
    input.TouchUp(finger);
    return true;
}

// Dungeon stage `stageId` started from its team setup with the played team, its fighters on
// their stands and the board waiting.
bool StartDungeonStage(const FramePump& pump, int32_t stageId) {
    auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_DUNGEON, stageId);
    if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
    auto start = Battle().StartGameplay();
    if (!PumpUntil(pump, [&] { return start.IsCompleted(); })) return false;
    return PumpUntil(pump, [] {
        auto* battle = Windows().GetUI<game::UIBattle>();
        return BoardReady() && FightersAtRest() && battle && battle->Ctrl() && !battle->Ctrl()->startEffectCover->ActiveSelf();
    });
}

// The gold dungeon's largest wave against the played team of five: its second stage won by
// drags along the hint (which opens the third), the third started with its nine monsters, and a
// drag along the hint let go, held in its replay when the heroes' attack values are up and a
// refill falls into the board, as a hero and a monster say their lines.
bool DungeonFullTeamScene(const FramePump& pump, engine::InputInjector& input) {
    constexpr int32_t SECOND = 1002, THIRD = 1003, MOST_TURNS = 30;
    if (!StartDungeonStage(pump, SECOND)) return false;
    for (int turn = 0; turn < MOST_TURNS && !Windows().IsLoaded<game::UIBattleEndDungeon>(); ++turn) {
        if (!DragTheHint(pump, input, 3)) return false;
        if (!PumpFor(pump, 60000, [] { return BoardReady() || Windows().IsLoaded<game::UIBattleEndDungeon>(); })) return false;
    }
    if (!Windows().IsLoaded<game::UIBattleEndDungeon>() || Battle().gameplayResult != 1) return false;
    LeaveScenes(pump);
    if (!StartDungeonStage(pump, THIRD)) return false;
    PumpFor(pump, 10000, [] {
        auto* shown = Windows().GetUI<game::UIBattle>();
        return !shown || !shown->Ctrl() || shown->shownBubbles.empty();
    });
    const auto refillWithValues = [] {
        game::Gameplay* scene = Scene();
        game::BattleField* field = game::GameplayLogic::Field();
        if (!scene || !field) return false;
        int values = 0;
        for (const game::Character* c : field->GetSideCharacter(0))
            if (c->attackObj && c->attackObj->ActiveSelf()) ++values;
        bool falling = false;
        for (int32_t y = 0; y < game::Gameplay::HEIGHT; ++y)
            for (int32_t x = 0; x < game::Gameplay::WIDTH; ++x)
                if (const game::Bead* bead = scene->BeadAt(x, y))
                    falling |= bead->GetTransform().LocalPosition().y >
                               game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0).y + 0.05f;
        return values >= 2 && falling;
    };
    // A turn whose groups are of one hero's element shows one value: the next turn is tried.
    bool caught = false;
    for (int turn = 0; turn < 6 && !caught; ++turn) {
        if (!DragTheHint(pump, input, 4 + turn)) return false;
        if (!PumpFor(pump, 5000, [] { return !BoardReady(); })) return false;  // the turn is under way
        PumpFor(pump, 30000, [&] { return refillWithValues() || BoardReady() || Windows().IsLoaded<game::UIBattleEndDungeon>(); });
        caught = refillWithValues();
        if (!caught && !BoardReady()) return false;
    }
    if (!caught) return false;
    // The lines the first hero (a chain of two) and the front column's middle monster say.
    if (auto* battle = Windows().GetUI<game::UIBattle>()) {
        battle->BubbleDialog(0, 0, 2).Forget();
        battle->BubbleDialog(1, 2, 3).Forget();
    }
    PumpFor(pump, 150);
    return true;
}

// The trial tower climbed to floor `floor` (each floor below it won as it plays itself, then
// the next one started from its result), held with the floor's fighters at their stands
// before its first turn.
bool TrialFloorScene(const FramePump& pump, int32_t floor) {
    for (;;) {
        const int32_t next = game::TrainDataManager::Instance().trialStageId + 1;
        if (next > floor) return false;
        auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_TRIAL, next);
        if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
        auto start = Battle().StartGameplay();
        if (!PumpUntil(pump, [&] { return start.IsCompleted(); })) return false;
        if (next == floor) {
            auto* battle = Windows().GetUI<game::UIBattle>();
            return PumpUntil(pump, [&] {
                battle = Windows().GetUI<game::UIBattle>();
                return FightersAtRest() && battle && battle->Ctrl() && !battle->Ctrl()->startEffectCover->ActiveSelf();
            });
        }
        if (!PumpFor(pump, 120000, [] { return Windows().IsLoaded<game::UIBattleEndTrial>(); }) ||
            Battle().gameplayResult != 1)
            return false;
        LeaveScenes(pump);
    }
}

// The new player's guided battle as the tutorial runs it, at its forced drag: the explanation,
// the route and the finger over the board.
bool GuidedBattleScene(const FramePump& pump, engine::InputInjector&) {
    Windows().CloseAllUI();
    Battle().battleType = ConstGameplay::BATTLE_TYPE_GUIDE;
    game::LoaderList loaders;
    Battle().AddGameplayLoaders(loaders);
    auto load = game::LoadManager::Instance().Load(std::move(loaders));
    if (!PumpUntil(pump, [&] { return load.IsCompleted(); }) || !load.Result()) return false;
    game::GuideLogic::Instance().StartGuide(1);
    // The route shows before the heroes have walked in; the picture waits for them and for the
    // finger on its way along the route.
    return PumpUntil(pump, [] {
               game::Gameplay* scene = Scene();
               return scene && scene->guideRoute && scene->phase == game::GamePhase::Prepare && Windows().IsLoaded<game::UIGuide>() &&
                      FightersAtRest();
           }) &&
           PumpFor(pump, 3000, [] { return Scene()->finger && Scene()->finger->ActiveSelf(); });
}

// The team setup of the first challenge stage: the team on its stands.
bool TeamSetupScene(const FramePump& pump, engine::InputInjector&) {
    auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
    if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
    if (!PumpUntil(pump, FightersAtRest)) return false;
    PumpFor(pump, 300);  // the figures have taken their pictures
    return true;
}

// The first story's first line: the speaker's figure in its slot and the line typed out.
bool StoryScene(const FramePump& pump, engine::InputInjector&) {
    constexpr int32_t FIRST_LINE_SCENE = 10001;
    game::PlotLogic::Instance().StartPlot(game::ConstPlot::PLOT_MODE_TEST, 0, FIRST_LINE_SCENE);
    auto& player = game::PlotManager::Instance();
    if (!PumpUntil(pump, [&] { return Windows().IsLoaded<game::UIPlot>() && player.waitClick && !player.printing; })) return false;
    PumpFor(pump, 600);
    return true;
}

using SceneStaging = std::function<bool(const FramePump&, engine::InputInjector&)>;

const std::vector<std::pair<std::string, SceneStaging>>& Scenes() {
    static const std::vector<std::pair<std::string, SceneStaging>> scenes = {
        {"Scene-Battle", BattleScene},
        {"Scene-BattleDrag", BattleDragScene},
        {"Scene-BattleReplay", BattleReplayScene},
        {"Scene-GuidedBattle", GuidedBattleScene},
        {"Scene-TeamSetup", TeamSetupScene},
        {"Scene-Story", StoryScene},
        {"Scene-ComboAfterChallenge", ComboAfterChallengeScene},
        {"Scene-DungeonFullTeam", DungeonFullTeamScene},
        // Last: it climbs the tower, which the scenes before it do not expect.
        {"Scene-TrialFloor5", [](const FramePump& pump, engine::InputInjector&) { return TrialFloorScene(pump, 5); }},
    };
    return scenes;
}

}  // namespace

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, staging] : Scenes()) names.push_back(name);
    return names;
}

bool StageScene(const std::string& name, const FramePump& pump, engine::InputInjector& input) {
    LeaveScene(pump, input);
    Windows().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    for (const auto& [sceneName, staging] : Scenes())
        if (sceneName == name) return staging(pump, input);
    return false;
}

void LeaveScene(const FramePump& pump, engine::InputInjector& input) {
    auto& guide = game::GuideLogic::Instance();
    if (guide.inGuide) {
        guide.Reset();
        Windows().CloseUI<game::UIGuide>();
    }
    if (Windows().GetUI<game::UIPlot>()) game::PlotManager::Instance().QuitPlot();
    LeaveScenes(pump);
    // A held drag is let go once its battle has gone: it sends no turn.
    input.TouchUp(1);
    if (pump) pump();
}

}  // namespace gallery
