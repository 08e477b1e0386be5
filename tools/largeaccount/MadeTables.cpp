// The tables of the large data set: the shipped heroes and equipment pieces, grown by rows
// modelled on the shipped ones.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/largeaccount/Making.h"

namespace largeaccount::making {

const char* const kSyllables[] = {"云", "月", "星", "风", "雪", "霜", "晨", "夜", "岚", "川", "海", "山",
                                  "林", "溪", "泉", "石", "松", "竹", "梅", "兰", "菊", "莲", "叶", "花",
                                  "光", "影", "火", "焰", "雷", "电", "玄", "青", "赤", "苍", "白", "墨",
                                  "金", "银", "琉", "璃", "流", "沙", "天", "河", "远", "歌", "吟", "梦",
                                  "舞", "羽", "翎", "鸣", "澜", "潮", "曦", "辰", "宇", "轩", "若", "安"};
const size_t kSyllableCount = sizeof(kSyllables) / sizeof(kSyllables[0]);

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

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

}  // namespace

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

namespace {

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
        // clang-format off
        {120, "水瓶座"}, {219, "双鱼座"}, {321, "白羊座"}, {420, "金牛座"}, {521, "双子座"}, {622, "巨蟹座"},
        {723, "狮子座"}, {823, "处女座"}, {923, "天秤座"}, {1024, "天蝎座"}, {1123, "射手座"}, {1222, "摩羯座"}};
        // clang-format on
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

}  // namespace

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

}  // namespace largeaccount::making
