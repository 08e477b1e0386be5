// Arbitrary turn-reply bodies of every battle mode through the request layer into the battle
// scene: the record checks, the cascade replay, the battle actions, the arrivals and the battle
// end with its hand-off. The first byte picks the mode; the rest is the body of the reply to
// the scene's first turn request (later turn requests are refused, which ends a trial's chain
// of turns). Each input plays in a freshly opened scene for at most a bounded span of game
// time, then the scene is closed, whatever it is doing. Nothing may crash, throw out or
// overflow.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Log.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/config/ConstGameplay.h"
#include "game/config/TableSource.h"
#include "game/core/Game.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "tests/game/battle/BattleStage.h"
#include "tests/support/HeadlessHost.h"
#include "tools/localserver/GameServer.h"

namespace {

using namespace game;

constexpr int kIoWaitMs = 3000;
constexpr int kPlayFrames = 1500;  // of 40 ms: a minute of game time per input
constexpr int kLessonId = 2;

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
    static constexpr int kRows[5][6] = {{4, 5, 6, 1, 2, 3}, {3, 4, 5, 6, 1, 2}, {2, 3, 4, 5, 6, 1},
                                        {1, 2, 3, 4, 5, 6}, {6, 1, 2, 3, 4, 5}};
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
    std::shared_ptr<testsupport::RecordingBattleFlow> flow = std::make_shared<testsupport::RecordingBattleFlow>();
    std::vector<Mode> modes = Modes();

    std::mutex mutex;
    std::vector<uint8_t> body;       // the reply to the first turn request
    std::atomic<int> turnsAsked{0};  // turn requests since the input began

    Setup() {
        engine::SetLogPrinting(false);
        SetTableTextSource(DirectoryTableSource(GAME_ASSETS_ROOT));
        BattleFlowPort::Register(flow);
        BattleWorldPort::Register(std::make_shared<testsupport::RecordingBattleWorld>());
        if (!battletest::PrepareBattle(host)) std::abort();
        server.SetHandler([this](localserver::GameServer& s, const localserver::Request& r) {
            const bool isTurn = std::any_of(modes.begin(), modes.end(), [&](const Mode& m) { return m.turnCmd == r.cmd; });
            if (!isTurn) {
                s.SendReply(r.connection, r.cmd, r.order, 0, true, {});
                return;
            }
            if (turnsAsked.fetch_add(1) == 0) {
                std::lock_guard lock(mutex);
                s.SendReply(r.connection, r.cmd, r.order, 0, true, body);
            } else {
                s.SendReply(r.connection, r.cmd, r.order, 1, false, {});
            }
        });
        auto connecting = NetManager::Instance().ConnectServer("127.0.0.1", server.Port());
        if (!RunIo([&] { return connecting.IsCompleted(); }) || !connecting.Result()) std::abort();
    }

    // 1 ms frames, about a millisecond of real time apart, until `done` or the bound.
    bool RunIo(const std::function<bool()>& done) {
        for (int i = 0; i < kIoWaitMs && !done(); ++i) {
            host.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

// The turn's reply has been played out: the board waits for the player again or the battle is
// over; a trial's chain of turns has ended.
bool Settled(Setup& setup, const Mode& mode, const Gameplay& scene) {
    if (setup.turnsAsked.load() == 0 || NetManager::Instance().PendingCalls() > 0 || scene.inAnimate) return false;
    if (!mode.drags) return !setup.flow->resultWindow.empty() || !setup.flow->maskShown;
    return !scene.inStage || scene.phase == GamePhase::Prepare;
}

void Play(Setup& setup, const Mode& mode) {
    auto& host = setup.host;
    setup.flow->resultWindow.clear();
    Gameplay* scene = battletest::OpenBattleScene(host, *setup.flow, mode.battleType);
    if (!scene || !mode.start(*scene)) std::abort();
    engine::Ref<Gameplay> live(scene);
    if (mode.drags) {
        for (int i = 0; i < 400 && live && !(live->inStage && live->phase == GamePhase::Prepare); ++i) host.Step(40);
        if (!live || live->phase != GamePhase::Prepare) std::abort();  // the opening never ended
        live->OnMouseDown(Gameplay::BeadPosToBoardPos(0, 0, 0));
        host.Step(16);
        live->OnMouseDrag(Gameplay::BeadPosToBoardPos(1, 0, 0));
        host.Step(16);
        live->OnMouseUp();
    }
    // Requests and replies go over the socket in real time; everything else in 40 ms frames.
    auto& net = NetManager::Instance();
    for (int i = 0; i < kPlayFrames && live && !Settled(setup, mode, *live); ++i) {
        if (net.PendingCalls() > 0)
            setup.RunIo([&] { return net.PendingCalls() == 0; });
        else
            host.Step(40);
    }
    if (live) live->CleanUp();
    Game::Instance().Close();
    host.Step(16);
    host.Engine().SetTimeScale(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup& setup = *new Setup();  // left to the process end: sockets and scene stay up
    if (size == 0) return 0;
    {
        std::lock_guard lock(setup.mutex);
        setup.body.assign(data + 1, data + size);
    }
    setup.turnsAsked = 0;
    Play(setup, setup.modes[data[0] % setup.modes.size()]);
    return 0;
}
