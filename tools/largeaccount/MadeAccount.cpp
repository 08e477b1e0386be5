// The account of the large data set: the played sample account grown to the sizes asked for,
// with the heroes and pieces the grown tables hold.

#include <set>

#include "tools/largeaccount/Making.h"

namespace largeaccount::making {

namespace {

// The sample account's day: the shipped replies' times are around it.
constexpr int64_t kNowMs = 1767225600000;  // 2026-01-01 00:00 UTC
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kDayMs = 24 * kHourMs;
// Mails of the set expire long after any run.
constexpr int64_t kExpireMs = 1893456000000;  // 2030-01-01

// Uids and player ids of what the set makes, apart from the sample's (all below 1000, players
// from 10001): heroes, pieces and stacks each in a range of their own.
constexpr int64_t kFirstHeroUid = 10001;
// Made heroes count up from 10001, so 10000 of them fit before the first piece's uid; pieces have
// the same room before the first stack's.
constexpr int64_t kFirstEquipUid = 20001;
constexpr int64_t kFirstItemUid = 30001;
constexpr int64_t kFirstPlayerId = 100001;
// Fixed here, not read from the sample. It equals kFirstHeroUid, which does no harm: player ids
// and hero uids go into different fields.
constexpr int64_t kSelfPlayerId = 10001;

const char* const kSignatures[] = {"一路向前", "风雨同路", "天涯何处", "月下独行", "今天也要加油", "",
                                   "收集全图鉴中", "求组队", "慢慢来", "佛系玩家", "每日必上线", ""};
const char* const kBoardLines[] = {"今天的挑战一起吗？", "好的，晚上见。", "谢谢你的助战！", "新活动开始了，冲！",
                                   "这个角色好强啊", "求带过第五关", "体力又不够了", "刚抽到了新角色",
                                   "周末一起刷秘境吧", "你的阵容好厉害", "晚安~", "早上好！"};
const char* const kChatLines[] = {"有人一起刷秘境吗？", "新人求指导", "今天的商店有好东西", "这关怎么过啊",
                                  "组队来人", "刚刚十连出了金", "体力药剂哪里买", "排行榜冲一冲",
                                  "同盟招人，活跃优先", "哈哈哈哈", "大家晚上好", "这个版本好玩",
                                  "求一个助战角色", "装备强化好贵", "明天活动几点开始？", "谢谢大佬"};
const char* const kSystemLines[] = {"服务器将于今晚进行维护，请提前下线。", "新活动已开启，快去看看吧！",
                                    "请勿相信任何非官方渠道的充值信息。", "每日任务已刷新。"};
// An empty sender marks a kind that comes from a friend: Mails puts a friend's name there and
// gives the mail no attachment.
struct MailKind {
    const char* title;
    const char* content;
    const char* sender;
};
const MailKind kMailKinds[] = {
    // clang-format off
    {"系统补偿", "感谢你的耐心等待，请收下补偿。", "系统"}, {"活动奖励", "活动奖励已发放，请查收附件。", "系统"},
    {"每日签到", "今日签到奖励已送达。", "系统"},         {"排行结算", "本期排行已结算，奖励请查收。", "系统"},
    {"版本更新", "新版本已上线，感谢你的支持。", "系统"}, {"好友来信", "明天一起去挑战吧！", ""},
    {"节日祝福", "祝你节日快乐，冒险顺利！", "系统"},     {"挑战奖励", "挑战关卡的奖励请查收。", "系统"}};
    // clang-format on

Json Id(int64_t id) { return std::to_string(id); }  // int64 fields in the protobuf JSON form

// One shape for the account's own player, the sample's friends and made players. The id is a
// number here and becomes a string through Id when written.
struct Player {
    int64_t id;
    std::string name;
    int64_t avatar;
    int64_t level;
    std::string signature;
};

// Grows the sample in place: most steps take one reply's list, keep what it holds and append until
// the size is reached, so a sample already larger is not cut. Ranking is the exception and
// replaces its list. All steps draw from the same generator, so an added, dropped or moved draw
// changes everything made after it.
class AccountMaker {
public:
    // A sample without "replies" gets a null there from operator[], which the object check then
    // turns into an error.
    AccountMaker(Tables& tables, Random& random, const Sizes& sizes, Json account)
        : t(tables), random(random), sizes(sizes), root(std::move(account)), replies(root["replies"]) {
        if (!replies.is_object()) throw std::runtime_error("the sample account has no replies");
        // The player must be an object, since value() throws on null; single fields may be missing
        // and fall back to the defaults given.
        const Json& me = replies["LoadPlayerData"]["player"];
        self = Player{kSelfPlayerId, me.value("name", std::string()), me.value("avatar", 0),
                      me.value("level", 1), me.value("signature", std::string())};
        // At least 1, so that Range(1, max) keeps its bounds in order whatever the tables hold.
        maxHeroLevel = std::max<int64_t>(1, t.heroLevel.Max("level"));
        maxRank = std::max<int64_t>(1, t.heroRank.Max("rankLv"));
    }

    // Heroes must run before Equips, which dresses the heroes it made, and Friends before Mails,
    // Board, Ranking and Chat, which pick from friendList. The result is moved out of root, so a
    // maker can be used once.
    Json Make() {
        Heroes();
        Equips();
        Items();
        Friends();
        Mails();
        Board();
        Ranking();
        Chat();
        return std::move(root);
    }

private:
    Player NewPlayer() {
        Player p;
        // The id follows from how many players were made so far, in whichever step: the first is
        // 100001, the next 100002. Names may repeat, ids do not.
        p.id = kFirstPlayerId + static_cast<int64_t>(players.size());
        const auto& family = t.family.rows[static_cast<size_t>(random.Range(0, static_cast<int64_t>(t.family.rows.size()) - 1))];
        p.name = t.family.Cell(family, "name") + kSyllables[random.Range(0, kSyllableCount - 1)] +
                 kSyllables[random.Range(0, kSyllableCount - 1)];
        p.avatar = random.Pick(t.allHeroes);
        p.level = random.Range(1, 60);
        p.signature = random.Pick(kSignatures);
        players.push_back(p);
        return p;
    }

    void Heroes() {
        Json& heroes = replies["LoadHeroData"]["heroes"];
        if (!heroes.is_array()) heroes = Json::array();
        std::set<int64_t> held;
        for (const auto& hero : heroes) held.insert(hero.value("heroId", 0));
        std::vector<int64_t> ids;
        // Only made heroes are candidates, less those the sample holds; taking them from a
        // shuffled list gives each hero at most once.
        for (int64_t id : t.madeHeroes)
            if (!held.count(id)) ids.push_back(id);
        random.Shuffle(ids);
        // Subtracted as signed numbers and held at 0, as a sample with more heroes than asked for
        // would otherwise wrap to a huge count. With 12 held and 200 asked for, 188 are made.
        const size_t wanted = static_cast<size_t>(std::max<int64_t>(0, sizes.heroes - static_cast<int64_t>(heroes.size())));
        if (ids.size() < wanted) throw std::runtime_error("more heroes owned than the tables have");
        for (size_t i = 0; i < wanted; ++i) {
            Json hero = {{"heroUid", Id(kFirstHeroUid + static_cast<int64_t>(i))},
                         {"heroId", ids[i]},
                         {"level", random.Range(1, maxHeroLevel)},
                         {"rankLv", random.Range(1, maxRank)},
                         {"constellation", random.Range(0, 6)}};
            Json skills = Json::array();
            for (int s = 0; s < 7; ++s) skills.push_back(random.Range(1, 3));
            hero["skillLevels"] = skills;
            // Flags like this one are written only when true; a missing field reads as false in
            // the protobuf JSON form.
            if (random.Chance(5)) hero["gift"] = true;
            heroes.push_back(std::move(hero));
        }
        // The made heroes are now the last this many entries of the array, which is how Equips
        // finds them.
        madeHeroUids = wanted;
    }

    // Pieces of every kind, a share of the made ones worn by the made heroes (a slot each).
    void Equips() {
        Json& equips = replies["LoadEquipData"]["equips"];
        if (!equips.is_array()) equips = Json::array();
        std::vector<int64_t> statIds;
        for (const auto& row : t.equipStat.rows) statIds.push_back(t.equipStat.Int(row, "id"));
        const int64_t wanted = std::max<int64_t>(0, sizes.equips - static_cast<int64_t>(equips.size()));
        // Indices rather than pointers, because the array may move its elements while it grows.
        // The ordered map also makes the slots come up in the same order on each run.
        std::map<int64_t, std::vector<size_t>> freeBySlot;  // index in `equips`
        std::map<int64_t, int64_t> slotOf, qualityOf;
        for (const auto& row : t.equip.rows) {
            slotOf[t.equip.Int(row, "id")] = t.equip.Int(row, "slot");
            qualityOf[t.equip.Int(row, "id")] = t.equip.Int(row, "quality");
        }
        for (int64_t i = 0; i < wanted; ++i) {
            const int64_t roll = random.Range(1, 100);
            // Of the rolls, 1 to 80 give a made piece, 81 to 95 a shipped one and 96 to 100 the
            // material. Without shipped pieces every roll gives a made one; without a material the
            // last five give a shipped one.
            const int64_t equipId = roll <= 80 || t.shippedEquips.empty() ? random.Pick(t.madeEquips)
                                    : roll <= 95 || !t.materialEquip      ? random.Pick(t.shippedEquips)
                                                                          : t.materialEquip;
            const bool material = equipId == t.materialEquip;
            // A piece has at least as many stars as its quality: quality 3 draws from 3 to 5. The
            // clamp keeps the lower bound within 1 to 5.
            Json piece = {{"equipUid", Id(kFirstEquipUid + i)},
                          {"equipId", equipId},
                          {"level", material ? 1 : random.Range(1, 20)},
                          {"star", material ? 1 : random.Range(std::clamp<int64_t>(qualityOf[equipId], 1, 5), 5)}};
            // Material pieces get no stats or lock and never enter freeBySlot, so no hero wears
            // one.
            if (!material) {
                Json stats = Json::array();
                const int64_t count = random.Range(0, 4);
                for (int64_t s = 0; s < count && !statIds.empty(); ++s) {
                    const int64_t statId = random.Pick(statIds);
                    // The id was taken from this same table, so there is a first row.
                    const auto rows = t.equipStat.Where("id", statId);
                    int64_t value = 0;
                    // Starts at a random value column and walks down to the first that is not 0:
                    // from value_2 = 0 and value_1 = 15 it takes 15. The value stays 0 if none is
                    // found down to value_0.
                    for (int k = static_cast<int>(random.Range(0, 3)); k >= 0 && !value; --k)
                        value = t.equipStat.Int(*rows.front(), "value_" + std::to_string(k));
                    Json stat = {{"statId", statId}, {"value", value}};
                    if (random.Chance(60)) stat["active"] = true;
                    stats.push_back(std::move(stat));
                }
                if (!stats.empty()) piece["stats"] = stats;
                if (random.Chance(10)) piece["locked"] = true;
                // Taken before the push below, so the size is the index this piece is about to
                // get.
                freeBySlot[slotOf[equipId]].push_back(equips.size());
            }
            equips.push_back(std::move(piece));
        }
        // Six in ten of the made heroes wear pieces, one to five slots each.
        Json& heroes = replies["LoadHeroData"]["heroes"];
        // Skips the sample's own heroes, whose equipment stays as it was: with 200 heroes, 188 of
        // them made, the loop starts at index 12.
        for (size_t h = heroes.size() - madeHeroUids; h < heroes.size(); ++h) {
            if (!random.Chance(60)) continue;
            Json& hero = heroes[h];
            Json worn = Json::array();
            for (auto& [slot, free] : freeBySlot) {
                // A slot is filled seven times in ten while pieces for it last. A hero for whom no
                // slot is filled gets no "equips" field.
                if (free.empty() || !random.Chance(70)) continue;
                Json& piece = equips[free.back()];
                // Taken off the list, so that no second hero can wear the same piece.
                free.pop_back();
                // The link is kept on both sides: the piece names its hero, and the hero's slot
                // names the piece. A change to one needs the other.
                piece["equippedHeroUid"] = hero["heroUid"];
                worn.push_back({{"slot", slot}, {"equipUid", piece["equipUid"]}});
            }
            if (!worn.empty()) hero["equips"] = worn;
        }
    }

    // One stack an item: those held stay; every other item of the table follows, the shipped
    // ones first, then the made heroes' beads.
    void Items() {
        Json& items = replies["LoadItemData"]["items"];
        if (!items.is_array()) items = Json::array();
        std::set<int64_t> held;
        for (const auto& item : items) held.insert(item.value("itemId", 0));
        int64_t uid = kFirstItemUid;
        for (const auto& row : t.item.rows) {
            if (static_cast<int64_t>(items.size()) >= sizes.itemStacks) break;
            const int64_t id = t.item.Int(row, "id");
            // The set is not extended in the loop; one stack an item therefore relies on the table
            // listing each id once.
            if (held.count(id)) continue;
            items.push_back({{"itemUid", Id(uid++)}, {"itemId", id}, {"itemNum", random.Range(1, 200)}});
        }
        if (static_cast<int64_t>(items.size()) < sizes.itemStacks)
            throw std::runtime_error("fewer items in PropItem than the stacks asked for");
    }

    Json Reward() {
        switch (random.Range(1, 3)) {
            // An amount in whole hundreds, from 100 to 5000.
            case 1: return {{"rewardType", 3}, {"rewardParam", random.Chance(50) ? 1 : 4}, {"rewardNum", random.Range(1, 50) * 100}};
            case 2: {
                const auto& row = t.item.rows[static_cast<size_t>(random.Range(0, static_cast<int64_t>(t.item.rows.size()) - 1))];
                return {{"rewardType", 4}, {"rewardParam", t.item.Int(row, "id")}, {"rewardNum", random.Range(1, 5)}};
            }
            default: return {{"rewardType", 5}, {"rewardParam", random.Pick(t.madeEquips)}, {"rewardNum", 1}};
        }
    }

    // The newest first, over the last sixty days; most read, some with their attachment taken.
    void Mails() {
        Json& mails = replies["LoadMailData"]["mails"];
        if (!mails.is_array()) mails = Json::array();
        int64_t id = 0;
        // Ids go on from the highest one held, so made mails cannot clash with the sample's.
        for (const auto& mail : mails) id = std::max<int64_t>(id, std::stoll(mail.value("mailId", std::string("0"))));
        int64_t time = kNowMs - 3 * kDayMs;
        while (static_cast<int64_t>(mails.size()) < sizes.mails) {
            const MailKind& kind = random.Pick(kMailKinds);
            // Time runs backwards while ids rise, so a later id is an older mail. Steps average
            // 4.5 hours: 300 mails cover about 1350 hours, or 56 days, beyond the three days' gap
            // at the start.
            time -= random.Range(1, 8) * kHourMs;
            const int64_t number = ++id;
            Json mail = {{"mailId", Id(number)},
                         {"title", std::string(kind.title)},
                         {"content", std::string(kind.content)},
                         {"senderName", *kind.sender || friendList.empty() ? std::string(kind.sender) : random.Pick(friendList).name},
                         {"sendTime", Id(time)},
                         {"expireTime", Id(kExpireMs)},
                         {"state", random.Chance(70) ? 1 : 0}};
            if (*kind.sender && random.Chance(60)) {
                Json attachment = Json::array();
                for (int64_t n = random.Range(1, 3); n > 0; --n) attachment.push_back(Reward());
                mail["attachment"] = attachment;
                // Only a mail in state 1 can have its attachment taken, so no unread mail shows it
                // as collected.
                if (mail["state"] == 1 && random.Chance(50)) mail["attachmentTaken"] = true;
            }
            mails.push_back(std::move(mail));
        }
    }

    void Friends() {
        Json& friends = replies["LoadFriendData"]["friends"];
        if (!friends.is_array()) friends = Json::array();
        // The sample's friends join the list first, so later steps pick them as well as the made
        // ones.
        for (const auto& f : friends)
            friendList.push_back(Player{std::stoll(f.value("playerId", std::string("0"))), f.value("name", std::string()),
                                        f.value("avatar", 0), f.value("level", 1), f.value("signature", std::string())});
        while (static_cast<int64_t>(friends.size()) < sizes.friends) {
            const Player p = NewPlayer();
            Json f = {{"playerId", Id(p.id)}, {"avatar", p.avatar}, {"name", p.name}, {"level", p.level}, {"signature", p.signature}};
            // A friend is either online or has a last logout, up to 720 hours back, never both.
            if (random.Chance(30))
                f["online"] = true;
            else
                f["lastLogoutTime"] = Id(kNowMs - random.Range(1, 30 * 24) * kHourMs);
            if (random.Chance(40)) f["giftReceived"] = true;
            if (random.Chance(40)) f["giftSend"] = true;
            friends.push_back(std::move(f));
            friendList.push_back(p);
        }
    }

    // The player's own board: the friends' lines over the last month, oldest first, one in
    // five answering an earlier writer.
    void Board() {
        Json& messages = replies["LoadMessages"]["messages"];
        if (!messages.is_array()) messages = Json::array();
        // With nobody to write lines, the board stays as the sample has it.
        if (friendList.empty()) return;
        const int64_t start = kNowMs - 30 * kDayMs;
        const int64_t wanted = sizes.boardMessages - static_cast<int64_t>(messages.size());
        // Built apart from the sample's lines, because these have to follow the older made ones.
        Json made = Json::array();
        for (int64_t i = 0; i < wanted; ++i) {
            const Player& from = random.Pick(friendList);
            Json m = {{"playerId", Id(from.id)},
                      {"avatar", from.avatar},
                      {"name", from.name},
                      {"level", from.level},
                      {"message", std::string(random.Pick(kBoardLines))},
                      {"sendTime", Id(start + i * (30 * kDayMs / std::max<int64_t>(wanted, 1)))}};
            // The first line has nothing to answer. Later ones pick from those already made, so an
            // answer always comes after its line.
            if (i > 0 && random.Chance(20)) {
                const Json& earlier = made[static_cast<size_t>(random.Range(0, i - 1))];
                m["replyToId"] = earlier["playerId"];
                m["replyToName"] = earlier["name"];
            }
            made.push_back(std::move(m));
        }
        // The shipped lines are the newest.
        for (auto& m : messages) made.push_back(std::move(m));
        messages = std::move(made);
    }

    // One list of players by falling score, the player among them.
    void Ranking() {
        Json& reply = replies["LoadRanking"];
        // Rank 137, or the last row of a shorter list.
        const int64_t selfRank = std::min<int64_t>(sizes.rankingRows, 137);
        Json ranking = Json::array();
        int64_t score = 20000;
        Json selfEntry;
        for (int64_t rank = 1; rank <= sizes.rankingRows; ++rank) {
            // At least 1 is taken off each time, so scores fall strictly and no two rows tie; the
            // first lies between 19940 and 19999.
            score -= random.Range(1, 60);
            const Player p = rank == selfRank                           ? self
                             : random.Chance(20) && !friendList.empty() ? random.Pick(friendList)
                                                                        : NewPlayer();
            // clang-format off
            Json entry = {{"playerId", Id(p.id)}, {"name", p.name},   {"avatar", p.avatar},         {"rank", rank},
                          {"score", score},       {"level", p.level}, {"signature", p.signature}};
            // clang-format on
            if (rank == selfRank) selfEntry = entry;
            ranking.push_back(std::move(entry));
        }
        reply["ranking"] = std::move(ranking);
        // Empty only when no rows were asked for; the sample's own entry then stays.
        if (!selfEntry.is_null()) reply["selfRank"] = selfEntry;
        reply["rankSize"] = sizes.rankingRows;
        // The reply above already holds the whole ranking, so a load of further rows gets an empty
        // list with the same size.
        replies["LoadRankingAppend"] = {{"ranking", Json::array()}, {"rankSize", sizes.rankingRows}};
    }

    // The lines of the two world channels and the system's, as pushes after the join's last load.
    void Chat() {
        Json pushes = Json::array();
        for (int64_t i = 0; i < sizes.chatLines; ++i) {
            // One roll decides both kind and channel: 1 to 10 is a system line, 11 to 60 goes to
            // channel 1 and 61 to 100 to channel 2.
            const int64_t roll = random.Range(1, 100);
            Json line;
            if (roll <= 10) {
                line = {{"channel", 4}, {"type", 3}, {"message", std::string(random.Pick(kSystemLines))}};
            } else {
                const bool own = random.Chance(5);
                const Player p = own                                        ? self
                                 : !friendList.empty() && random.Chance(30) ? random.Pick(friendList)
                                                                            : NewPlayer();
                const int channel = roll <= 60 ? 1 : 2;
                if (random.Chance(10)) {
                    // This line carries no sender fields; the player appears only by name within
                    // the text.
                    line = {{"channel", channel},
                            {"type", 2},
                            {"message", "恭喜" + p.name + "召唤到了" + t.heroNames[random.Pick(t.madeHeroes)] + "！"}};
                } else {
                    // clang-format off
                    line = {{"channel", channel}, {"type", 1},       {"id", Id(p.id)},
                            {"avatar", p.avatar}, {"name", p.name}, {"message", std::string(random.Pick(kChatLines))}};
                    // clang-format on
                }
            }
            pushes.push_back({{"PushChat", std::move(line)}});
        }
        Json& last = replies[kChatAfter];
        // The sample may hold the bare reply or one already wrapped with pushes. The reply is
        // copied out before the entry is overwritten below, and any pushes it had are dropped.
        Json reply = last.is_object() && last.contains("pushes") ? last["reply"] : last;
        // Null means the sample had no such reply; an empty object stands in so that the pushes
        // still have one to follow.
        if (reply.is_null()) reply = Json::object();
        last = {{"reply", std::move(reply)}, {"pushes", std::move(pushes)}};
    }

    Tables& t;
    Random& random;
    const Sizes& sizes;
    // Must be declared before replies, which refers into it: members are initialised in this
    // order. For the same reason a maker must not be copied or moved.
    Json root;
    Json& replies;
    Player self;
    // Players serves only to count the made ones for their ids; friendList is what the later steps
    // pick from.
    std::vector<Player> players, friendList;
    int64_t maxHeroLevel = 1, maxRank = 1;
    size_t madeHeroUids = 0;
};

}  // namespace

// Expects tables that MakeHeroes and MakeEquips have already grown, as the made ids are picked
// from their lists.
Json MakeAccount(Tables& t, Random& random, const Sizes& sizes, Json sample) {
    return AccountMaker(t, random, sizes, std::move(sample)).Make();
}

}  // namespace largeaccount::making
