// Arbitrary turn-reply bodies of every battle mode through the request layer into the battle
// scene: the record checks, the cascade replay, the battle actions, the arrivals and the battle
// end with its hand-off. The first byte picks the mode; the rest is the body of the reply to
// the scene's first turn request (later turn requests are refused, which ends a trial's chain
// of turns). Nothing may crash, throw out or overflow.
//
// One scene and one connection serve every input. A turn request goes out over the connection
// to the loopback server, which answers nothing; the reply comes in through the request layer's
// receive path, as the socket hands a frame over. An input plays until the scene is quiet (no
// wait or tween of the turn left, the board or the ended turn waiting for the player, or the
// battle over); the scene is then reset, with new flow and world ports, and the next input
// starts a new battle in it, as the battle flow starts the next battle. A scene that does not
// come to rest within the bound is closed and a new one opened. The random source is seeded
// again for every input, so an input plays alone as it plays in a run.
//
// Game time runs in long frames: each wait of the replay ends in the frame after it began (a
// slow device's frame), so a turn costs as many frames as it has waits in a row.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/config/ConstGameplay.h"
#include "game/config/TableSource.h"
#include "game/core/Game.h"
#include "game/net/FrameCodec.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "tests/game/battle/BattleStage.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RecordingPorts.h"
#include "tools/localserver/GameServer.h"

namespace {

using namespace game;
using Flow = testsupport::RecordingBattleFlow;
using World = testsupport::RecordingBattleWorld;

constexpr int kLessonId = 2;
constexpr int kConnectWaitMs = 3000;
// The opening (the board's drop, the characters' arrival, the trial's first timer) ends within
// one such frame.
constexpr double kOpeningFrameMs = 4000;
constexpr double kDragFrameMs = 16;
constexpr double kFrameMs = 500;
constexpr int kMaxFrames = 120;  // of kFrameMs: a minute of game time per input

struct Mode {
    int32_t battleType;
    int32_t turnCmd;
    // Starts the battle in an initialised scene; false when it did not start.
    std::function<bool(Gameplay&)> start;
    bool drags;  // the turn begins with a drag (the trial plays by itself)
};

Proto::BattleObjData Character(int32_t id, int32_t pos, int32_t type, int32_t tableId, int32_t element) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(type);
    if (type == 1)
        data.set_heroid(tableId);
    else
        data.set_monsterid(tableId);
    data.set_level(5);
    data.set_element(element);
    data.set_maxhp(1000);
    data.set_attack(300);
    data.set_recovery(50);
    return data;
}

Proto::BattlefieldData Field() {
    Proto::BattlefieldData field;
    *field.add_friends() = Character(1, 0, 1, 1001, 1);
    *field.add_friends() = Character(2, 1, 1, 1002, 2);
    *field.add_friends() = Character(3, 6, 1, 1003, 3);
    *field.add_enemies() = Character(100, 0, 2, 2001, 1);
    *field.add_enemies() = Character(101, 1, 2, 2001, 2);
    *field.add_enemies() = Character(102, 5, 2, 2001, 3);
    return field;
}

template <class List>
void FillBoard(List* beads) {
    static constexpr int kRows[5][6] = {{4, 5, 6, 1, 2, 3}, {3, 4, 5, 6, 1, 2}, {2, 3, 4, 5, 6, 1}, {1, 2, 3, 4, 5, 6}, {6, 1, 2, 3, 4, 5}};
    for (const auto& row : kRows)
        for (int id : row) beads->Add()->set_id(id);
}

template <class Rsp>
Rsp BoardStart() {
    Rsp rsp;
    FillBoard(rsp.mutable_beads());
    *rsp.mutable_battlefield() = Field();
    return rsp;
}

std::vector<Mode> Modes() {
    using G = ConstGameplay;
    return {
        {G::BATTLE_TYPE_CHALLENGE, CmdCode::GameTurnChallenge,
         [](Gameplay& s) { return s.StartUpChallenge(BoardStart<Proto::CmdStartGameplayChallengeRspMsg>()); }, true},
        {G::BATTLE_TYPE_TRAIN_COMBAT, CmdCode::GameTurnTrainCombat,
         [](Gameplay& s) { return s.StartUpTrainCombat(BoardStart<Proto::CmdStartGameplayTrainCombatRspMsg>()); },
         true},
        {G::BATTLE_TYPE_DUNGEON, CmdCode::GameTurnDungeon,
         [](Gameplay& s) { return s.StartUpDungeon(BoardStart<Proto::CmdStartGameplayDungeonRspMsg>()); }, true},
        {G::BATTLE_TYPE_GUIDE, CmdCode::GameTurnGuide,
         [](Gameplay& s) {
             Proto::CmdStartGameplayGuideRspMsg rsp;
             for (int x = 0; x < 6; ++x) {
                 auto* fall = rsp.add_fallbeads();
                 fall->set_x(x);
                 for (int y = 0; y < 5; ++y) fall->add_bead()->set_id((x + y) % 5 + 1);
             }
             *rsp.mutable_battlefield() = Field();
             return s.StartUpGuide(rsp);
         },
         true},
        {G::BATTLE_TYPE_COMBO_CHALLENGE, CmdCode::GameTurnComboChallenge,
         [](Gameplay& s) {
             Proto::CmdStartGameplayComboChallengeRspMsg rsp;
             FillBoard(rsp.mutable_beads());
             return s.StartUpComboChallenge(rsp);
         },
         true},
        {G::BATTLE_TYPE_FORM_LESSON, CmdCode::GameTurnFormLesson,
         [](Gameplay& s) { return s.StartUpFormLesson(kLessonId); }, true},
        {G::BATTLE_TYPE_TRIAL, CmdCode::GameTurnTrial,
         [](Gameplay& s) {
             Proto::CmdStartGameplayTrialRspMsg rsp;
             *rsp.mutable_battlefield() = Field();
             return s.StartUpTrial(rsp);
         },
         false},
    };
}

struct Setup {
    testsupport::HeadlessHost host;
    localserver::GameServer server;
    std::vector<Mode> modes = Modes();
    std::shared_ptr<Flow> flow;
    engine::Ref<Gameplay> scene;
    // Waits and tweens of the idle scene, which a quiet scene is back to.
    size_t idleWaits = 0;
    size_t idleTweens = 0;
    std::vector<uint8_t> body;  // the reply to the first turn request
    int turnsAsked = 0;         // turn requests since the input began

    Setup() {
        engine::SetLogPrinting(false);
        SetTableTextSource(DirectoryTableSource(GAME_ASSETS_ROOT));
        RegisterPorts();
        if (!battletest::PrepareBattle(host)) std::abort();
        auto connecting = NetManager::Instance().ConnectServer("127.0.0.1", server.Port());
        if (!RunIo([&] { return connecting.IsCompleted(); }) || !connecting.Result()) std::abort();
        // A frame is made once an input has played, not every frame.
        engine::RenderSystem::Of(host.Engine()).SetBackend(nullptr);
    }

    // 1 ms frames, about a millisecond of real time apart, until `done` or the bound.
    bool RunIo(const std::function<bool()>& done) {
        for (int i = 0; i < kConnectWaitMs && !done(); ++i) {
            host.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // One battle the whole way, before the first input plays: its turn reply comes from the
    // loopback server over the socket, and its scene is closed while the replay still runs. A
    // fault of either path shows at once; the inputs then take the short way.
    void PlayOverTheWire() {
        Proto::CmdGameTurnChallengeRspMsg reply;
        reply.set_result(-1);
        const std::string bytes = reply.SerializeAsString();
        server.SetHandler([bytes](localserver::GameServer& s, const localserver::Request& r) {
            s.SendReply(r.connection, r.cmd, r.order, 0, true, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        });
        // First a scene without the battle field, as the lesson and combo modes open it.
        const auto lesson = std::find_if(modes.begin(), modes.end(), [](const Mode& m) { return m.battleType == ConstGameplay::BATTLE_TYPE_FORM_LESSON; });
        if (!lesson->start(SceneFor(*lesson, false, lesson->battleType))) std::abort();
        const Mode& mode = modes.front();
        Gameplay& opened = SceneFor(mode, false);
        engine::Ref<Gameplay> live(opened);
        if (!mode.start(opened) || !Drag(live)) std::abort();
        auto& net = NetManager::Instance();
        if (!RunIo([&] { return net.PendingCalls() == 0; })) std::abort();
        host.Step(kFrameMs);
        server.SetHandler([](localserver::GameServer&, const localserver::Request&) {});
    }

    void RegisterPorts() {
        flow = std::make_shared<Flow>();
        BattleFlowPort::Register(flow);
        auto world = std::make_shared<World>();
        world->showHint = false;  // the idle hint is no part of the turn, and costs a search
        BattleWorldPort::Register(world);
    }

    size_t Waits() { return host.Engine().Scheduler().Pending(); }
    size_t Tweens() {
        auto* tweens = engine::TweenManager::Find();
        return tweens ? tweens->ActiveCount() : 0;
    }
    bool Quiet() { return Waits() <= idleWaits && Tweens() <= idleTweens && NetManager::Instance().PendingCalls() == 0; }

    // The scene for a battle of `mode`: the last one, reset with new ports when its input
    // ended, when `reuse`; else a new one with new ports, opened as for a battle of
    // `openedAs`. Opened as for a battle with the battle field, a scene is ready for every mode.
    Gameplay& SceneFor(const Mode& mode, bool reuse, int32_t openedAs = ConstGameplay::BATTLE_TYPE_CHALLENGE) {
        if (!(scene && reuse)) RegisterPorts();
        engine::Random::Global().Seed(testsupport::HostOptions{}.seed);
        host.Engine().SetTimeScale(1);
        if (!(scene && reuse)) {
            if (scene) scene->CleanUp();
            Game::Instance().Close();
            host.Step(0);
            Gameplay* opened = battletest::OpenBattleScene(host, *flow, openedAs);
            if (!opened) std::abort();
            scene = engine::Ref<Gameplay>(opened);
            idleWaits = Waits();
            idleTweens = Tweens();
        }
        flow->battleType = mode.battleType;
        flow->gameStart = true;
        return *scene;
    }

    // The opening played out, then a one-cell drag from the bottom left bead; false when the
    // board never took input.
    bool Drag(engine::Ref<Gameplay>& live) {
        for (int i = 0; i < kMaxFrames && live && !(live->inStage && live->phase == GamePhase::Prepare); ++i)
            host.Step(kOpeningFrameMs);
        if (!live || live->phase != GamePhase::Prepare) return false;
        live->OnMouseDown(Gameplay::BeadPosToBoardPos(0, 0, 0));
        live->OnMouseDrag(Gameplay::BeadPosToBoardPos(1, 0, 0));
        host.Step(kDragFrameMs);
        live->OnMouseUp();
        return true;
    }

    // Answers the request in flight as the socket would hand over the server's reply: the
    // first turn request gets the input, later ones are refused.
    void Answer(const Mode& mode) {
        const int32_t next = NetManager::Instance().NextOrder();
        const auto order = static_cast<uint8_t>(next == 1 ? 255 : next - 1);
        std::optional<std::vector<uint8_t>> frame;
        if (turnsAsked++ == 0) frame = EncodeReply({mode.turnCmd, order, 0, true, body});
        if (!frame) frame = EncodeReply({mode.turnCmd, order, 1, false, {}});
        NetManager::Instance().OnReceivedMessage(*frame);
    }
};

// The turn's reply has been played out and the scene is quiet: the board waits for the player
// again, the battle is over, or the turn ended where only the player goes on (a reply whose
// outcome is unknown offers to leave; nothing runs in that phase until then); a trial's chain
// of turns has ended.
bool Settled(Setup& setup, const Mode& mode, const Gameplay& scene) {
    if (setup.turnsAsked == 0 || scene.inAnimate || !setup.Quiet()) return false;
    if (!mode.drags) return !setup.flow->resultWindow.empty() || !setup.flow->maskShown;
    return !scene.inStage || scene.phase == GamePhase::Prepare || scene.phase == GamePhase::TurnEnd;
}

// Plays one input; false when the scene did not come to rest.
bool Play(Setup& setup, const Mode& mode, bool reuse) {
    Gameplay& opened = setup.SceneFor(mode, reuse);
    engine::Ref<Gameplay> live(opened);
    if (!mode.start(opened)) std::abort();
    if (mode.drags && !setup.Drag(live)) std::abort();  // the opening never ended
    auto& net = NetManager::Instance();
    bool settled = false;
    for (int i = 0; i < kMaxFrames && live && !(settled = Settled(setup, mode, *live)); ++i) {
        if (net.PendingCalls() > 0) setup.Answer(mode);
        setup.host.Step(kFrameMs);
    }
    // The input's last state made into a frame once (no device draws it, and none keeps it).
    (void)engine::RenderSystem::Of(setup.host.Engine()).BuildFrame();
    if (!settled || !live) return false;
    // The battle is put away before the input ends, as the battle flow does after a battle, so
    // that what the input made is freed within it: a run that ends holding more than it held
    // at its start is run again by the fuzzer, to look for a leak.
    live->Reset();
    setup.host.Step(0);
    setup.RegisterPorts();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup& setup = *new Setup();  // left to the process end: sockets and scene stay up
    static bool reuse = false;           // the last input left the scene at rest
    if (size == 0) return 0;
    if (static bool wired = false; !wired) {
        wired = true;
        setup.PlayOverTheWire();
    }
    setup.body.assign(data + 1, data + size);
    setup.turnsAsked = 0;
    reuse = Play(setup, setup.modes[data[0] % setup.modes.size()], reuse);
    return 0;
}
