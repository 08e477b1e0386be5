#include "tools/largeaccount/LargeAccount.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace largeaccount {

namespace {

using Json = nlohmann::json;

// The sample account's day: the shipped replies' times are around it.
constexpr int64_t kNowMs = 1767225600000;  // 2026-01-01 00:00 UTC
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kDayMs = 24 * kHourMs;
// Mails of the set expire long after any run.
constexpr int64_t kExpireMs = 1893456000000;  // 2030-01-01

// Uids and player ids of what the set makes, apart from the sample's (all below 1000, players
// from 10001): heroes, pieces and stacks each in a range of their own.
constexpr int64_t kFirstHeroUid = 10001;
constexpr int64_t kFirstEquipUid = 20001;
constexpr int64_t kFirstItemUid = 30001;
constexpr int64_t kFirstPlayerId = 100001;
constexpr int64_t kSelfPlayerId = 10001;

// Characters names are made of, two a name.
const char* const kSyllables[] = {"云", "月", "星", "风", "雪", "霜", "晨", "夜", "岚", "川", "海", "山",
                                  "林", "溪", "泉", "石", "松", "竹", "梅", "兰", "菊", "莲", "叶", "花",
                                  "光", "影", "火", "焰", "雷", "电", "玄", "青", "赤", "苍", "白", "墨",
                                  "金", "银", "琉", "璃", "流", "沙", "天", "河", "远", "歌", "吟", "梦",
                                  "舞", "羽", "翎", "鸣", "澜", "潮", "曦", "辰", "宇", "轩", "若", "安"};
constexpr size_t kSyllableCount = sizeof(kSyllables) / sizeof(kSyllables[0]);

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
struct MailKind {
    const char* title;
    const char* content;
    const char* sender;
};
const MailKind kMailKinds[] = {
    {"系统补偿", "感谢你的耐心等待，请收下补偿。", "系统"}, {"活动奖励", "活动奖励已发放，请查收附件。", "系统"},
    {"每日签到", "今日签到奖励已送达。", "系统"},         {"排行结算", "本期排行已结算，奖励请查收。", "系统"},
    {"版本更新", "新版本已上线，感谢你的支持。", "系统"}, {"好友来信", "明天一起去挑战吧！", ""},
    {"节日祝福", "祝你节日快乐，冒险顺利！", "系统"},     {"挑战奖励", "挑战关卡的奖励请查收。", "系统"}};

class Random {
public:
    explicit Random(uint64_t seed) : engine(seed) {}
    // lo..hi, both included. The reduction is the set's own, so the same seed makes the same set
    // with any standard library.
    int64_t Range(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(engine() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Range(1, 100) <= percent; }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Range(0, static_cast<int64_t>(from.size()) - 1))];
    }
    template <class T, size_t N>
    const T& Pick(const T (&from)[N]) {
        return from[static_cast<size_t>(Range(0, static_cast<int64_t>(N) - 1))];
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(Range(0, static_cast<int64_t>(i) - 1))]);
    }

private:
    std::mt19937_64 engine;
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = line.find(by); at != std::string::npos; at = line.find(by, start)) {
        out.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// A table file as header names and rows of cells, written back as the reader reads it: '|'
// between cells, CR LF after each line.
struct Table {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    int Col(const std::string& column) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == column) return static_cast<int>(i);
        throw std::runtime_error(name + " has no column " + column);
    }
    std::string& Cell(std::vector<std::string>& row, const std::string& column) const {
        const size_t i = static_cast<size_t>(Col(column));
        if (row.size() <= i) row.resize(header.size());
        return row[i];
    }
    const std::string& Cell(const std::vector<std::string>& row, const std::string& column) const {
        static const std::string empty;
        const size_t i = static_cast<size_t>(Col(column));
        return i < row.size() ? row[i] : empty;
    }
    int64_t Int(const std::vector<std::string>& row, const std::string& column) const {
        const std::string& cell = Cell(row, column);
        try {
            return cell.empty() || cell == "null" ? 0 : std::stoll(cell);
        } catch (const std::exception&) {
            throw std::runtime_error(name + ": " + column + " \"" + cell + "\" is not a number");
        }
    }
    std::vector<const std::vector<std::string>*> Where(const std::string& column, int64_t value) const {
        std::vector<const std::vector<std::string>*> out;
        for (const auto& row : rows)
            if (Int(row, column) == value) out.push_back(&row);
        return out;
    }
    int64_t Max(const std::string& column) const {
        int64_t most = 0;
        for (const auto& row : rows) most = std::max(most, Int(row, column));
        return most;
    }
    std::string Text() const {
        std::string out;
        auto line = [&out](const std::vector<std::string>& cells) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (i) out += '|';
                out += cells[i];
            }
            out += "\r\n";
        };
        line(header);
        for (const auto& row : rows) line(row);
        return out;
    }
};

Table ReadTable(const std::filesystem::path& assetsRoot, const std::string& name) {
    std::string text = ReadText(assetsRoot / "Data" / "DataTable" / (name + ".txt"));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    Table table;
    table.name = name;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line.empty()) break;  // the table ends at its first empty line
        if (first) {
            table.header = Split(line, '|');
            first = false;
        } else {
            table.rows.push_back(Split(line, '|'));
        }
    }
    if (table.header.empty()) throw std::runtime_error(name + " has no header");
    return table;
}

// `cell` times `factor`, written as the shipped tables write numbers (no exponent, no zeros
// after the point); a cell that holds no number stays.
std::string Scaled(const std::string& cell, double factor, bool whole) {
    double value = 0;
    try {
        size_t used = 0;
        value = std::stod(cell, &used);
        if (used != cell.size()) return cell;
    } catch (const std::exception&) {
        return cell;
    }
    char text[64];
    if (whole) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llround(value * factor)));
        return text;
    }
    std::snprintf(text, sizeof text, "%.2f", value * factor);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The sign of a birthday, from each sign's first day ("3月21日" begins 白羊座).
std::string SignOf(int64_t month, int64_t day) {
    static const std::pair<int64_t, const char*> kSigns[] = {
        {120, "水瓶座"}, {219, "双鱼座"}, {321, "白羊座"}, {420, "金牛座"}, {521, "双子座"}, {622, "巨蟹座"},
        {723, "狮子座"}, {823, "处女座"}, {923, "天秤座"}, {1024, "天蝎座"}, {1123, "射手座"}, {1222, "摩羯座"}};
    std::string sign = "摩羯座";
    for (const auto& [from, name] : kSigns)
        if (month * 100 + day >= from) sign = name;
    return sign;
}

// Two-character names, each once, none of them in `taken`, in an order of the seed's.
std::vector<std::string> Names(Random& random, size_t count, const std::set<std::string>& taken) {
    std::vector<std::string> all;
    for (const char* a : kSyllables)
        for (const char* b : kSyllables)
            if (a != b && !taken.count(std::string(a) + b)) all.push_back(std::string(a) + b);
    if (all.size() < count) throw std::runtime_error("not enough names for " + std::to_string(count));
    random.Shuffle(all);
    all.resize(count);
    return all;
}

// The first id of a fresh thousand above every id of `table`'s `column`.
int64_t FreshThousand(const Table& table, const std::string& column) { return (table.Max(column) / 1000 + 1) * 1000 + 1; }

struct Tables {
    Table hero, constellation, item, equip, equipStar, equipStat, heroQuality, heroLevel, heroRank,
        family;
    std::vector<int64_t> madeHeroes;  // ids of the heroes made, in order
    std::vector<int64_t> allHeroes;   // every hero id of the table
    std::vector<int64_t> madeEquips;
    std::vector<int64_t> shippedEquips;  // the shipped pieces that are no material
    int64_t materialEquip = 0;           // a shipped material piece, or 0
    std::map<int64_t, std::string> heroNames;
};

void MakeHeroes(Tables& t, Random& random, int count) {
    // A made hero takes the looks, figure, character and skills of a shipped hero that has its
    // constellation skills (so every name it points at exists), and is its own in name,
    // quality and strength.
    std::vector<const std::vector<std::string>*> bases;
    for (const auto& row : t.hero.rows)
        if (!t.constellation.Where("heroId", t.hero.Int(row, "id")).empty()) bases.push_back(&row);
    if (bases.empty()) throw std::runtime_error("PropHero has no hero with constellation skills to model heroes on");
    std::vector<int64_t> qualities;
    for (const auto& row : t.heroQuality.rows) qualities.push_back(t.heroQuality.Int(row, "quality"));
    std::set<std::string> taken;
    for (const auto& row : t.hero.rows) {
        taken.insert(t.hero.Cell(row, "name"));
        t.allHeroes.push_back(t.hero.Int(row, "id"));
        t.heroNames[t.hero.Int(row, "id")] = t.hero.Cell(row, "name");
    }
    const auto names = Names(random, static_cast<size_t>(count), taken);
    const int64_t first = std::max(FreshThousand(t.hero, "id"), FreshThousand(t.item, "id"));
    std::vector<std::vector<std::string>> heroes, skills, beads;
    for (int i = 0; i < count; ++i) {
        const auto& base = *bases[static_cast<size_t>(i) % bases.size()];
        const int64_t baseId = t.hero.Int(base, "id");
        const std::string& baseName = t.hero.Cell(base, "name");
        const int64_t id = first + i;
        const std::string& name = names[static_cast<size_t>(i)];
        std::vector<std::string> row = base;
        t.hero.Cell(row, "id") = std::to_string(id);
        t.hero.Cell(row, "name") = name;
        t.hero.Cell(row, "quality") = std::to_string(random.Pick(qualities));
        t.hero.Cell(row, "usage") = std::to_string(random.Range(1, 4));
        t.hero.Cell(row, "job") = std::to_string(random.Range(1, 4));
        for (const char* stat : {"attack", "defense", "hp", "speed", "recovery"}) {
            const double factor = static_cast<double>(random.Range(80, 125)) / 100;
            const std::string column = stat;
            t.hero.Cell(row, column) = Scaled(t.hero.Cell(row, column), factor, column != "recovery");
        }
        const int64_t month = random.Range(1, 12), day = random.Range(1, 28);
        t.hero.Cell(row, "birthday") = std::to_string(month) + "月" + std::to_string(day) + "日";
        t.hero.Cell(row, "constellationName") = SignOf(month, day);
        std::string biography = t.hero.Cell(row, "biography");
        ReplaceAll(biography, baseName, name);
        t.hero.Cell(row, "biography") = biography;
        heroes.push_back(std::move(row));
        for (const auto* skill : t.constellation.Where("heroId", baseId)) {
            std::vector<std::string> copy = *skill;
            t.constellation.Cell(copy, "heroId") = std::to_string(id);
            skills.push_back(std::move(copy));
        }
        // The bead a draw of the hero gives, as the shipped heroes' beads share their hero's id.
        const auto baseBead = t.item.Where("id", baseId);
        if (!baseBead.empty()) {
            std::vector<std::string> bead = *baseBead.front();
            t.item.Cell(bead, "id") = std::to_string(id);
            t.item.Cell(bead, "name") = name + "之珠";
            t.item.Cell(bead, "desc") = "召唤到" + name + "时获得。";
            beads.push_back(std::move(bead));
        }
        t.madeHeroes.push_back(id);
        t.allHeroes.push_back(id);
        t.heroNames[id] = name;
    }
    t.hero.rows.insert(t.hero.rows.end(), heroes.begin(), heroes.end());
    t.constellation.rows.insert(t.constellation.rows.end(), skills.begin(), skills.end());
    t.item.rows.insert(t.item.rows.end(), beads.begin(), beads.end());
}

void MakeEquips(Tables& t, Random& random, int count) {
    std::vector<const std::vector<std::string>*> bases;
    for (const auto& row : t.equip.rows) {
        if (t.equip.Int(row, "material") == 0) {
            bases.push_back(&row);
            t.shippedEquips.push_back(t.equip.Int(row, "id"));
        } else if (!t.materialEquip) {
            t.materialEquip = t.equip.Int(row, "id");
        }
    }
    if (bases.empty()) throw std::runtime_error("PropEquip has no piece to model pieces on");
    const auto adjectives = Names(random, static_cast<size_t>(count), {});
    const int64_t first = FreshThousand(t.equip, "id");
    std::vector<std::vector<std::string>> pieces, stars;
    for (int i = 0; i < count; ++i) {
        const auto& base = *bases[static_cast<size_t>(i) % bases.size()];
        const int64_t id = first + i;
        std::vector<std::string> row = base;
        // The kind of piece stays the shipped one's (its last characters: 护符, 披风, 甲).
        const std::string baseName = t.equip.Cell(base, "name");
        const std::string kind = baseName.size() > 6 ? baseName.substr(6) : baseName;
        const std::string name = adjectives[static_cast<size_t>(i)] + kind;
        t.equip.Cell(row, "id") = std::to_string(id);
        t.equip.Cell(row, "name") = name;
        // The quality stays the shipped piece's: a piece starts at as many stars as its quality,
        // and the star-up costs copied below begin there.
        const double factor = static_cast<double>(random.Range(80, 130)) / 100;
        t.equip.Cell(row, "attrValue") = Scaled(t.equip.Cell(row, "attrValue"), factor, true);
        t.equip.Cell(row, "attrLvGrow") = Scaled(t.equip.Cell(row, "attrLvGrow"), factor, false);
        t.equip.Cell(row, "attrStarGrow") = Scaled(t.equip.Cell(row, "attrStarGrow"), factor, false);
        // The description is the shipped piece's: the same kind of piece, made the same way.
        pieces.push_back(std::move(row));
        for (const auto* star : t.equipStar.Where("equipId", t.equip.Int(base, "id"))) {
            std::vector<std::string> copy = *star;
            t.equipStar.Cell(copy, "equipId") = std::to_string(id);
            stars.push_back(std::move(copy));
        }
        t.madeEquips.push_back(id);
    }
    t.equip.rows.insert(t.equip.rows.end(), pieces.begin(), pieces.end());
    t.equipStar.rows.insert(t.equipStar.rows.end(), stars.begin(), stars.end());
}

Json Id(int64_t id) { return std::to_string(id); }  // int64 fields in the protobuf JSON form

struct Player {
    int64_t id;
    std::string name;
    int64_t avatar;
    int64_t level;
    std::string signature;
};

class AccountMaker {
public:
    AccountMaker(Tables& tables, Random& random, const Sizes& sizes, Json account)
        : t(tables), random(random), sizes(sizes), root(std::move(account)), replies(root["replies"]) {
        if (!replies.is_object()) throw std::runtime_error("the sample account has no replies");
        const Json& me = replies["LoadPlayerData"]["player"];
        self = Player{kSelfPlayerId, me.value("name", std::string()), me.value("avatar", 0),
                      me.value("level", 1), me.value("signature", std::string())};
        maxHeroLevel = std::max<int64_t>(1, t.heroLevel.Max("level"));
        maxRank = std::max<int64_t>(1, t.heroRank.Max("rankLv"));
    }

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
        for (int64_t id : t.madeHeroes)
            if (!held.count(id)) ids.push_back(id);
        random.Shuffle(ids);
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
            if (random.Chance(5)) hero["gift"] = true;
            heroes.push_back(std::move(hero));
        }
        madeHeroUids = wanted;
    }

    // Pieces of every kind, a share of the made ones worn by the made heroes (a slot each).
    void Equips() {
        Json& equips = replies["LoadEquipData"]["equips"];
        if (!equips.is_array()) equips = Json::array();
        std::vector<int64_t> statIds;
        for (const auto& row : t.equipStat.rows) statIds.push_back(t.equipStat.Int(row, "id"));
        const int64_t wanted = std::max<int64_t>(0, sizes.equips - static_cast<int64_t>(equips.size()));
        std::map<int64_t, std::vector<size_t>> freeBySlot;  // index in `equips`
        std::map<int64_t, int64_t> slotOf, qualityOf;
        for (const auto& row : t.equip.rows) {
            slotOf[t.equip.Int(row, "id")] = t.equip.Int(row, "slot");
            qualityOf[t.equip.Int(row, "id")] = t.equip.Int(row, "quality");
        }
        for (int64_t i = 0; i < wanted; ++i) {
            const int64_t roll = random.Range(1, 100);
            const int64_t equipId = roll <= 80 || t.shippedEquips.empty() ? random.Pick(t.madeEquips)
                                    : roll <= 95 || !t.materialEquip   ? random.Pick(t.shippedEquips)
                                                                       : t.materialEquip;
            const bool material = equipId == t.materialEquip;
            Json piece = {{"equipUid", Id(kFirstEquipUid + i)},
                          {"equipId", equipId},
                          {"level", material ? 1 : random.Range(1, 20)},
                          {"star", material ? 1 : random.Range(std::clamp<int64_t>(qualityOf[equipId], 1, 5), 5)}};
            if (!material) {
                Json stats = Json::array();
                const int64_t count = random.Range(0, 4);
                for (int64_t s = 0; s < count && !statIds.empty(); ++s) {
                    const int64_t statId = random.Pick(statIds);
                    const auto rows = t.equipStat.Where("id", statId);
                    int64_t value = 0;
                    for (int k = static_cast<int>(random.Range(0, 3)); k >= 0 && !value; --k)
                        value = t.equipStat.Int(*rows.front(), "value_" + std::to_string(k));
                    Json stat = {{"statId", statId}, {"value", value}};
                    if (random.Chance(60)) stat["active"] = true;
                    stats.push_back(std::move(stat));
                }
                if (!stats.empty()) piece["stats"] = stats;
                if (random.Chance(10)) piece["locked"] = true;
                freeBySlot[slotOf[equipId]].push_back(equips.size());
            }
            equips.push_back(std::move(piece));
        }
        // Six in ten of the made heroes wear pieces, one to five slots each.
        Json& heroes = replies["LoadHeroData"]["heroes"];
        for (size_t h = heroes.size() - madeHeroUids; h < heroes.size(); ++h) {
            if (!random.Chance(60)) continue;
            Json& hero = heroes[h];
            Json worn = Json::array();
            for (auto& [slot, free] : freeBySlot) {
                if (free.empty() || !random.Chance(70)) continue;
                Json& piece = equips[free.back()];
                free.pop_back();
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
            if (held.count(id)) continue;
            items.push_back({{"itemUid", Id(uid++)}, {"itemId", id}, {"itemNum", random.Range(1, 200)}});
        }
        if (static_cast<int64_t>(items.size()) < sizes.itemStacks)
            throw std::runtime_error("fewer items in PropItem than the stacks asked for");
    }

    Json Reward() {
        switch (random.Range(1, 3)) {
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
        for (const auto& mail : mails) id = std::max<int64_t>(id, std::stoll(mail.value("mailId", std::string("0"))));
        int64_t time = kNowMs - 3 * kDayMs;
        while (static_cast<int64_t>(mails.size()) < sizes.mails) {
            const MailKind& kind = random.Pick(kMailKinds);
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
                if (mail["state"] == 1 && random.Chance(50)) mail["attachmentTaken"] = true;
            }
            mails.push_back(std::move(mail));
        }
    }

    void Friends() {
        Json& friends = replies["LoadFriendData"]["friends"];
        if (!friends.is_array()) friends = Json::array();
        for (const auto& f : friends)
            friendList.push_back(Player{std::stoll(f.value("playerId", std::string("0"))), f.value("name", std::string()),
                                        f.value("avatar", 0), f.value("level", 1), f.value("signature", std::string())});
        while (static_cast<int64_t>(friends.size()) < sizes.friends) {
            const Player p = NewPlayer();
            Json f = {{"playerId", Id(p.id)}, {"avatar", p.avatar}, {"name", p.name}, {"level", p.level}, {"signature", p.signature}};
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
        if (friendList.empty()) return;
        const int64_t start = kNowMs - 30 * kDayMs;
        const int64_t wanted = sizes.boardMessages - static_cast<int64_t>(messages.size());
        Json made = Json::array();
        for (int64_t i = 0; i < wanted; ++i) {
            const Player& from = random.Pick(friendList);
            Json m = {{"playerId", Id(from.id)},
                      {"avatar", from.avatar},
                      {"name", from.name},
                      {"level", from.level},
                      {"message", std::string(random.Pick(kBoardLines))},
                      {"sendTime", Id(start + i * (30 * kDayMs / std::max<int64_t>(wanted, 1)))}};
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
        const int64_t selfRank = std::min<int64_t>(sizes.rankingRows, 137);
        Json ranking = Json::array();
        int64_t score = 20000;
        Json selfEntry;
        for (int64_t rank = 1; rank <= sizes.rankingRows; ++rank) {
            score -= random.Range(1, 60);
            const Player p = rank == selfRank ? self
                             : random.Chance(20) && !friendList.empty() ? random.Pick(friendList)
                                                                        : NewPlayer();
            Json entry = {{"playerId", Id(p.id)}, {"name", p.name},   {"avatar", p.avatar},         {"rank", rank},
                          {"score", score},       {"level", p.level}, {"signature", p.signature}};
            if (rank == selfRank) selfEntry = entry;
            ranking.push_back(std::move(entry));
        }
        reply["ranking"] = std::move(ranking);
        if (!selfEntry.is_null()) reply["selfRank"] = selfEntry;
        reply["rankSize"] = sizes.rankingRows;
        replies["LoadRankingAppend"] = {{"ranking", Json::array()}, {"rankSize", sizes.rankingRows}};
    }

    // The lines of the two world channels and the system's, as pushes after the join's last load.
    void Chat() {
        Json pushes = Json::array();
        for (int64_t i = 0; i < sizes.chatLines; ++i) {
            const int64_t roll = random.Range(1, 100);
            Json line;
            if (roll <= 10) {
                line = {{"channel", 4}, {"type", 3}, {"message", std::string(random.Pick(kSystemLines))}};
            } else {
                const bool own = random.Chance(5);
                const Player p = own ? self : !friendList.empty() && random.Chance(30) ? random.Pick(friendList) : NewPlayer();
                const int channel = roll <= 60 ? 1 : 2;
                if (random.Chance(10)) {
                    line = {{"channel", channel},
                            {"type", 2},
                            {"message", "恭喜" + p.name + "召唤到了" + t.heroNames[random.Pick(t.madeHeroes)] + "！"}};
                } else {
                    line = {{"channel", channel}, {"type", 1},       {"id", Id(p.id)},
                            {"avatar", p.avatar}, {"name", p.name}, {"message", std::string(random.Pick(kChatLines))}};
                }
            }
            pushes.push_back({{"PushChat", std::move(line)}});
        }
        Json& last = replies[kChatAfter];
        Json reply = last.is_object() && last.contains("pushes") ? last["reply"] : last;
        if (reply.is_null()) reply = Json::object();
        last = {{"reply", std::move(reply)}, {"pushes", std::move(pushes)}};
    }

    Tables& t;
    Random& random;
    const Sizes& sizes;
    Json root;
    Json& replies;
    Player self;
    std::vector<Player> players, friendList;
    int64_t maxHeroLevel = 1, maxRank = 1;
    size_t madeHeroUids = 0;
};

bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path temporary = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

DataSet Generate(const std::filesystem::path& assetsRoot, uint64_t seed, const Sizes& sizes) {
    Random random(seed);
    Tables t{ReadTable(assetsRoot, "PropHero"),         ReadTable(assetsRoot, "PropHeroConstellation"),
             ReadTable(assetsRoot, "PropItem"),         ReadTable(assetsRoot, "PropEquip"),
             ReadTable(assetsRoot, "PropEquipStar"),    ReadTable(assetsRoot, "PropEquipStat"),
             ReadTable(assetsRoot, "PropHeroQuality"),  ReadTable(assetsRoot, "PropHeroLevel"),
             ReadTable(assetsRoot, "PropHeroRank"),     ReadTable(assetsRoot, "PropFamilyName"),
             {}, {}, {}, {}, 0, {}};
    if (t.family.rows.empty()) throw std::runtime_error("PropFamilyName has no rows");
    MakeHeroes(t, random, sizes.tableHeroes);
    MakeEquips(t, random, sizes.tableEquips);

    const std::filesystem::path sampleFile = assetsRoot / "LocalServer" / "account.json";
    Json sample = Json::parse(ReadText(sampleFile), nullptr, false);
    if (!sample.is_object()) throw std::runtime_error(sampleFile.string() + " is no JSON object");
    Json account = AccountMaker(t, random, sizes, std::move(sample)).Make();
    account["comment"] =
        "A large account for the local game server, made by largeaccount with seed " + std::to_string(seed) +
        " from the played sample account: " + std::to_string(sizes.heroes) + " heroes, " + std::to_string(sizes.equips) +
        " pieces of equipment, " + std::to_string(sizes.itemStacks) + " item stacks, " + std::to_string(sizes.mails) +
        " mails, " + std::to_string(sizes.friends) + " friends, " + std::to_string(sizes.boardMessages) +
        " lines on the message board, " + std::to_string(sizes.rankingRows) + " ranking rows and " +
        std::to_string(sizes.chatLines) + " chat lines, pushed after the reply of " + kChatAfter +
        ". Its heroes and equipment are in the tables of the folder \"assetsOverlay\" names (relative to this "
        "file's folder), read in place of the assets' tables of the same name; the client reads them with "
        "--assets-overlay. Made anew by the build: edits are lost.";
    account["assetsOverlay"] = "..";

    DataSet set;
    for (const Table* table : {&t.hero, &t.constellation, &t.item, &t.equip, &t.equipStar})
        set.tables[table->name + ".txt"] = table->Text();
    set.account = account.dump(1) + "\n";
    return set;
}

bool Write(const DataSet& set, const std::filesystem::path& folder, std::string* error) {
    for (const auto& [name, text] : set.tables)
        if (!WriteWhole(folder / "Data" / "DataTable" / name, text, error)) return false;
    return WriteWhole(folder / "LocalServer" / "account.json", set.account, error);
}

}  // namespace largeaccount
