#include "game/config/DataTableReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/config/TableSource.h"

namespace game {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Blanks, tabs and the other ASCII control white space around numbers.
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The UTF-8 forms of the Unicode white-space characters beyond ASCII (U+0085, U+00A0,
// U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
constexpr std::string_view kWideSpaces[] = {
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

size_t LeadingSpace(std::string_view s) {
    if (s.empty()) return 0;
    if (IsAsciiSpace(s.front())) return 1;
    for (auto w : kWideSpaces)
        if (s.substr(0, w.size()) == w) return w.size();
    return 0;
}

size_t TrailingSpace(std::string_view s) {
    if (s.empty()) return 0;
    if (IsAsciiSpace(s.back())) return 1;
    for (auto w : kWideSpaces)
        if (s.size() >= w.size() && s.substr(s.size() - w.size()) == w) return w.size();
    return 0;
}

std::string_view TrimUnicode(std::string_view s) {
    while (size_t n = LeadingSpace(s)) s.remove_prefix(n);
    while (size_t n = TrailingSpace(s)) s.remove_suffix(n);
    return s;
}

template <class T>
bool ParseInteger(std::string_view text, T& out, bool& overflow) {
    overflow = false;
    int64_t plain = 0;
    if (table_detail::PlainInteger(text, std::numeric_limits<T>::digits10, plain)) {
        out = static_cast<T>(plain);  // fewer digits than the type's range ever needs
        return true;
    }
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsAsciiSpace(*p)) ++p;
    while (end > p && IsAsciiSpace(end[-1])) --end;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end) return false;
    // Magnitudes up to 2^64 - 1 accumulate exactly; beyond that only the digit check goes on.
    uint64_t magnitude = 0;
    bool tooLong = false;
    for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - '0';
        if (digit > 9) return false;
        tooLong |= __builtin_mul_overflow(magnitude, 10u, &magnitude);
        tooLong |= __builtin_add_overflow(magnitude, digit, &magnitude);
    }
    using Limits = std::numeric_limits<T>;
    const uint64_t limit = negative ? static_cast<uint64_t>(Limits::max()) + 1 : static_cast<uint64_t>(Limits::max());
    if (tooLong || magnitude > limit) {
        overflow = true;
        return false;
    }
    out = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

// Checks the decimal syntax and writes the number without sign tricks or group separators
// into `clean`, for from_chars. `magnitude` is the decimal exponent of the leading non-zero
// digit (how an out-of-range result is told apart: overflow above, underflow below).
bool CleanDecimal(std::string_view text, bool groupSeparators, std::string& clean, int64_t& magnitude, bool& zero) {
    std::string_view s = TrimAscii(text);
    clean.clear();
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        if (s.front() == '-') clean.push_back('-');
        s.remove_prefix(1);
    }
    size_t i = 0;
    int64_t integralDigits = 0;  // significant digits before the point
    int64_t leadingFractionZeros = 0;
    bool anyDigit = false;
    bool nonZero = false;
    while (i < s.size()) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (c != '0' || nonZero) {
                nonZero = true;
                ++integralDigits;
            }
            clean.push_back(c);
            ++i;
        } else if (c == ',' && groupSeparators && i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9' && i + 1 < s.size() &&
                   s[i + 1] >= '0' && s[i + 1] <= '9') {
            ++i;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            anyDigit = true;
            if (!nonZero) {
                if (s[i] == '0')
                    ++leadingFractionZeros;
                else
                    nonZero = true;
            }
            clean.push_back(s[i]);
            ++i;
        }
    }
    if (!anyDigit) return false;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            if (negativeExponent) clean.push_back('-');
            ++i;
        }
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
            clean.push_back(s[i]);
            ++i;
        }
        if (i == start) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return false;
    zero = !nonZero;
    magnitude = integralDigits > 0 ? integralDigits - 1 + exponent : -(leadingFractionZeros + 1) + exponent;
    return true;
}

template <class T>
bool ParseDecimal(std::string_view text, bool groupSeparators, T& out, bool& overflow) {
    overflow = false;
    if constexpr (std::is_same_v<T, double>) {
        if (table_detail::PlainDecimal(text, out)) return true;
    }
    thread_local std::string clean;
    int64_t magnitude = 0;
    bool zero = false;
    if (!CleanDecimal(text, groupSeparators, clean, magnitude, zero)) return false;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), out, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude >= 0 && !zero) {
            overflow = true;
            return false;
        }
        out = clean.front() == '-' ? -T(0) : T(0);  // underflow: too small to be anything but zero
        return true;
    }
    return ec == std::errc() && end == clean.data() + clean.size();
}

// Splits a list cell on ',' keeping empty pieces, except one empty last piece.
template <class F>
void ForEachListElement(std::string_view cell, F&& f) {
    size_t start = 0;
    while (true) {
        size_t comma = cell.find(',', start);
        if (comma == std::string_view::npos) {
            std::string_view last = cell.substr(start);
            if (!last.empty()) f(last);
            return;
        }
        f(cell.substr(start, comma - start));
        start = comma + 1;
    }
}

// The LF bytes of `s`, counted in runs of 255 bytes into an 8-bit count: the compiler turns
// that loop into byte-wide vector compares (a count into a wider type would widen every byte).
size_t CountLineFeeds(std::string_view s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t left = s.size();
    size_t total = 0;
    while (left > 0) {
        const size_t run = std::min<size_t>(left, 255);
        uint8_t count = 0;
        for (size_t i = 0; i < run; ++i) count += p[i] == '\n';
        total += count;
        p += run;
        left -= run;
    }
    return total;
}

// How many elements ForEachListElement gives for `cell` (lists are filled with one allocation).
size_t ListElementCount(std::string_view cell) {
    if (cell.empty()) return 0;
    const size_t commas = static_cast<size_t>(std::count(cell.begin(), cell.end(), ','));
    return commas + (cell.back() == ',' ? 0 : 1);
}

std::string Shorten(std::string_view cell) {
    constexpr size_t kMax = 64;
    if (cell.size() <= kMax) return std::string(cell);
    return std::string(cell.substr(0, kMax)) + "...";
}

}  // namespace

bool ParseTableInt32(std::string_view text, int32_t& out, bool& overflow) { return ParseInteger(text, out, overflow); }
bool ParseTableInt64(std::string_view text, int64_t& out, bool& overflow) { return ParseInteger(text, out, overflow); }
bool ParseTableDouble(std::string_view text, bool groupSeparators, double& out, bool& overflow) {
    return ParseDecimal(text, groupSeparators, out, overflow);
}
bool ParseTableFloat(std::string_view text, bool groupSeparators, float& out, bool& overflow) {
    return ParseDecimal(text, groupSeparators, out, overflow);
}

engine::Task<void> DataTableReader::Open(std::string name) {
    const TableTextSource& source = GetTableTextSource();
    std::string address = std::string(kFolder) + name;
    if (!source) throw DataTableError(DataTableError::Kind::Missing, "no table source is set to load " + address);
    TableText loaded = co_await source(address);
    if (!loaded) throw DataTableError(DataTableError::Kind::Missing, "table asset not found: " + address);
    OpenShared(std::move(name), std::move(loaded));
}

void DataTableReader::OpenText(std::string name, std::string content) {
    OpenShared(std::move(name), std::make_shared<const std::string>(std::move(content)));
}

void DataTableReader::OpenShared(std::string name, TableText content) {
    fileName = std::move(name);
    owned = std::move(content);
    text = *owned;
    pos = 0;
    rowBegin = rowEnd = backslashAt = 0;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) pos = kByteOrderMark.size();
    if (text.find("\r\n", pos) == std::string_view::npos && text.find('\n', pos) != std::string_view::npos)
        throw DataTableError(DataTableError::Kind::LineEnds,
                             fileName + ": its lines end with LF alone; table lines must end with CR LF");
}

size_t DataTableReader::RowsEstimate() const {
    if (ended || exhausted) return 0;
    // Every line but the last ends with an LF. A long text is judged by its first bytes, so
    // that sizing the containers never costs a pass of its own over the whole text.
    constexpr size_t kSample = 16 * 1024;
    const std::string_view rest = text.substr(pos);
    if (rest.empty()) return 0;
    if (rest.size() <= kSample) return CountLineFeeds(rest) + (rest.back() == '\n' ? 0 : 1);
    const size_t sampled = CountLineFeeds(rest.substr(0, kSample));
    return sampled * (rest.size() / kSample) + sampled * (rest.size() % kSample) / kSample + 1;
}

bool DataTableReader::TakeLine(std::string_view& line) {
    if (ended || exhausted) {
        ended = true;
        return false;
    }
    // The line ends at the first LF that follows a CR. The same search finds the lone LFs
    // before it, which the row's split then looks at; lone CRs cost it nothing.
    const char* base = text.data();
    const size_t size = text.size();
    size_t search = pos;
    size_t crlf = std::string::npos;
    lineFeeds = false;
    while (search < size) {
        const void* lf = std::memchr(base + search, '\n', size - search);
        if (!lf) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - base);
        if (at > pos && base[at - 1] == '\r') {
            crlf = at - 1;
            break;
        }
        lineFeeds = true;
        search = at + 1;
    }
    if (crlf == std::string::npos) {
        line = std::string_view(base + pos, size - pos);
        exhausted = true;
    } else {
        line = std::string_view(base + pos, crlf - pos);
        pos = crlf + 2;
    }
    ++lineNumber;
    if (line.empty()) {
        ended = true;
        return false;
    }
    return true;
}

void DataTableReader::FindBackslash() const {
    const void* at = std::memchr(text.data() + rowBegin, '\\', text.size() - rowBegin);
    backslashAt = at ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

// A split of a whole line taken (the header, or a row that TakeLine found): a lone LF is an
// ordinary character of a cell.
void DataTableReader::SplitCells(const char* start, const char* end) {
    size_t used = 0;
    const auto add = [&](const char* from, const char* to) {
        if (used == cellRoom) GrowCells(used);
        cells[used++] = std::string_view(from, static_cast<size_t>(to - from));
    };
    const char* cell = start;
    for (const void* bar; (bar = std::memchr(cell, '|', static_cast<size_t>(end - cell)));) {
        add(cell, static_cast<const char*>(bar));
        cell = static_cast<const char*>(bar) + 1;
    }
    add(cell, end);
    cellCount = used;
}

void DataTableReader::GrowCells(size_t used) {
    const size_t room = std::max<size_t>(cellRoom * 2, 64);
    auto grown = std::make_unique<std::string_view[]>(room);
    std::copy(cells.get(), cells.get() + used, grown.get());
    cells = std::move(grown);
    cellRoom = room;
}

bool DataTableReader::ReadHeader() {
    std::string_view line;
    if (!TakeLine(line)) return false;
    SplitCells(line.data(), line.data() + line.size());
    headers.clear();
    headers.reserve(cellCount);
    for (size_t i = 0; i < cellCount; ++i) headers.emplace_back(TrimUnicode(cells[i]));
    columnOf.clear();
    // The later of two equal names wins: its cell is the one seen under that name.
    for (size_t i = 0; i < headers.size(); ++i) columnOf[headers[i]] = static_cast<int32_t>(i);
    cellCount = 0;
    return true;
}

// One pass over the row: its cells are split while its end is looked for, sixteen bytes at a
// time, the '|' and the LF of a block each as one bit mask. The first LF that follows a CR ends
// the row. A lone LF before it leaves the row to the careful split (TakeLine, then a plain split
// that notes the row's lone LF), which is rare. The cells are written through a local pointer, the room
// checked once per block (a block ends at most sixteen cells). False when the row holds a lone
// LF (nothing taken, nothing counted) and at an empty line, which ends the table.
bool DataTableReader::SplitRow() {
    const char* const base = text.data();
    const char* const start = base + pos;
    const char* const end = base + text.size();
    std::string_view* out = cells.get();
    std::string_view* limit = out + cellRoom;
    const char* cell = start;
    const auto makeRoom = [&](size_t count) {
        if (static_cast<size_t>(limit - out) >= count) return;
        const size_t used = static_cast<size_t>(out - cells.get());
        GrowCells(used);  // at least doubles, to 64 or more: room for `count` (up to 16) more
        out = cells.get() + used;
        limit = cells.get() + cellRoom;
    };
    const auto emit = [&](const char* to) {
        *out++ = std::string_view(cell, static_cast<size_t>(to - cell));
        cell = to + 1;
    };
    const char* p = start;
    const char* lineEnd = end;  // the CR of the row's CR LF, or the end of the text
    bool found = false;
#if defined(__SSE2__)
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned bars = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, bar)));
        const unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        makeRoom(16);
        if (feeds) {
            const unsigned first = static_cast<unsigned>(__builtin_ctz(feeds));
            const char* at = p + first;
            if (at == start || at[-1] != '\r') return false;
            bars &= (1u << first) - 1;
            lineEnd = at - 1;
            found = true;
        }
        for (; bars != 0; bars &= bars - 1) emit(p + __builtin_ctz(bars));
        if (found) break;
    }
#endif
    for (; !found && p < end; ++p) {
        if (*p == '|') {
            makeRoom(1);
            emit(p);
        } else if (*p == '\n') {
            if (p == start || p[-1] != '\r') return false;
            lineEnd = p - 1;
            found = true;
        }
    }
    // A row without a line end is the text's last; its CR (a lone one) stays in its last cell.
    makeRoom(1);
    emit(lineEnd);
    ++lineNumber;
    if (lineEnd == start) {  // an empty line ends the table
        ended = true;
        cellCount = 0;
        rowBegin = rowEnd = 0;
        return false;
    }
    cellCount = static_cast<size_t>(out - cells.get());
    rowBegin = pos;
    rowEnd = static_cast<size_t>(lineEnd - base);
    if (found)
        pos = rowEnd + 2;
    else
        exhausted = true;
    return true;
}

// A line that the split gave back (one with a lone LF), or the end of the table.
bool DataTableReader::NextLineCareful() {
    std::string_view line;
    if (!TakeLine(line)) {
        cellCount = 0;
        rowBegin = rowEnd = 0;
        rowLineFeeds = false;
        return false;
    }
    rowBegin = static_cast<size_t>(line.data() - text.data());
    rowEnd = rowBegin + line.size();
    rowLineFeeds = lineFeeds;
    SplitCells(line.data(), line.data() + line.size());
    return true;
}

std::vector<DataTableReader::KeyAfterLineFeed> DataTableReader::KeysAfterLineFeeds() const {
    std::vector<KeyAfterLineFeed> found;
    if (!rowLineFeeds) return found;
    const size_t named = std::min(cellCount, headers.size());
    for (size_t i = 0; i < named; ++i) {
        const std::string_view cell = cells[i];
        for (size_t lf = cell.find('\n'); lf != std::string_view::npos; lf = cell.find('\n', lf + 1)) {
            const size_t next = cell.find('\n', lf + 1);
            const std::string_view piece = cell.substr(lf + 1, next == std::string_view::npos ? next : next - lf - 1);
            int64_t key = 0;
            if (table_detail::PlainInteger(piece, 10, key)) found.push_back({static_cast<int32_t>(i), key});
        }
    }
    return found;
}

void LostRowEndCheck::Look(int64_t key) {
    Judge(true, key);
    for (const auto& found : reader.KeysAfterLineFeeds())
        if (found.key > key) suspects.push_back({key, reader.LineNumber(), found.column, found.key});
}

void LostRowEndCheck::Judge(bool hasNext, int64_t nextKey) {
    for (const Suspect& s : suspects) {
        // Where the keys do not rise from the row to the next, only the row's own key orders.
        if (hasNext && nextKey > s.rowKey && s.key >= nextKey) continue;
        engine::LogWarning(
            "table {}, {} {} (line {}), column {}: a line feed followed by {}, the key the next row would have: "
            "a row whose CR was lost? The cell is read as text",
            reader.FileName(), keyName, s.rowKey, s.line, reader.Headers()[static_cast<size_t>(s.column)], s.key);
    }
    suspects.clear();
}

DataTableReader::Column DataTableReader::Find(std::string_view name) const {
    auto it = columnOf.find(name);
    return Column{it == columnOf.end() ? -1 : it->second, name};
}

void DataTableReader::Fail(DataTableError::Kind kind, const Column& column, std::string_view cell,
                           std::string_view what) const {
    throw DataTableError(kind, fmt::format("{} line {}, column {}: {} \"{}\"", fileName, lineNumber, column.name, what,
                                           Shorten(cell)));
}

// Converts `cell` with `parse`, or fails naming `shown` (the whole cell of a list element).
template <class T>
T DataTableReader::Convert(const Column& column, std::string_view cell, std::string_view shown, Parser<T> parse,
                           std::string_view notA, std::string_view outOfRange) const {
    T value{};
    bool overflow = false;
    if (!parse(cell, value, overflow))
        Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, shown,
             overflow ? outOfRange : notA);
    return value;
}

namespace {
bool ParseCellDouble(std::string_view t, double& v, bool& o) { return ParseTableDouble(t, true, v, o); }
bool ParseCellFloat(std::string_view t, float& v, bool& o) { return ParseTableFloat(t, true, v, o); }
bool ParseElementDouble(std::string_view t, double& v, bool& o) { return ParseTableDouble(t, false, v, o); }
}  // namespace

// The getters' slow paths: an absent column answers 0, a present one the full syntax.
int32_t DataTableReader::GetIntSyntax(const Column& column) const {
    if (!column.Present()) return 0;
    const std::string_view cell = Cell(column);
    return Convert<int32_t>(column, cell, cell, &ParseTableInt32, "not an integer", "32-bit integer out of range");
}

int64_t DataTableReader::GetLongSyntax(const Column& column) const {
    if (!column.Present()) return 0;
    const std::string_view cell = Cell(column);
    return Convert<int64_t>(column, cell, cell, &ParseTableInt64, "not an integer", "64-bit integer out of range");
}

double DataTableReader::GetDoubleSyntax(const Column& column) const {
    if (!column.Present()) return 0;
    const std::string_view cell = Cell(column);
    return Convert<double>(column, cell, cell, &ParseCellDouble, "not a number", "number out of range");
}

float DataTableReader::GetFloat(const Column& column) const {
    if (!column.Present()) return 0;
    const std::string_view cell = Cell(column);
    return Convert<float>(column, cell, cell, &ParseCellFloat, "not a number", "number out of single-precision range");
}

// Every backslash-n pair becomes a line feed, left to right without overlap; the text between
// backslashes is copied in runs.
std::string DataTableReader::Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    size_t from = 0;
    while (true) {
        const size_t at = cell.find('\\', from);
        if (at == std::string_view::npos || at + 1 >= cell.size()) {
            out.append(cell.substr(from));
            return out;
        }
        out.append(cell.substr(from, at - from));
        if (cell[at + 1] == 'n') {
            out.push_back('\n');
            from = at + 2;
        } else {
            out.push_back('\\');
            from = at + 1;
        }
    }
}

void DataTableReader::FailMissingColumn(const Column& column) const {
    throw DataTableError(DataTableError::Kind::MissingColumn,
                         fmt::format("{} line {}: the header has no column {}", fileName, lineNumber, column.name));
}

template <class T>
std::vector<T> DataTableReader::ListOf(const Column& column, Parser<T> parse, std::string_view notA,
                                       std::string_view outOfRange) const {
    std::vector<T> out;
    if (!column.Present()) return out;
    const std::string_view cell = Cell(column);
    out.reserve(ListElementCount(cell));
    ForEachListElement(cell, [&](std::string_view piece) { out.push_back(Convert<T>(column, piece, cell, parse, notA, outOfRange)); });
    return out;
}

std::vector<int32_t> DataTableReader::GetIntArray(const Column& column) const {
    return ListOf<int32_t>(column, &ParseTableInt32, "not an integer list", "list element out of 32-bit range in");
}

std::vector<double> DataTableReader::GetDoubletArray(const Column& column) const {
    return ListOf<double>(column, &ParseElementDouble, "not a number list", "list element out of range in");
}

std::vector<std::string> DataTableReader::GetStringArray(const Column& column) const {
    std::vector<std::string> out;
    if (!column.Present()) return out;
    const std::string_view cell = Cell(column);
    out.reserve(ListElementCount(cell));
    ForEachListElement(cell, [&](std::string_view piece) { out.emplace_back(piece); });
    return out;
}

std::vector<bool> DataTableReader::GetBooleanArray(const Column& column) const {
    std::vector<bool> out;
    if (!column.Present()) return out;
    ForEachListElement(Cell(column), [&](std::string_view piece) { out.push_back(piece == "1"); });
    return out;
}

}  // namespace game
