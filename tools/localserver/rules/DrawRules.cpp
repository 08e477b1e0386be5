// The hero draws. Types 1 and 2 draw from the pool of their own id, type 3 from the activity
// pool the state names. Each card is an SR hero (quality 3) with the type's weight of SR
// against its weight of R (`weightSR` : `weightR`), else one of the pool's other heroes; the
// hero is then one of the pool's rows of that kind, at even odds. Guarantees, counted per type:
// the 90th card without an SR is one (srCount); in the normal draw the third card without a
// hero the player did not hold is one of those, while the pool has one (upCount); in the
// activity draw an SR card is the featured hero at even odds, and always after one that was
// not (upCount 1). The first draw of a type may be named by the account file
// ("drawFirstHeroes": {"1": heroId}), as a new account's first draw is. A hero not held comes
// as a new hero; one held comes as its fortuna beads (its quality's count), which raise a
// quality-1 hero's constellation and else come as its token items. A draw costs the type's
// tickets, or its coin price (friend points for type 2) without them; the counted types draw
// at most 2000 cards a game day.

#include <algorithm>
#include <map>
#include <set>

#include "CmdDraw.pb.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstDraw.h"
#include "game/config/ConstError.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxTime.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;
using game::ConstDraw;
using game::ConstError;

using DrawState = Proto::CmdLoadDrawDataRspMsg;

constexpr int32_t kSrQuality = 3;
constexpr int32_t kSrGuarantee = 90;
constexpr int32_t kNewHeroGuarantee = 3;
constexpr int32_t kDayLimit = 2000;
constexpr int32_t kLogPage = 10;
constexpr int32_t kLogKept = 500;

DrawState& Draws(SandboxState& state) { return state.Get<DrawState>(); }

Proto::DrawStateData& TypeState(DrawState& draws, int32_t type) {
    for (auto& entry : *draws.mutable_drawstates())
        if (entry.pool() == type) return entry;
    Proto::DrawStateData* entry = draws.add_drawstates();
    entry->set_pool(type);
    return *entry;
}

// The day's count starts over at the game day's start; every type has its state.
DrawState& Refreshed(Turn& turn) {
    DrawState& draws = Draws(turn.state);
    if (turn.now >= draws.drawrefreshtime()) {
        draws.set_drawcount(0);
        draws.set_drawrefreshtime(GameTime::NextDay(turn.now));
    }
    for (const TableRow& row : turn.tables["PropDrawType"].Rows()) TypeState(draws, row.Id());
    return draws;
}

int32_t QualityOf(const SandboxTables& tables, int32_t heroId) {
    const TableRow* hero = tables["PropHero"].Find(heroId);
    return hero ? hero->Int("quality") : 0;
}

struct Card {
    int32_t heroId = 0;
    bool sr = false;
};

class Drawer {
public:
    Drawer(Turn& turn, int32_t type, int32_t poolId, Proto::DrawStateData& counters)
        : turn(turn), type(type), counters(counters), typeRow(*turn.tables["PropDrawType"].Find(type)) {
        for (const TableRow* row : turn.tables["PropDrawPool"].All(poolId)) {
            const int32_t hero = row->Int("heroId");
            (QualityOf(turn.tables, hero) == kSrQuality ? sr : other).push_back(hero);
            if (row->Bool("up")) featured.push_back(hero);
        }
        if (sr.empty() && other.empty()) Refuse(SandboxError::kWrongParam, "pool " + std::to_string(poolId) + " holds no hero");
    }

    Card Next() {
        Card card;
        const bool srDue = counters.srcount() + 1 >= kSrGuarantee;
        if (const int32_t named = TakeNamed()) {
            card.heroId = named;
        } else {
            const int64_t weightSr = std::max(typeRow.Int("weightSR"), 0);
            const int64_t weightR = std::max(typeRow.Int("weightR"), 0);
            bool wantSr = srDue || turn.Range(1, std::max<int64_t>(weightSr + weightR, 1)) > weightR;
            if (wantSr && sr.empty()) wantSr = false;
            if (!wantSr && other.empty()) wantSr = true;
            // A hero not held yet when one is due; the SR that is due comes first.
            std::vector<int32_t> fresh;
            if (type == ConstDraw::DRAW_TYPE_NORMAL && counters.upcount() + 1 >= kNewHeroGuarantee)
                for (int32_t hero : NotHeld())
                    if (!srDue || QualityOf(turn.tables, hero) == kSrQuality) fresh.push_back(hero);
            card.heroId = !fresh.empty() ? Pick(fresh)
                          : wantSr       ? PickSr()
                                         : Pick(other);
        }
        card.sr = QualityOf(turn.tables, card.heroId) == kSrQuality;
        Count(card);
        return card;
    }

private:
    // The account file's named first hero of the type, once.
    int32_t TakeNamed() {
        nlohmann::json& named = turn.state.extra["drawFirstHeroes"];
        const std::string key = std::to_string(type);
        if (!named.is_object() || !named.contains(key)) return 0;
        const int32_t hero = named[key].is_number_integer() ? named[key].get<int32_t>() : 0;
        named.erase(key);
        return turn.tables["PropHero"].Find(hero) ? hero : 0;
    }

    int32_t PickSr() {
        if (type != ConstDraw::DRAW_TYPE_ACTIVITY || featured.empty()) return Pick(sr);
        if (counters.upcount() >= 1 || turn.Range(0, 1) == 1) return Pick(featured);
        std::vector<int32_t> rest;
        for (int32_t hero : sr)
            if (std::find(featured.begin(), featured.end(), hero) == featured.end()) rest.push_back(hero);
        return Pick(rest.empty() ? featured : rest);
    }

    int32_t Pick(const std::vector<int32_t>& heroes) {
        return heroes[static_cast<size_t>(turn.Range(0, static_cast<int64_t>(heroes.size()) - 1))];
    }

    std::vector<int32_t> NotHeld() const {
        std::vector<int32_t> out;
        for (const auto* list : {&sr, &other})
            for (int32_t hero : *list)
                if (!FindHeroById(turn.state, hero)) out.push_back(hero);
        return out;
    }

    void Count(const Card& card) {
        counters.set_srcount(card.sr ? 0 : counters.srcount() + 1);
        if (type == ConstDraw::DRAW_TYPE_NORMAL) {
            const bool fresh = !FindHeroById(turn.state, card.heroId);
            counters.set_upcount(fresh ? 0 : std::min(counters.upcount() + 1, kNewHeroGuarantee - 1));
        } else if (type == ConstDraw::DRAW_TYPE_ACTIVITY && card.sr) {
            const bool isFeatured = std::find(featured.begin(), featured.end(), card.heroId) != featured.end();
            counters.set_upcount(isFeatured ? 0 : 1);
        }
    }

    Turn& turn;
    const int32_t type;
    Proto::DrawStateData& counters;
    const TableRow& typeRow;
    std::vector<int32_t> sr, other, featured;
};

// Gives the card's hero and fills its record; the beads a held hero comes as are added to
// `beads` by hero.
void Give(Turn& turn, const Card& card, Proto::DrawData& data, std::map<int32_t, int32_t>& beads) {
    data.set_heroid(card.heroId);
    Proto::HeroData* held = FindHeroById(turn.state, card.heroId);
    if (!held) {
        NewHero(turn, card.heroId);
        data.set_newhero(true);
        return;
    }
    const int32_t quality = QualityOf(turn.tables, card.heroId);
    const TableRow* qualityRow = turn.tables["PropHeroQuality"].Find(quality);
    const int32_t count = std::max(qualityRow ? qualityRow->Int("fortunaBead") : 1, 1);
    data.set_fortunabead(count);
    if (quality == 1) {
        // The client raises a quality-1 hero's constellation by its beads itself.
        held->set_constellation(held->constellation() + count);
        return;
    }
    AddItem(turn, card.heroId, count);
    beads[card.heroId] += count;
}

void Log(Turn& turn, int32_t type, const std::vector<Card>& cards) {
    nlohmann::json& log = turn.state.extra["drawLog"];
    if (!log.is_array()) log = nlohmann::json::array();
    nlohmann::json drawn = nlohmann::json::array();
    for (auto card = cards.rbegin(); card != cards.rend(); ++card)
        drawn.push_back(nlohmann::json{{"type", type}, {"time", turn.now}, {"isHero", true}, {"id", card->heroId}});
    log.insert(log.begin(), drawn.begin(), drawn.end());
    if (log.size() > static_cast<size_t>(kLogKept)) log.erase(log.begin() + kLogKept, log.end());
}

}  // namespace

void AddDrawRules(RuleBook& book) {
    book.On<Proto::CmdLoadDrawDataReqMsg, DrawState>(CmdCode::LoadDrawData, [](Turn& turn, const auto&, DrawState& reply) {
        reply = Refreshed(turn);
        turn.note = "the draws of today";
    });

    book.On<Proto::CmdLoadActivityPoolReqMsg, Proto::CmdLoadActivityPoolRspMsg>(
        CmdCode::LoadActivityPool, [](Turn& turn, const auto&, Proto::CmdLoadActivityPoolRspMsg& reply) {
            reply.set_activitypoolid(Draws(turn.state).activitypoolid());
            turn.note = "the activity pool";
        });

    book.On<Proto::CmdLoadDrawLogReqMsg, Proto::CmdLoadDrawLogRspMsg>(
        CmdCode::LoadDrawLog,
        [](Turn& turn, const Proto::CmdLoadDrawLogReqMsg& req, Proto::CmdLoadDrawLogRspMsg& reply) {
            const nlohmann::json& log = turn.state.extra["drawLog"];
            std::vector<const nlohmann::json*> lines;
            if (log.is_array())
                for (const auto& line : log)
                    if (line.value("type", 0) == req.drawtype()) lines.push_back(&line);
            const int32_t pages = std::max<int32_t>(1, (static_cast<int32_t>(lines.size()) + kLogPage - 1) / kLogPage);
            const int32_t page = std::clamp(req.page(), 1, pages);
            for (size_t i = static_cast<size_t>(page - 1) * kLogPage; i < lines.size() && i < static_cast<size_t>(page) * kLogPage; ++i) {
                Proto::DrawLogData* entry = reply.add_drawlogs();
                entry->set_time(lines[i]->value("time", int64_t{0}));
                entry->set_ishero(lines[i]->value("isHero", true));
                entry->set_id(lines[i]->value("id", 0));
            }
            reply.set_totalpage(pages);
            reply.set_page(page);
            turn.note = "draw record page " + std::to_string(page) + " of " + std::to_string(pages);
        });

    book.On<Proto::CmdDrawHeroReqMsg, Proto::CmdDrawHeroRspMsg>(
        CmdCode::DrawHero, [](Turn& turn, const Proto::CmdDrawHeroReqMsg& req, Proto::CmdDrawHeroRspMsg& reply) {
            if (req.num() != 1 && req.num() != 10) Refuse(SandboxError::kWrongParam, "a draw is of 1 or 10");
            DrawState& draws = Refreshed(turn);
            int32_t type = req.poolid();
            if (type != ConstDraw::DRAW_TYPE_NORMAL && type != ConstDraw::DRAW_TYPE_FRIENDSHIP) {
                if (draws.activitypoolid() == 0) Refuse(ConstError::ERROR_DRAW_POOL_NO_ACTIVITY_POOL, "no activity pool");
                if (req.poolid() != draws.activitypoolid()) Refuse(ConstError::ERROR_DRAW_POOL_CHANGED, "another pool is open");
                type = ConstDraw::DRAW_TYPE_ACTIVITY;
            }
            const TableRow* typeRow = turn.tables["PropDrawType"].Find(type);
            if (!typeRow || !turn.tables["PropDraw"].Find(req.poolid()))
                Refuse(SandboxError::kWrongParam, "no pool " + std::to_string(req.poolid()));
            const bool counted = typeRow->Bool("countDraw");
            if (counted && draws.drawcount() + req.num() > kDayLimit) Refuse(ConstError::ERROR_DRAW_DAY_LIMIT, "the day's draws are made");

            const bool ten = req.num() == 10;
            const int32_t ticket = typeRow->Int("itemId");
            const int32_t tickets = typeRow->Int(ten ? "itemNum10" : "itemNum1");
            if (ticket > 0 && tickets > 0 && ItemCount(turn.state, ticket) >= tickets) {
                PayItem(turn, ticket, tickets);
            } else {
                const int32_t currency = type == ConstDraw::DRAW_TYPE_FRIENDSHIP ? game::ConstCurrency::CURRENCY_FRIEND_POINT
                                                                                 : game::ConstCurrency::CURRENCY_COIN;
                PayCurrency(turn, currency, typeRow->Int(ten ? "coin10" : "coin1"));
            }

            Proto::DrawStateData& counters = TypeState(draws, type);
            Drawer drawer(turn, type, req.poolid(), counters);
            std::vector<Card> cards;
            std::map<int32_t, int32_t> beads;
            for (int32_t i = 0; i < req.num(); ++i) {
                cards.push_back(drawer.Next());
                Give(turn, cards.back(), *reply.add_drawresult(), beads);
            }
            for (const auto& [hero, count] : beads) *reply.add_rewards() = Reward(RewardKind::kItem, hero, count);
            if (counted) draws.set_drawcount(draws.drawcount() + req.num());
            *reply.mutable_drawstate() = counters;
            reply.set_drawcount(draws.drawcount());
            reply.set_drawrefreshtime(draws.drawrefreshtime());
            Log(turn, type, cards);
            turn.Count(game::ConstTaskCond::TASK_COND_DRAW_TIMES, type, req.num());
            if (ten) turn.Count(SandboxCond::kDrawTen, type, 1);
            turn.note = std::to_string(req.num()) + " cards of pool " + std::to_string(req.poolid());
        });
}

}  // namespace localserver
