/*
 * Builds two ready accounts as load replies and makes them a fake server's fallback. A factory
 * fills the messages, a test may then change them, and InstallOn serializes them, so changes made
 * after that call do not reach the server. A request is tried against the scripted replies first,
 * then the sample account, and last an empty body for load commands.
 */
#include "tests/support/ScriptedAccount.h"

#include <memory>
#include <optional>
#include <string_view>

#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "tools/localserver/SampleAccount.h"

namespace testsupport {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

namespace {

void AddHero(Proto::CmdLoadHeroDataRspMsg& heroes, int64_t uid, int32_t heroId, int32_t level) {
    Proto::HeroData* hero = heroes.add_heroes();
    hero->set_herouid(uid);
    hero->set_heroid(heroId);
    hero->set_level(level);
    hero->set_ranklv(1);
    // Every hero gets seven skills, each at level 1.
    for (int i = 0; i < 7; ++i) hero->add_skilllevels(1);
}

// Team 1 with the heroes standing on the given stands, in that order; it is the battle team.
void AddTeam(Proto::CmdLoadHeroDataRspMsg& heroes, std::initializer_list<std::pair<int32_t, int64_t>> members) {
    Proto::HeroTeamData* team = heroes.add_heroteams();
    team->set_teamid(1);
    for (auto [pos, uid] : members) {
        Proto::TeamHero* member = team->add_heroes();
        member->set_pos(pos);
        member->set_herouid(uid);
        // The order list follows the order of the arguments, not the stand numbers. The uids are
        // not checked here, so they must be those given to AddHero.
        team->add_heroorder(uid);
    }
    heroes.mutable_heroteaminfodata()->set_battleteamid(1);
}

bool IsLoadCommand(int32_t cmd) {
    // The kind of a command is told by its name in the command table, so an id that is not in the
    // table counts as no load.
    for (const auto& command : game::AllCommands())
        if (command.id == cmd) return std::string_view(command.name).starts_with("Load");
    return false;
}

// The token goes into the JSON as it stands, without escaping, so it must hold no quote or
// backslash.
std::string AccountFile(const std::string& token, bool newGuide) {
    return std::string(R"({"accountName": "scripted", "token": ")") + token + R"(", "newGuide": )" +
           (newGuide ? "true" : "false") + "}";
}

}  // namespace

ScriptedAccount ScriptedAccount::NewPlayer() {
    ScriptedAccount account;
    account.token = "new-player-token";
    account.newGuide = true;
    Proto::PlayerData* me = account.player.mutable_player();
    me->set_id(20001);
    me->set_level(1);
    me->set_avatar(1001);
    me->set_homeheroid(1001);
    account.stage.set_energy(60);
    AddHero(account.heroes, 101, 1001, 1);
    AddHero(account.heroes, 102, 1002, 1);
    AddHero(account.heroes, 103, 1003, 1);
    AddTeam(account.heroes, {{1, 101}, {3, 102}, {7, 103}});
    account.currency.set_coin(100);
    account.setting.set_showhint(true);
    account.train.set_formlessonid(1);
    return account;
}

ScriptedAccount ScriptedAccount::Veteran() {
    ScriptedAccount account;
    account.token = "veteran-token";
    Proto::PlayerData* me = account.player.mutable_player();
    me->set_id(10001);
    me->set_name("旅人");
    me->set_level(30);
    me->set_avatar(1001);
    me->set_homeheroid(1001);
    account.stage.set_stageid(4);
    account.stage.set_challengestageid(2);
    account.stage.set_challengeprogresslastreward(1);
    account.stage.set_energy(200);
    for (int32_t id : {1, 2, 3}) account.guide.add_completedguides(id);
    // Gives uids 101 to 105 to heroes 1001 to 1005, all at level 20; the team below refers to
    // these uids.
    for (int32_t i = 0; i < 5; ++i) AddHero(account.heroes, 101 + i, 1001 + i, 20);
    AddTeam(account.heroes, {{1, 101}, {3, 102}, {6, 103}, {7, 104}, {8, 105}});
    account.currency.set_coin(5000);
    account.currency.set_gold(10000);
    account.setting.set_showhint(true);
    account.train.set_formlessonid(1);
    account.train.set_trialstageid(1);
    return account;
}

void ScriptedAccount::InstallOn(FakeGameServer& server) const {
    std::string error;
    auto login = localserver::SampleAccount::Parse(AccountFile(token, newGuide), &error);
    // An account that cannot be parsed throws before the server is touched, so no half-installed
    // fallback stays behind.
    if (!login) throw std::runtime_error("scripted account: " + error);
    // Starts from otherLoads, so a typed message put below replaces an entry there with the same
    // command id. The copy is shared with the handler and does not depend on this object's
    // lifetime.
    auto replies = std::make_shared<std::map<int32_t, Bytes>>(otherLoads);
    auto put = [&replies](int32_t cmd, const google::protobuf::MessageLite& message) {
        (*replies)[cmd] = Serialize(message);
    };
    put(CmdCode::LoadPlayerData, player);
    put(CmdCode::LoadStageData, stage);
    put(CmdCode::LoadGuideData, guide);
    put(CmdCode::LoadHeroData, heroes);
    put(CmdCode::LoadCurrencyData, currency);
    put(CmdCode::LoadSettingData, setting);
    put(CmdCode::LoadTrainData, train);
    put(CmdCode::LoadQuestData, quests);
    put(CmdCode::LoadMissionData, missions);
    put(CmdCode::LoadDungeonData, dungeons);
    put(CmdCode::LoadAchievementData, achievements);
    // The handler holds the sample account and the replies through shared pointers, so both live
    // as long as it does, and copies of it would share one account state.
    server.Fallback([account = std::make_shared<localserver::SampleAccount>(std::move(*login)), replies](
                        localserver::GameServer& s, const Request& r) {
        // Looked up before the sample account is asked, so a scripted load wins over the answer
        // the sample account might give.
        if (auto it = replies->find(r.cmd); it != replies->end()) {
            s.SendReply(r.connection, r.cmd, r.order, 0, true, it->second);
            return true;
        }
        if (account->Handle(s, r)) return true;
        // False tells the server that nothing here took the request; a load command instead goes
        // on to the empty reply, so a join does not wait for it.
        if (!IsLoadCommand(r.cmd)) return false;
        s.SendReply(r.connection, r.cmd, r.order, 0, true, {});
        return true;
    });
}

}  // namespace testsupport
