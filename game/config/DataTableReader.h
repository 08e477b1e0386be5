#pragma once
// DataTableReader: reads one configuration table text, top to bottom, once.
//
// The format: lines end with CR LF (a lone CR or LF is an ordinary character of a line); the
// first line is the header, its names separated by '|' and trimmed of white space; every
// further line is a row whose cells, separated by '|' and never trimmed, belong to the header
// names by position (missing cells read as the empty text, extra cells are ignored, a
// repeated name answers its later column). The table ends at the end of the text or at the
// first empty line. A UTF-8 byte-order mark before the header is skipped; a text that has LF
// line ends but no CR LF anywhere is refused, since it would read as one single line (a header
// and no rows). A lone LF inside a row is an ordinary character of its cell; the loaders of
// keyed tables look at such cells for rows whose CR was lost (LostRowEndCheck).
//
// Calling order: Open (await it), ReadHeader once, then NextLine until it answers false,
// reading the row's cells with the getters after each true. Every failure is a
// DataTableError thrown out of Open or out of a getter; the reader catches nothing.
//
// Getters come in two forms: by column name, and by a Column found once after the header
// (the record classes resolve their columns once per table, not once per cell).

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Task.h"
#include "game/config/DataTableError.h"

namespace game {

namespace table_detail {

// Most number cells are a few plain digits: those skip the full syntax (which gives the same
// value for them). False for anything else.
inline bool PlainDigits(std::string_view cell, size_t maxDigits, uint64_t& out) {
    const size_t n = cell.size();
    if (n - 1 >= maxDigits) return false;  // no digit, or too many
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cell.data());
    uint64_t v = p[0] - static_cast<unsigned>('0');
    if (v > 9) return false;
    for (size_t i = 1; i < n; ++i) {
        const unsigned digit = p[i] - static_cast<unsigned>('0');
        if (digit > 9) return false;
        v = v * 10 + digit;
    }
    out = v;
    return true;
}
// The same with an optional minus sign.
inline bool PlainInteger(std::string_view cell, size_t maxDigits, int64_t& out) {
    const char* p = cell.data();
    const char* end = p + cell.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    if (static_cast<size_t>(end - p) - 1 >= maxDigits) return false;  // no digit, or too many
    uint64_t v = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (v > 9) return false;
    while (++p != end) {
        const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        v = v * 10 + digit;
    }
    out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}
// [-]digits[.digits] with at most 15 digits in all: the mantissa and the power of ten are
// exact doubles, so one division rounds as the full syntax does. False for anything else.
inline bool PlainDecimal(std::string_view cell, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = cell.data();
    const char* end = p + cell.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    uint64_t m = 0;
    const char* digitsFrom = p;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
        if (digit > 9) break;
        m = m * 10 + digit;  // wraps only past 19 digits, which are refused below
    }
    size_t digits = static_cast<size_t>(p - digitsFrom);
    size_t fraction = 0;
    if (p != end && *p == '.') {
        const char* fractionFrom = ++p;
        for (; p != end; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
            if (digit > 9) break;
            m = m * 10 + digit;
        }
        fraction = static_cast<size_t>(p - fractionFrom);
        digits += fraction;
    }
    if (p != end || digits - 1 >= 15) return false;  // another character, no digit, or too many
    double v = static_cast<double>(m);
    if (fraction) v /= kPow10[fraction];
    out = negative ? -v : v;
    return true;
}
}  // namespace table_detail

class DataTableReader {
public:
    // Asset folder of every table text.
    static constexpr std::string_view kFolder = "Assets/Data/DataTable/";

    // A column of the header: the position of the last header name equal to `name`, or -1
    // when the header does not name it.
    struct Column {
        int32_t index = -1;
        std::string_view name;
        bool Present() const { return index >= 0; }
    };

    DataTableReader() = default;
    DataTableReader(const DataTableReader&) = delete;
    DataTableReader& operator=(const DataTableReader&) = delete;

    // Loads kFolder + `fileName` through the table text source.
    engine::Task<void> Open(std::string fileName);
    // Uses `text` as the table text of `fileName` (no source involved); OpenShared reads a
    // text that others hold too, without copying it.
    void OpenText(std::string fileName, std::string text);
    void OpenShared(std::string fileName, std::shared_ptr<const std::string> text);

    bool ReadHeader();
    // The next row: false at the end of the table. A row that ends with CR LF and holds no lone
    // LF goes straight to the split; any other line, and the end, take the careful way.
    bool NextLine() {
        if (!ended && !exhausted && SplitRow()) {
            rowLineFeeds = false;
            return true;
        }
        return NextLineCareful();
    }
    // Whether the row read last holds a lone LF.
    bool RowHasLineFeed() const { return rowLineFeeds; }
    // In the row read last, each cell under a header name that holds a lone LF followed by
    // nothing but a whole number (to the next LF or the cell's end), as a row's key would
    // stand after a line end that lost its CR: the cell's position and the number.
    struct KeyAfterLineFeed {
        int32_t column = 0;
        int64_t key = 0;
    };
    std::vector<KeyAfterLineFeed> KeysAfterLineFeeds() const;

    const std::vector<std::string>& Headers() const { return headers; }
    const std::string& FileName() const { return fileName; }
    // 1-based line of the row read last (0 before the first line).
    int32_t LineNumber() const { return lineNumber; }

    // `name` must outlive the Column (the record classes pass literals).
    Column Find(std::string_view name) const;

    // About how many rows NextLine will still answer true for, from the line ends in the text
    // (counted in full for a short text, in its first bytes for a long one): a loader sizes
    // its containers from it once. Never more than the lines left in the text.
    size_t RowsEstimate() const;

    int32_t GetInt(const Column& column) const {
        uint64_t v = 0;
        if (table_detail::PlainDigits(CellAt(column), 9, v)) return static_cast<int32_t>(v);  // 9 digits always fit
        return GetIntSyntax(column);
    }
    int64_t GetLong(const Column& column) const {
        uint64_t v = 0;
        if (table_detail::PlainDigits(CellAt(column), 18, v)) return static_cast<int64_t>(v);  // 18 digits always fit
        return GetLongSyntax(column);
    }
    [[gnu::always_inline]] double GetDouble(const Column& column) const {
        double v = 0;
        if (table_detail::PlainDecimal(CellAt(column), v)) return v;
        return GetDoubleSyntax(column);
    }
    float GetFloat(const Column& column) const;
    [[gnu::always_inline]] std::string GetString(const Column& column) const {
        const std::string_view cell = CellAt(column);
        if (cell.empty()) return {};
        if (RowHasBackslash() && std::memchr(cell.data(), '\\', cell.size())) return Unescape(cell);
        return std::string(cell);
    }
    bool GetBoolean(const Column& column) const { return Cell(column) == "1"; }
    bool IsNull(const Column& column) const {
        if (!column.Present()) FailMissingColumn(column);
        return Cell(column) == "null";
    }
    std::vector<int32_t> GetIntArray(const Column& column) const;
    std::vector<double> GetDoubletArray(const Column& column) const;
    std::vector<std::string> GetStringArray(const Column& column) const;
    std::vector<bool> GetBooleanArray(const Column& column) const;
    // The cell as it stands (the empty text for an absent column or a missing cell).
    std::string_view Cell(const Column& column) const { return CellAt(column); }

    int32_t GetInt(std::string_view name) const { return GetInt(Find(name)); }
    int64_t GetLong(std::string_view name) const { return GetLong(Find(name)); }
    double GetDouble(std::string_view name) const { return GetDouble(Find(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(Find(name)); }
    std::string GetString(std::string_view name) const { return GetString(Find(name)); }
    bool GetBoolean(std::string_view name) const { return GetBoolean(Find(name)); }
    bool IsNull(std::string_view name) const { return IsNull(Find(name)); }
    std::vector<int32_t> GetIntArray(std::string_view name) const { return GetIntArray(Find(name)); }
    std::vector<double> GetDoubletArray(std::string_view name) const { return GetDoubletArray(Find(name)); }
    std::vector<std::string> GetStringArray(std::string_view name) const { return GetStringArray(Find(name)); }
    std::vector<bool> GetBooleanArray(std::string_view name) const { return GetBooleanArray(Find(name)); }

private:
    // One unsigned comparison covers both an absent column (index -1) and a short row.
    std::string_view CellAt(const Column& column) const {
        const size_t i = static_cast<size_t>(static_cast<int64_t>(column.index));
        return i < cellCount ? cells[i] : std::string_view();
    }
    // Whether the row read last holds a backslash anywhere (most rows hold none, and their
    // string cells are copied without a look for escapes).
    bool RowHasBackslash() const {
        if (backslashAt < rowBegin) FindBackslash();
        return backslashAt < rowEnd;
    }
    void FindBackslash() const;
    bool TakeLine(std::string_view& line);
    bool SplitRow();
    bool NextLineCareful();
    void SplitCells(const char* start, const char* end);
    void GrowCells(size_t used);
    template <class T>
    using Parser = bool (*)(std::string_view, T&, bool&);
    template <class T>
    T Convert(const Column& column, std::string_view cell, std::string_view shown, Parser<T> parse,
              std::string_view notA, std::string_view outOfRange) const;
    template <class T>
    std::vector<T> ListOf(const Column& column, Parser<T> parse, std::string_view notA, std::string_view outOfRange) const;
    int32_t GetIntSyntax(const Column& column) const;
    int64_t GetLongSyntax(const Column& column) const;
    double GetDoubleSyntax(const Column& column) const;
    static std::string Unescape(std::string_view cell);
    [[noreturn]] void FailMissingColumn(const Column& column) const;
    [[noreturn]] void Fail(DataTableError::Kind kind, const Column& column, std::string_view cell,
                           std::string_view what) const;

    std::string fileName;
    std::shared_ptr<const std::string> owned;
    std::string_view text;
    size_t pos = 0;          // offset of the next line in `text`
    bool exhausted = false;  // the last line has been taken
    bool ended = false;      // a step answered false: the table is over
    bool lineFeeds = false;  // the line taken last holds a lone LF
    bool rowLineFeeds = false;  // the row read last holds a lone LF
    int32_t lineNumber = 0;
    size_t rowBegin = 0, rowEnd = 0;                 // the row read last, as offsets in `text`
    mutable size_t backslashAt = 0;                  // first backslash at or after some row start
    std::vector<std::string> headers;
    std::unordered_map<std::string_view, int32_t> columnOf;  // header name -> last position
    std::unique_ptr<std::string_view[]> cells;               // cells of the row read last: the first cellCount
    size_t cellCount = 0;
    size_t cellRoom = 0;
};

// What the loader of a keyed table does about rows whose CR was lost. A row (key K) whose cell
// holds a lone LF followed by nothing but a whole number D that would be the next row's key in
// order (above K, and below the key of the row read next where the keys rise there) reads as
// two rows glued into one, the second of them lost into the cell. The keys cannot prove it
// (they may skip and repeat, and a text may end in a number), so the cell stays text and the
// row is logged as a warning naming the table, the row and the column; a number that repeats
// the next row's key or stands against the order is plain text.
class LostRowEndCheck {
public:
    LostRowEndCheck(const DataTableReader& reader, std::string_view keyName) : reader(reader), keyName(keyName) {}
    // After each row, with its key.
    void Row(int64_t key) {
        if (!suspects.empty() || reader.RowHasLineFeed()) Look(key);
    }
    // After the last row.
    void End() { Judge(false, 0); }

private:
    struct Suspect {
        int64_t rowKey;
        int32_t line;
        int32_t column;
        int64_t key;
    };
    void Look(int64_t key);
    // The suspects of the row before, now that the next key (if any) is known.
    void Judge(bool hasNext, int64_t nextKey);

    const DataTableReader& reader;
    std::string_view keyName;
    std::vector<Suspect> suspects;
};

// The number syntaxes of the table format, on one cell or list element. They answer false
// for a text the syntax rejects and set `overflow` for a value outside the type's range.
bool ParseTableInt32(std::string_view text, int32_t& out, bool& overflow);
bool ParseTableInt64(std::string_view text, int64_t& out, bool& overflow);
// `groupSeparators`: a ',' between digits of the integral part is ignored (single cells).
bool ParseTableDouble(std::string_view text, bool groupSeparators, double& out, bool& overflow);
bool ParseTableFloat(std::string_view text, bool groupSeparators, float& out, bool& overflow);

}  // namespace game
