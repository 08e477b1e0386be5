#pragma once
// A game account as the scripted server answers it outside the requests a test expects: the
// login of the desktop SDK with its push 105, the heartbeat, and one reply per load command of
// the join. A load it holds no reply for is answered with an empty body (the default message,
// as the local server answers); any other command is left to the test (recorded as unexpected
// when the test did not expect it).
//
// Two accounts to start from: a new player, for whom the first story and the tutorial's first
// battle are due, and a veteran past the tutorial with every explore mode open.

#include <cstdint>
#include <map>
#include <string>

#include <google/protobuf/message_lite.h>

#include "CmdAchievement.pb.h"
#include "CmdDungeon.pb.h"
#include "CmdGuide.pb.h"
#include "CmdHero.pb.h"
#include "CmdMission.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdQuest.pb.h"
#include "CmdSetting.pb.h"
#include "CmdStage.pb.h"
#include "CmdTrain.pb.h"
#include "CmdCurrency.pb.h"
#include "game/protocol/Proto.h"
#include "tests/support/FakeGameServer.h"

namespace testsupport {

class ScriptedAccount {
public:
    // Account 20001: level 1, no name, no stage and no guide passed, three heroes (1001, 1002,
    // 1003) in team 1; the login says the tutorial's first battle is due.
    static ScriptedAccount NewPlayer();
    // Account 10001 "旅人": level 30, stage 4 and challenge stage 2 passed, guides 1 to 3 done,
    // energy 200, lesson 2 current, trial floor 1 passed, five heroes in team 1.
    static ScriptedAccount Veteran();

    std::string token = "scripted-token";
    bool newGuide = false;
    game::Proto::CmdLoadPlayerDataRspMsg player;
    game::Proto::CmdLoadStageDataRspMsg stage;
    game::Proto::CmdLoadGuideDataRspMsg guide;
    game::Proto::CmdLoadHeroDataRspMsg heroes;
    game::Proto::CmdLoadCurrencyDataRspMsg currency;
    game::Proto::CmdLoadSettingDataRspMsg setting;
    game::Proto::CmdLoadTrainDataRspMsg train;
    game::Proto::CmdLoadQuestDataRspMsg quests;
    game::Proto::CmdLoadMissionDataRspMsg missions;
    game::Proto::CmdLoadDungeonDataRspMsg dungeons;
    game::Proto::CmdLoadAchievementDataRspMsg achievements;
    // Replies of further load commands, by command id.
    std::map<int32_t, Bytes> otherLoads;

    // Makes the account the server's answer to what no expectation takes.
    void InstallOn(FakeGameServer& server) const;
};

}  // namespace testsupport
