// The command table against the protocol's list of modules and commands, the generated
// enumerations and the schema files linked into the program.

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "CmdMessage.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/protocol/Proto.h"
#include "game/protocol/SchemaFiles.h"

namespace {

using game::RequestBody;

// Checked at compile time, so a changed constant stops the build before a test can run. The second
// half of the 2704 check also needs ModuleOfCommand to be usable in a constant expression, and
// ties an id to its module: 2704 falls under module 27.
static_assert(game::CmdCode::LevelUpHero == 403);
static_assert(game::CmdCode::HeartBeat == 0);
static_assert(game::CmdCode::OrderPay == 2704 && game::ModuleOfCommand(2704) == game::CmdModule::Pay);
static_assert(game::CmdModule::PlayStyle == 34);

// Every module with its commands, as the protocol lists them: "value name: command id, ...".
const char* const kModuleTable = R"(
0 System: HeartBeat 0, GetProtocolVersion 1, PushText 2
1 Account: Login 100, Relogin 101, LoginWithToken 102, LoginSdkBelvatt 103, RebindAccount 104, PushLoginSdkBelvattResult 105
2 Gameplay: StartGameplay 200, GameTurn 201, StartGameplayFormLesson 202, GameTurnFormLesson 203, StartGameplayComboChallenge 204, GameTurnComboChallenge 205, StartGameplayGuide 206, GameTurnGuide 207, StartGameplayTrainCombat 208, GameTurnTrainCombat 209, StartGameplayDungeon 210, GameTurnDungeon 211, QuickPassDungeon 212, StartGameplayTrial 213, GameTurnTrial 214, QuickPassTrial 215, AimTarget 216, PushGameResultMainStage 217, UseFrontSkill 218, StartGameplayChallenge 219, GameTurnChallenge 220
3 Player: LoadPlayerData 300, PushPlayerLevel 301, PushPlayerInfo 302, ChangePlayerName 303, ChangeSignature 304, ChangeAvatar 305, ChangeAssistHero 306, LoadPlayerInfo 307, ChangeHomeHero 308
4 Hero: LoadHeroData 400, SaveHeroTeam 401, PushAddHero 402, LevelUpHero 403, RankUpHero 404, PushHeroExp 405, SetHeroTeamName 406, TakeHeroGift 407, GetAssistInfo 408, PushHeroConstellation 409
5 Debug: LoadDebugCmdData 501, ExecuteDebugCmd 502, PushDebugInfo 503, LoadDebugContentData 504
6 Item: LoadItemData 600, PushUpdateItem 601, UseItem 602, UseItemChoose 603
7 Stage: LoadStageData 700, UnlockStage 701, ReceivePlotReward 702, CompleteStage 703, ReceiveChallengeReward 704, LoadChallengeStageRanking 705, PushEnergyUpdate 706, BuyEnergy 707
8 Currency: LoadCurrencyData 800, PushUpdateCurrency 801
9 Draw: DrawHero 900, LoadDrawData 901, LoadActivityPool 902, LoadDrawLog 903
10 Quest: LoadQuestData 1000, PushUpdateQuest 1001, CompleteQuest 1002
11 Reward: PushReward 1100
12 Train: LoadTrainData 1200, ReceiveComboReward 1201, LoadCombatRanking 1202, ReceiveDailyCombatRankReward 1203
13 Setting: LoadSettingData 1300, SaveBattleSetting 1301
14 Chat: SendChat 1400, PushChat 1401
15 Achievement: LoadAchievementData 1500, PushAchievementValue 1501, PushAchievementTaskUpdate 1502, CompleteAchievementTask 1503, CompleteAllAchievementTask 1504
16 Guide: LoadGuideData 1600, PushUpdateGuide 1601, CompleteGuide 1602
17 Dungeon: LoadDungeonData 1700
18 Wonderland: LoadWonderlandData 1800, CheckSpecialReward 1801, ReceiveBuildingReward 1802, ReceiveAllBuildingReward 1803, LevelUpBuilding 1804, SelectBuildingAppearance 1805, BuyWonderlandShopItem 1806, PushWonderlandShopUpdate 1807
19 Friend: LoadFriendData 1900, SearchFriend 1901, RequestFriend 1902, PushFriendRequest 1903, AcceptFriend 1904, DeclineFriend 1905, AcceptAllFriend 1906, DeclineAllFriend 1907, DeleteFriend 1908, LoadMessages 1909, LeaveMessage 1910, PushNewMessage 1911, SendGift 1912, PushGift 1913, TakeGift 1914, TakeAllGift 1915, SendAllGift 1916, PushAddFriend 1917, PushDeleteFriend 1918, DeleteMessage 1919, CheckMessage 1920, PushTakeGiftTimes 1921
20 Trial: BuyTrialQuickPass 2001, ReceiveTrialReward 2002, LoadTrialRanking 2003
21 Mission: LoadMissionData 2100, PushUpdateMission 2101, StartMission 2102, CompleteMission 2103, CompleteAllMission 2104, SpeedUpMission 2105, RefreshMission 2106
22 Equip: LoadEquipData 2200, PushUpdateEquip 2201, IdentifyEquip 2202, EquipEquip 2203, RefineEquip 2204, RefineEquipSave 2205, RefineEquipReset 2206, UpStarEquip 2207, UpLevelEquip 2208, BreakLimitEquip 2209, LockEquip 2210
23 Skill: ActivateSkill 2300, LevelUpSkill 2301
24 Store: LoadStoreData 2400, BuyStoreItem 2401, PushStorePack 2402, BuyStorePack 2403
25 Ranking: LoadRanking 2500, LoadRankingAppend 2501, RespectTopRank 2502, LoadRankingData 2503
26 Mail: LoadMailData 2600, PushNewGlobalMail 2601, ReadMail 2602, DeleteMail 2603, TakeMailAttachment 2604, DeleteAllMail 2605, LoadNewGlobalMail 2606, OpenMailList 2607, TakeAllAttachment 2608, PushNewMail 2609
27 Pay: LoadPayData 2700, PushOrderComplete 2701, QueryOrder 2702, TakeMonthCardReward 2703, OrderPay 2704, PushPayOpen 2705
28 Functionality:
29 Craft: CraftStart 2901
30 Redeem: RedeemCode 3000
31 Commission: LoadCommissionData 3100, AcceptCommission 3101, CompleteCommission 3102, GiveUpCommission 3103, TakeDailyActiveReward 3104, PushUpdateCommissionState 3105
32 BattlePass: LoadBattlePassData 3200, PushUpdateBattlePassData 3201, ReceiveBattlePassReward 3202, CompleteBattlePassTask 3203, BuyBattlePassLevel 3204, CompleteAllBattlePassTask 3205
33 Activity: LoadActivityData 3300, ReceiveFirstPayReward 3302, ReceiveFirstLoginReward 3303
34 PlayStyle: LoadPlayStyleData 3400
)";

// The expected side of the comparison, keyed by number so that lookups and iteration follow id
// order. A module without commands still gets its entry in modules.
struct Listed {
    std::map<int32_t, std::string> modules;
    std::map<int32_t, std::pair<std::string, int32_t>> commands;  // id -> name, listed module
    // Counts the pairs read, repeats included. The map keeps one entry per id, so a difference
    // between this count and commands.size() reveals a repeated id.
    int commandEntries = 0;
};

// Reads the table one module per line: number, name with a colon, then pairs of command name and
// id. "1 Account: Login 100, Relogin 101" gives module 1 and the commands 100 and 101, both stored
// with module 1.
Listed ParseModuleTable() {
    Listed listed;
    std::istringstream lines(kModuleTable);
    std::string line;
    while (std::getline(lines, line)) {
        // The raw string begins with a line break right after its opening parenthesis, so the
        // first line read is empty and would leave no name to trim below.
        if (line.empty()) continue;
        std::istringstream in(line);
        int32_t module = 0;
        std::string name;
        in >> module >> name;
        // The colon must follow the name without a space. The stream then reads "System:" as one
        // word, and dropping the last character leaves "System".
        name.pop_back();  // the colon
        listed.modules[module] = name;
        std::string command, id;
        // Stops when no complete pair is left. For "28 Functionality:" that is at once, so the
        // module is recorded with no commands.
        while (in >> command >> id) {
            // Every id but the last on its line carries a comma: "0," becomes "0", while the 2
            // that ends the System line stays as it is.
            if (id.back() == ',') id.pop_back();
            // A repeated id overwrites the earlier entry without any error here; the caller finds
            // it by comparing the counts. An id that does not begin with a number makes std::stoi
            // throw, which fails the test.
            listed.commands[std::stoi(id)] = {command, module};
            ++listed.commandEntries;
        }
    }
    return listed;
}

// Collects the ids of the commands the predicate accepts. The parameter is a plain function
// pointer, so callers can pass only lambdas without captures. Returning a set makes the
// comparisons independent of table order, and a mismatch prints both sets of ids.
std::set<int32_t> Ids(bool (*pick)(const game::CommandPolicy&)) {
    std::set<int32_t> ids;
    for (const auto& c : game::AllCommands())
        if (pick(c)) ids.insert(c.id);
    return ids;
}

TEST(CommandTable, HoldsEveryListedCommandUnderItsModule) {
    const Listed listed = ParseModuleTable();
    // The fixed totals keep a truncated or misread list from passing, since the loops below check
    // only what was parsed.
    ASSERT_EQ(listed.modules.size(), 35u);
    ASSERT_EQ(listed.commandEntries, 187);
    ASSERT_EQ(listed.commands.size(), 187u) << "an id is listed twice";

    // Equal sizes together with a successful lookup of each listed number leave no room for an
    // extra module in the program's table. The commands are handled the same way below.
    ASSERT_EQ(game::AllModules().size(), 35u);
    for (const auto& [value, name] : listed.modules) {
        // The lookup result is dereferenced next, so a missing module has to end the test with
        // ASSERT; EXPECT would carry on into a null pointer.
        const auto* module = game::FindModule(value);
        ASSERT_NE(module, nullptr) << value;
        EXPECT_EQ(module->name, name);
    }

    ASSERT_EQ(game::AllCommands().size(), 187u);
    std::set<std::string_view> names;
    for (const auto& [id, entry] : listed.commands) {
        const auto& [name, module] = entry;
        const auto* command = game::FindCommand(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(command->id, id);
        EXPECT_EQ(command->name, name);
        // The module is compared twice, once as the table entry reports it and once as worked out
        // from the bare id. Both must match the line that lists the command, so 1921 has to give
        // 19 either way.
        EXPECT_EQ(command->Module(), module) << name;
        EXPECT_EQ(game::ModuleOfCommand(id), module) << name;
        // The highest position within a module is 21, reached by 1921. A module that grows beyond
        // that needs this bound raised.
        EXPECT_LE(id % 100, 21) << name;
        EXPECT_TRUE(names.insert(command->name).second) << "name twice: " << name;
    }
    // No null check is needed here: 1100 and 2704 are both in the list, and the loop above would
    // have ended the test had either been missing.
    EXPECT_EQ(game::FindCommand(1100)->name, "PushReward");
    EXPECT_EQ(game::FindCommand(2704)->Module(), game::CmdModule::Pay);
}

TEST(CommandTable, UnknownIdsAndModulesFindNothing) {
    // Apart from negative and extreme values, these are gaps near real ids: 3 and 106 follow the
    // last command of their modules, 500 precedes the first Debug command, 2800 belongs to a
    // module without commands, and 3301 lies between 3300 and 3302. A lookup that settles for the
    // nearest entry would fail.
    for (int32_t id : {-1, 3, 99, 106, 500, 2004, 2800, 3301, 3401, 100000, INT_MIN, INT_MAX})
        EXPECT_EQ(game::FindCommand(id), nullptr) << id;
    // Modules run from 0 to 34, so 35 is the first value past the end.
    for (int32_t value : {-1, 35, INT_MAX}) EXPECT_EQ(game::FindModule(value), nullptr) << value;
}

TEST(CommandTable, HowEachCommandIsSent) {
    const std::set<int32_t> pushes = {2, 105, 217, 301, 302, 402, 405, 409, 503,
                                      601, 706, 801, 1001, 1100, 1401, 1501, 1502, 1601,
                                      1807, 1903, 1911, 1913, 1917, 1918, 1921, 2101, 2201,
                                      2402, 2601, 2609, 2701, 2705, 3105, 3201};
    const std::set<int32_t> withoutBody = {
        0, 204, 214, 215, 400, 600, 700, 704, 705, 707, 800, 901, 902,
        1000, 1200, 1202, 1203, 1300, 1500, 1504, 1600, 1700, 1800, 1803, 1900, 1906,
        1907, 1915, 1916, 1920, 2001, 2002, 2003, 2100, 2104, 2106, 2200, 2400, 2503,
        2600, 2606, 2700, 2703, 2901, 3100, 3104, 3200, 3202, 3205, 3300, 3302, 3400};
    // Kept apart from withoutBody because the table distinguishes Absent from Empty. Each command
    // has one request value, so no id may appear in both sets.
    const std::set<int32_t> emptyBody = {300, 501, 2605, 2607, 2608};
    // Seven of these start some form of gameplay. The plain StartGameplay, 200, is not among them
    // and appears in neverSent instead.
    const std::set<int32_t> blocking = {202, 204, 206, 208, 210, 213, 219, 401, 3000};
    // These are not pushes, yet their clientSends flag must be false. They are the only exceptions
    // to the rule checked in the loop below.
    const std::set<int32_t> neverSent = {1, 104, 200};
    // A set silently drops a repeated literal, so the sizes catch an id typed twice in the lists
    // above.
    ASSERT_EQ(pushes.size(), 34u);
    ASSERT_EQ(withoutBody.size(), 52u);

    EXPECT_EQ(Ids([](const auto& c) { return c.IsPush(); }), pushes);
    EXPECT_EQ(Ids([](const auto& c) { return c.request == RequestBody::Absent; }), withoutBody);
    EXPECT_EQ(Ids([](const auto& c) { return c.request == RequestBody::Empty; }), emptyBody);
    EXPECT_EQ(Ids([](const auto& c) { return c.blocksInput; }), blocking);
    // 187 commands less 34 pushes and 3 that are never sent leaves 150. Adding a command changes
    // this figure unless it is a push or never sent.
    EXPECT_EQ(Ids([](const auto& c) { return c.clientSends; }).size(), 150u);
    for (const auto& c : game::AllCommands()) {
        SCOPED_TRACE(std::string(c.name));
        // Ties the flag to the naming rule in both directions: a push must have a name starting
        // with "Push", and no other command may.
        EXPECT_EQ(c.IsPush(), c.name.starts_with("Push"));
        EXPECT_EQ(c.clientSends, !c.IsPush() && !neverSent.count(c.id));
        // Pushes are held to the 5000 default too, and 104 to the longer value although it is
        // never sent.
        EXPECT_EQ(c.replyTimeoutMs, (c.id == 103 || c.id == 104) ? 20000 : 5000);
    }
}

// Names within a generated enumeration are unique, so equal counts plus a matching name for each
// number make the two sides correspond one to one.
TEST(CommandTable, AgreesWithTheGeneratedEnumerations) {
    const auto* codes = game::Proto::CmdCode_descriptor();
    ASSERT_EQ(codes->value_count(), 187);
    // Goes by position, not by number, because the command ids have gaps.
    for (int i = 0; i < codes->value_count(); ++i) {
        const auto* value = codes->value(i);
        const auto* command = game::FindCommand(value->number());
        ASSERT_NE(command, nullptr) << value->name();
        EXPECT_EQ(command->name, value->name());
    }
    const auto* modules = game::Proto::CmdModule_descriptor();
    ASSERT_EQ(modules->value_count(), 35);
    for (int i = 0; i < modules->value_count(); ++i) {
        const auto* module = game::FindModule(modules->value(i)->number());
        ASSERT_NE(module, nullptr) << modules->value(i)->name();
        EXPECT_EQ(module->name, modules->value(i)->name());
    }
}

// Message count of every schema file, as the protocol gives them.
const std::map<std::string, int> kMessageCounts = {
    {"CmdMessage.proto", 0},
    {"CmdSystem.proto", 5},
    {"CmdAccount.proto", 11},
    {"CmdPlayer.proto", 18},
    {"CmdSetting.proto", 4},
    {"CmdReward.proto", 2},
    {"CmdCurrency.proto", 3},
    {"CmdItem.proto", 8},
    {"CmdDebug.proto", 9},
    {"CmdRedeem.proto", 2},
    {"CmdCraft.proto", 2},
    {"CmdHero.proto", 25},
    {"CmdSkill.proto", 4},
    {"CmdEquip.proto", 24},
    {"CmdGameplay.proto", 56},
    {"CmdGuide.proto", 5},
    {"CmdStage.proto", 16},
    {"CmdDungeon.proto", 4},
    {"CmdTrial.proto", 7},
    {"CmdTrain.proto", 9},
    {"CmdPlayStyle.proto", 3},
    {"CmdDraw.proto", 11},
    {"CmdStore.proto", 10},
    {"CmdPay.proto", 11},
    {"CmdBattlePass.proto", 12},
    {"CmdActivity.proto", 6},
    {"CmdAchievement.proto", 10},
    {"CmdQuest.proto", 6},
    {"CmdMission.proto", 14},
    {"CmdCommission.proto", 13},
    {"CmdMail.proto", 19},
    {"CmdFriend.proto", 40},
    {"CmdChat.proto", 3},
    {"CmdRanking.proto", 10},
    {"CmdWonderland.proto", 18},
};

TEST(SchemaFiles, FollowTheSchemaConventions) {
    const char* const listed[] = {
#include "ProtoFiles.inc"
    };
    const auto& files = game::SchemaFiles();
    // Only the number of entries in the included list is used. The names of the linked files are
    // checked against kMessageCounts in the loop.
    ASSERT_EQ(files.size(), std::size(listed)) << "a listed schema file is not linked in";
    for (const auto* file : files) {
        SCOPED_TRACE(file->name());
        // Looks up each linked file, so an unknown file ends the test, while an entry of
        // kMessageCounts with no linked file goes unnoticed.
        auto count = kMessageCounts.find(file->name());
        ASSERT_NE(count, kMessageCounts.end()) << "not a file of the protocol";
        EXPECT_EQ(file->message_type_count(), count->second);
        EXPECT_EQ(file->package(), "com.belvatt.orlisk.protocol");
        EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
        // A serialized size of zero means no option is set at all, which covers every option
        // without naming each one.
        EXPECT_EQ(file->options().ByteSizeLong(), 0u) << "no file options";
        EXPECT_EQ(file->service_count(), 0);
        EXPECT_EQ(file->extension_count(), 0);
        // A file may import CmdReward.proto or nothing; without imports the loop body does not
        // run.
        for (int i = 0; i < file->dependency_count(); ++i)
            EXPECT_EQ(file->dependency(i)->name(), "CmdReward.proto");
        EXPECT_EQ(file->enum_type_count(), file->name() == "CmdMessage.proto" ? 2 : 0);
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* type = file->message_type(i);
            EXPECT_EQ(type->nested_type_count(), 0) << type->name();
            EXPECT_EQ(type->enum_type_count(), 0) << type->name();
            // Protobuf represents a proto3 "optional" field as a synthetic oneof, which this count
            // includes, so such fields are ruled out as well.
            EXPECT_EQ(type->oneof_decl_count(), 0) << type->name();
        }
    }
}

// Works in both directions for each file: every command of the module must have its messages
// there, and every message named like a command body must belong to such a command.
TEST(SchemaFiles, EveryCommandOfALinkedFileHasItsBodies) {
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    // Maps a file name to its module, for example "CmdHero.proto" to Hero. The map keeps pointers
    // to the elements of AllModules(), so those must outlive the loop that fills it.
    std::map<std::string, const game::CmdModuleInfo*> fileModules;
    for (const auto& module : game::AllModules())
        fileModules["Cmd" + std::string(module.name) + ".proto"] = &module;

    int checkedFiles = 0;
    for (const auto* file : game::SchemaFiles()) {
        auto owner = fileModules.find(file->name());
        if (owner == fileModules.end()) continue;  // CmdMessage.proto holds the enumerations
        ++checkedFiles;
        SCOPED_TRACE(file->name());
        std::set<std::string> bodies;
        for (const auto& c : game::AllCommands()) {
            if (c.Module() != owner->second->value) continue;
            // Full name without its ending. HeartBeat leads to CmdHeartBeatReqMsg and
            // CmdHeartBeatRspMsg, each preceded by the package.
            const std::string stem = "com.belvatt.orlisk.protocol.Cmd" + std::string(c.name);
            const auto* reply = pool->FindMessageTypeByName(stem + "RspMsg");
            const auto* request = pool->FindMessageTypeByName(stem + "ReqMsg");
            // Asked of pushes as well, since a push carries its content in the RspMsg type and has
            // no ReqMsg.
            ASSERT_NE(reply, nullptr) << c.name;
            // The pool finds a message by package and name whichever file defines it, so the file
            // is compared separately to catch a body placed in another module's schema.
            EXPECT_EQ(reply->file(), file) << c.name;
            bodies.insert(reply->name());
            if (c.IsPush()) {
                EXPECT_EQ(request, nullptr) << c.name;
                continue;
            }
            ASSERT_NE(request, nullptr) << c.name;
            EXPECT_EQ(request->file(), file) << c.name;
            bodies.insert(request->name());
            // Even a command sent without a body has a request type in the schema; it must simply
            // declare no fields.
            if (c.request == RequestBody::Absent || c.request == RequestBody::Empty)
                EXPECT_EQ(request->field_count(), 0) << c.name << " is sent without fields";
        }
        // Every command body of the file belongs to a command of its module.
        for (int i = 0; i < file->message_type_count(); ++i) {
            const std::string& name = file->message_type(i)->name();
            // Other messages, such as those used as field types, do not fit this pattern and are
            // left alone. The bodies set must be complete by now, which is why this loop follows
            // the one over the commands.
            if (name.starts_with("Cmd") && (name.ends_with("ReqMsg") || name.ends_with("RspMsg")))
                EXPECT_TRUE(bodies.count(name)) << name << " names no command of the module";
        }
    }
    // Without a minimum the test would pass when no file name matched a module and nothing was
    // compared.
    EXPECT_GE(checkedFiles, 13);
}

}  // namespace
