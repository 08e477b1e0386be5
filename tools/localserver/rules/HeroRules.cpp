// The heroes: saved teams and their names, a level-up from the shared hero experience by the
// hero level table (no further than the player's level opens), a rank-up for its element's
// badges by the rank table, the biography gift, the support heroes offered before a battle,
// and the seven skill slots: activated one after the other for one of the hero's beads, and
// levelled for the costs of the skill level table.

#include <algorithm>
#include <set>
#include <string>

#include "CmdHero.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdSkill.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/TextChecks.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

constexpr int32_t kTeamCount = 8;       // the team setup's teams, ids 1 to 8
constexpr int32_t kTeamHeroes = 5;      // own heroes a team may field
constexpr int32_t kTeamStands = 10;     // positions 0 to 9
constexpr int32_t kTeamNameWidth = 14;
constexpr int16_t kTeamEmpty = 201;     // "队伍不能为空"
constexpr int16_t kTeamFull = 202;      // "队伍人数已满"
constexpr int16_t kHeroExpShort = 401;  // "角色经验不足"
constexpr int16_t kRankItemShort = 604;  // "突破石不足"

Proto::HeroData& HeroOf(Turn& turn, int64_t heroUid) {
    Proto::HeroData* hero = FindHero(turn.state, heroUid);
    if (!hero) Refuse(SandboxError::kWrongParam, "no hero of uid " + std::to_string(heroUid));
    return *hero;
}

const TableRow& HeroRow(Turn& turn, const Proto::HeroData& hero) {
    const TableRow* row = turn.tables["PropHero"].Find(hero.heroid());
    if (!row) Refuse(SandboxError::kWrongParam, "no hero " + std::to_string(hero.heroid()));
    return *row;
}

// The hero experience a level row asks of a hero of `quality` (SR 3, R 2, any other N).
int64_t LevelExp(const TableRow& level, int32_t quality) {
    if (quality == 3) return level.Long("expSR");
    if (quality == 2) return level.Long("expR");
    return level.Long("expN");
}

// The badges a rank row asks of a hero of `quality` (N 1, R 2, any other SR), and the badge of
// an element (water 2 to dark 5 their own, every other element the fire badge 1).
int64_t RankItems(const TableRow& rank, int32_t quality) {
    if (quality == 1) return rank.Long("needItemN");
    if (quality == 2) return rank.Long("needItemR");
    return rank.Long("needItemSR");
}
int32_t RankItemOf(int32_t element) { return element >= 2 && element <= 5 ? element : 1; }

Proto::HeroTeamData* FindTeam(Turn& turn, int32_t teamId) {
    for (auto& team : *turn.state.Get<Proto::CmdLoadHeroDataRspMsg>().mutable_heroteams())
        if (team.teamid() == teamId) return &team;
    return nullptr;
}

// The stored team of `teamId`, made empty when the account has none under that id yet.
Proto::HeroTeamData& TeamOf(Turn& turn, int32_t teamId) {
    if (teamId < 1 || teamId > kTeamCount) Refuse(SandboxError::kWrongParam, "no team " + std::to_string(teamId));
    if (Proto::HeroTeamData* team = FindTeam(turn, teamId)) return *team;
    Proto::HeroTeamData* team = turn.state.Get<Proto::CmdLoadHeroDataRspMsg>().add_heroteams();
    team->set_teamid(teamId);
    return *team;
}

// A team as saved: its own heroes (owned, each once, at most five) each on one of the ten
// stands, and at most one stand left to the support hero (uid 0).
void CheckTeam(Turn& turn, const Proto::HeroTeamData& team) {
    if (team.heroorder().empty()) Refuse(kTeamEmpty, "no hero in the team");
    if (team.heroorder_size() > kTeamHeroes) Refuse(kTeamFull, std::to_string(team.heroorder_size()) + " heroes");
    std::set<int64_t> order;
    for (int64_t uid : team.heroorder()) {
        if (!FindHero(turn.state, uid)) Refuse(SandboxError::kWrongParam, "no hero of uid " + std::to_string(uid));
        if (!order.insert(uid).second) Refuse(SandboxError::kWrongParam, "hero " + std::to_string(uid) + " twice");
    }
    std::set<int32_t> stands;
    std::set<int64_t> placed;
    int assists = 0;
    for (const auto& member : team.heroes()) {
        if (member.pos() < 0 || member.pos() >= kTeamStands) Refuse(SandboxError::kWrongParam, "no stand " + std::to_string(member.pos()));
        if (!stands.insert(member.pos()).second) Refuse(SandboxError::kWrongParam, "stand " + std::to_string(member.pos()) + " twice");
        if (member.herouid() == 0) {
            if (++assists > 1) Refuse(SandboxError::kWrongParam, "two support stands");
            continue;
        }
        if (!order.count(member.herouid()) || !placed.insert(member.herouid()).second)
            Refuse(SandboxError::kWrongParam, "hero " + std::to_string(member.herouid()) + " stands outside the team");
    }
}

// The skill of a hero's slot (skill 1 where the constellation table names none, as the client
// reads it).
int32_t SkillOf(Turn& turn, const Proto::HeroData& hero, int32_t index) {
    const TableRow* row = turn.tables["PropHeroConstellation"].Find2(hero.heroid(), "index", index);
    return row ? row->Int("skillId", 1) : 1;
}

int32_t SlotCount(Turn& turn) { return static_cast<int32_t>(turn.tables["PropSkillSlot"].Rows().size()); }

}  // namespace

void AddHeroRules(RuleBook& book) {
    book.On<Proto::CmdSaveHeroTeamReqMsg, Proto::CmdSaveHeroTeamRspMsg>(
        CmdCode::SaveHeroTeam, [](Turn& turn, const auto& req, auto&) {
            const Proto::HeroTeamData& sent = req.heroteam();
            CheckTeam(turn, sent);
            Proto::HeroTeamData& team = TeamOf(turn, sent.teamid());
            // A save carries no name: the stored name stays.
            const std::string name = team.name();
            team = sent;
            team.set_name(name);
            turn.note = "team " + std::to_string(sent.teamid()) + " saved";
        });

    book.On<Proto::CmdSetHeroTeamNameReqMsg, Proto::CmdSetHeroTeamNameRspMsg>(
        CmdCode::SetHeroTeamName, [](Turn& turn, const auto& req, auto&) {
            CheckName(turn, req.name(), kTeamNameWidth, true);
            TeamOf(turn, req.teamid()).set_name(req.name());
        });

    book.On<Proto::CmdLevelUpHeroReqMsg, Proto::CmdLevelUpHeroRspMsg>(
        CmdCode::LevelUpHero, [](Turn& turn, const auto& req, auto& rsp) {
            Proto::HeroData& hero = HeroOf(turn, req.herouid());
            const TableRow& heroRow = HeroRow(turn, hero);
            const SandboxTable& levels = turn.tables["PropHeroLevel"];
            const TableRow* level = levels.Find(hero.level());
            const TableRow* next = levels.Find(hero.level() + 1);
            if (!level || !next) Refuse(SandboxError::kNotReached, "the hero is at the top level");
            const int32_t playerLevel = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player().level();
            if (playerLevel < next->Int("unlockPlayerLevel"))
                Refuse(SandboxError::kNotReached, "level " + std::to_string(hero.level() + 1) + " opens at player level " +
                                                      std::to_string(next->Int("unlockPlayerLevel")));
            const int64_t cost = LevelExp(*level, heroRow.Int("quality"));
            auto& heroes = turn.state.Get<Proto::CmdLoadHeroDataRspMsg>();
            if (heroes.heroexp() < cost) Refuse(kHeroExpShort, "holds " + std::to_string(heroes.heroexp()) + " of " + std::to_string(cost));
            heroes.set_heroexp(static_cast<int32_t>(heroes.heroexp() - cost));
            hero.set_level(hero.level() + 1);
            rsp.set_level(hero.level());
            rsp.set_heroexp(heroes.heroexp());
            turn.note = "level " + std::to_string(hero.level()) + " for " + std::to_string(cost) + " hero experience";
        });

    book.On<Proto::CmdRankUpHeroReqMsg, Proto::CmdRankUpHeroRspMsg>(
        CmdCode::RankUpHero, [](Turn& turn, const auto& req, auto& rsp) {
            Proto::HeroData& hero = HeroOf(turn, req.herouid());
            const TableRow& heroRow = HeroRow(turn, hero);
            const SandboxTable& ranks = turn.tables["PropHeroRank"];
            const TableRow* rank = ranks.Find(hero.ranklv());
            if (!rank || !ranks.Find(hero.ranklv() + 1)) Refuse(SandboxError::kNotReached, "the hero is at the top rank");
            const int64_t need = RankItems(*rank, heroRow.Int("quality"));
            if (need <= 0) Refuse(SandboxError::kNotReached, "the rank takes no further step");
            const int32_t badge = RankItemOf(heroRow.Int("element"));
            if (ItemCount(turn.state, badge) < need) Refuse(kRankItemShort, "too few of item " + std::to_string(badge));
            PayItem(turn, badge, need);
            hero.set_ranklv(hero.ranklv() + 1);
            rsp.set_ranklv(hero.ranklv());
        });

    // The gift is the reward group its quality row names (PropHeroQuality.meetGift).
    book.On<Proto::CmdTakeHeroGiftReqMsg, Proto::CmdTakeHeroGiftRspMsg>(
        CmdCode::TakeHeroGift, [](Turn& turn, const auto& req, auto&) {
            Proto::HeroData& hero = HeroOf(turn, req.herouid());
            if (hero.gift()) Refuse(SandboxError::kAlreadyTaken, "the gift was taken");
            const TableRow* quality = turn.tables["PropHeroQuality"].Find(HeroRow(turn, hero).Int("quality"));
            const auto given = quality ? GrantGroup(turn, quality->Int("meetGift")) : std::vector<Proto::RewardData>();
            hero.set_gift(true);
            if (!given.empty()) turn.ShowRewards(given);
        });

    // The lenders are the account's; every saved team whose lender is still offered gets that
    // lender's hero again, a team whose lender is gone loses its support hero.
    book.On<Proto::CmdGetAssistInfoReqMsg, Proto::CmdGetAssistInfoRspMsg>(
        CmdCode::GetAssistInfo, [](Turn& turn, const auto&, auto& rsp) {
            const auto& kept = turn.state.Get<Proto::CmdGetAssistInfoRspMsg>();
            *rsp.mutable_assistplayers() = kept.assistplayers();
            rsp.set_skip(false);
            for (auto& team : *turn.state.Get<Proto::CmdLoadHeroDataRspMsg>().mutable_heroteams()) {
                if (team.assistplayerid() == 0) continue;
                Proto::TeamAssistData* refreshed = rsp.add_teamassists();
                refreshed->set_teamid(team.teamid());
                const Proto::AssistPlayerData* lender = nullptr;
                for (const auto& offered : kept.assistplayers())
                    if (offered.playerid() == team.assistplayerid()) lender = &offered;
                if (lender)
                    *refreshed->mutable_assisthero() = lender->assisthero();
                else
                    team.set_assistplayerid(0);
            }
        });

    book.On<Proto::CmdActivateSkillReqMsg, Proto::CmdActivateSkillRspMsg>(
        CmdCode::ActivateSkill, [](Turn& turn, const auto& req, auto&) {
            Proto::HeroData& hero = HeroOf(turn, req.herouid());
            if (req.index() != hero.constellation())
                Refuse(SandboxError::kWrongParam, "slot " + std::to_string(req.index()) + " is not the next to open");
            if (hero.constellation() >= SlotCount(turn)) Refuse(SandboxError::kNotReached, "every slot is open");
            PayItem(turn, hero.heroid(), 1);
            hero.set_constellation(hero.constellation() + 1);
            while (hero.skilllevels_size() < hero.constellation()) hero.add_skilllevels(1);
        });

    book.On<Proto::CmdLevelUpSkillReqMsg, Proto::CmdLevelUpSkillRspMsg>(
        CmdCode::LevelUpSkill, [](Turn& turn, const auto& req, auto&) {
            Proto::HeroData& hero = HeroOf(turn, req.herouid());
            const int32_t index = req.index();
            if (index < 0 || index >= hero.skilllevels_size()) Refuse(SandboxError::kWrongParam, "no slot " + std::to_string(index));
            if (index >= hero.constellation()) Refuse(SandboxError::kNotReached, "slot " + std::to_string(index) + " is locked");
            const int32_t skill = SkillOf(turn, hero, index);
            const int32_t level = hero.skilllevels(index);
            const SandboxTable& levels = turn.tables["PropSkillLevel"];
            const TableRow* row = levels.Find2(skill, "level", level);
            if (!row || !levels.Find2(skill, "level", level + 1)) Refuse(SandboxError::kNotReached, "the skill is at its top level");
            PayAll(turn, CostsOf(*row));
            hero.set_skilllevels(index, level + 1);
        });
}

}  // namespace localserver
