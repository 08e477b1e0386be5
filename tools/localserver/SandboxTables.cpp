/*
 * Loads table files into rows of string cells and answers lookups over them. Load reads the
 * overlay folder, then the assets folder, through ReadFolder into one shared, cached object; each
 * file becomes a SandboxTable that maps column names to positions and first-column ids to row
 * indexes. Numbers are parsed from the cell at each read, not at load, so a malformed number
 * surfaces as a fallback value and never as a load error. Rows point back at their table for
 * column lookups, so tables must not move.
 */
#include "tools/localserver/SandboxTables.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "game/config/DataTableReader.h"

namespace localserver {

namespace {

template <class T, class Parse>
std::vector<T> ListOf(std::string_view cell, Parse parse) {
    std::vector<T> out;
    size_t start = 0;
    while (start <= cell.size()) {
        const size_t comma = cell.find(',', start);
        const std::string_view piece = cell.substr(start, comma == std::string_view::npos ? cell.size() - start : comma - start);
        // An empty piece counts only when a comma follows it: "3,,5" gives three entries, while
        // "1,2," gives two and an empty cell gives none. The positions of later entries therefore
        // survive a blank in the middle.
        if (!piece.empty() || comma != std::string_view::npos) out.push_back(parse(piece));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// A number out of range gives the fallback, the same as text that is not a number.
int32_t IntOf(std::string_view text, int32_t fallback = 0) {
    int32_t v = 0;
    bool overflow = false;
    return game::ParseTableInt32(text, v, overflow) && !overflow ? v : fallback;
}

double DoubleOf(std::string_view text, double fallback = 0) {
    double v = 0;
    bool overflow = false;
    return game::ParseTableDouble(text, true, v, overflow) && !overflow ? v : fallback;
}

// The lines of a word list (CR LF line ends, an optional byte order mark), empty lines left out.
std::vector<std::string> WordsOf(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> words;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        // An empty word must never enter the list: searching for it succeeds in every text, so
        // HasSensitiveWord would answer true for everything.
        if (!line.empty()) words.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return words;
}

}  // namespace

// The view points into the row's own cell, so it is valid only as long as the row. An absent
// column, a short row and a "null" cell all give the same empty view; Has tells an absent column
// from a blank cell.
std::string_view TableRow::Str(std::string_view column) const {
    const int i = table ? table->ColumnOf(column) : -1;
    if (i < 0 || static_cast<size_t>(i) >= cells.size()) return {};
    const std::string& cell = cells[static_cast<size_t>(i)];
    return cell == "null" ? std::string_view() : std::string_view(cell);
}

bool TableRow::Has(std::string_view column) const { return table && table->ColumnOf(column) >= 0; }

int32_t TableRow::Int(std::string_view column, int32_t fallback) const {
    const std::string_view cell = Str(column);
    return cell.empty() ? fallback : IntOf(cell, fallback);
}

int64_t TableRow::Long(std::string_view column, int64_t fallback) const {
    const std::string_view cell = Str(column);
    int64_t v = 0;
    bool overflow = false;
    return !cell.empty() && game::ParseTableInt64(cell, v, overflow) && !overflow ? v : fallback;
}

double TableRow::Double(std::string_view column, double fallback) const {
    const std::string_view cell = Str(column);
    return cell.empty() ? fallback : DoubleOf(cell, fallback);
}

std::vector<int32_t> TableRow::Ints(std::string_view column) const {
    return ListOf<int32_t>(Str(column), [](std::string_view piece) { return IntOf(piece); });
}

std::vector<double> TableRow::Doubles(std::string_view column) const {
    return ListOf<double>(Str(column), [](std::string_view piece) { return DoubleOf(piece); });
}

int32_t TableRow::Id() const { return cells.empty() ? 0 : IntOf(cells.front()); }

SandboxTable::SandboxTable(std::string tableName, std::string text) : name(std::move(tableName)) {
    game::DataTableReader reader;
    reader.OpenText(name + ".txt", std::move(text));
    // Without a header the table stays empty, and its lookups find nothing.
    if (!reader.ReadHeader()) return;
    headers = reader.Headers();
    for (size_t i = 0; i < headers.size(); ++i) columns[headers[i]] = static_cast<int>(i);  // a repeated name: the later
    while (reader.NextLine()) {
        std::vector<std::string> cells;
        cells.reserve(headers.size());
        for (size_t i = 0; i < headers.size(); ++i) {
            game::DataTableReader::Column column{static_cast<int32_t>(i), headers[i]};
            cells.emplace_back(reader.GetString(column));
        }
        rows.emplace_back(this, std::move(cells));
    }
    // Filled only after all rows are in place, and by index, since a growing vector moves its
    // rows. Rows with equal ids keep their insertion order in the multimap, which is how All
    // returns them in file order. A first cell that is not a number files its row under 0.
    for (size_t i = 0; i < rows.size(); ++i) byId.emplace(rows[i].Id(), i);
}

int SandboxTable::ColumnOf(std::string_view column) const {
    auto it = columns.find(column);
    return it == columns.end() ? -1 : it->second;
}

const TableRow* SandboxTable::Find(int32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : &rows[it->second];
}

std::vector<const TableRow*> SandboxTable::All(int32_t id) const {
    std::vector<const TableRow*> out;
    auto [from, to] = byId.equal_range(id);
    for (auto it = from; it != to; ++it) out.push_back(&rows[it->second]);
    return out;
}

// Scans every row, as only the first column is indexed. The check for an empty cell matters when
// value is 0: a blank cell reads as 0 through Int and would otherwise match.
const TableRow* SandboxTable::FindBy(std::string_view column, int32_t value) const {
    for (const auto& row : rows)
        if (!row.Str(column).empty() && row.Int(column) == value) return &row;
    return nullptr;
}

std::vector<const TableRow*> SandboxTable::AllBy(std::string_view column, int32_t value) const {
    std::vector<const TableRow*> out;
    for (const auto& row : rows)
        if (!row.Str(column).empty() && row.Int(column) == value) out.push_back(&row);
    return out;
}

// Narrows by the indexed first key, then scans that group. Unlike FindBy, a blank second key
// counts as 0 here.
const TableRow* SandboxTable::Find2(int32_t k1, std::string_view column, int32_t k2) const {
    for (const TableRow* row : All(k1))
        if (row->Int(column) == k2) return row;
    return nullptr;
}

std::shared_ptr<const SandboxTables> SandboxTables::Load(const std::filesystem::path& assetsRoot,
                                                         const std::filesystem::path& overlayRoot) {
    static std::mutex mutex;
    static std::map<std::pair<std::filesystem::path, std::filesystem::path>, std::shared_ptr<const SandboxTables>> loaded;
    // Held through the whole read, so a second caller for the same folders waits and then gets the
    // finished tables instead of reading them again.
    std::lock_guard lock(mutex);
    // Canonical paths let different spellings of one folder share a cache entry.
    const auto key = std::make_pair(std::filesystem::weakly_canonical(assetsRoot),
                                    overlayRoot.empty() ? std::filesystem::path() : std::filesystem::weakly_canonical(overlayRoot));
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    // Enters the cache only once both folders are read, so a load that throws leaves nothing
    // behind and the next call tries again.
    auto tables = std::make_shared<SandboxTables>();
    // The overlay's tables first: a table the overlay has is not read from the assets.
    if (!key.second.empty()) tables->ReadFolder(key.second / "Data" / "DataTable");
    tables->ReadFolder(key.first / "Data" / "DataTable");
    loaded[key] = tables;
    return tables;
}

void SandboxTables::ReadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that cannot be opened yields no entries and sets ec, which is reported after the
    // loop. An overlay root without Data/DataTable therefore fails the load.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        // The folder also holds plain texts (the word list, the policies): only tables are read.
        const std::string name = entry.path().stem().string();
        if (!name.starts_with("Prop") && !name.starts_with("Config")) continue;
        // The first file read under a name wins; together with the folder order in Load this gives
        // the overlay its precedence.
        if (tables.count(name)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + entry.path().string());
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Builds the table directly inside the map node, because it can be neither copied nor
            // moved and its rows keep its address.
            tables.try_emplace(name, name, text.str());
        } catch (const std::exception& e) {
            throw std::runtime_error(entry.path().string() + ": " + e.what());
        }
    }
    if (ec) throw std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
    // The word list of the first folder that has one.
    if (std::ifstream words(folder / "SensitiveWords.txt", std::ios::binary); words && sensitiveWords.empty()) {
        std::stringstream text;
        text << words.rdbuf();
        // The lists are not merged: an overlay list with at least one word replaces the assets'
        // list entirely.
        sensitiveWords = WordsOf(text.str());
    }
}

const SandboxTable& SandboxTables::operator[](std::string_view name) const {
    // Static, so the returned reference outlives the call; callers can chain a lookup on a missing
    // table and get null or an empty list.
    static const SandboxTable kEmpty;
    auto it = tables.find(name);
    return it == tables.end() ? kEmpty : it->second;
}

// Matches bytes anywhere in the text, with case significant: the word "bad" is found in "badge"
// but not in "Bad".
bool SandboxTables::HasSensitiveWord(std::string_view text) const {
    for (const auto& word : sensitiveWords)
        if (text.find(word) != std::string_view::npos) return true;
    return false;
}

std::string SandboxTables::Text(int32_t id) const {
    const TableRow* row = (*this)["PropText"].Find(id);
    return row ? std::string(row->Str("text")) : std::string();
}

}  // namespace localserver
