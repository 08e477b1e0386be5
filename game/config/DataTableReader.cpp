#include "game/config/DataTableReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include <fmt/format.h>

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
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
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

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out, bool& overflow) {
    overflow = false;
    std::string_view s = TrimAscii(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (!AllDigits(s)) return false;
    // from_chars reads the sign itself only for '-': hand it the minus with the digits.
    const char* first = negative ? s.data() - 1 : s.data();
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) {
        overflow = true;
        return false;
    }
    return ec == std::errc() && end == s.data() + s.size();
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
    std::optional<std::string> loaded = co_await source(address);
    if (!loaded) throw DataTableError(DataTableError::Kind::Missing, "table asset not found: " + address);
    OpenText(std::move(name), std::move(*loaded));
}

void DataTableReader::OpenText(std::string name, std::string content) {
    fileName = std::move(name);
    text = std::move(content);
    pos = 0;
    if (std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark) pos = kByteOrderMark.size();
    if (text.find("\r\n", pos) == std::string::npos && text.find('\n', pos) != std::string::npos)
        throw DataTableError(DataTableError::Kind::LineEnds,
                             fileName + ": its lines end with LF alone; table lines must end with CR LF");
}

bool DataTableReader::TakeLine(std::string_view& line) {
    if (ended || exhausted) {
        ended = true;
        return false;
    }
    const char* base = text.data();
    size_t size = text.size();
    size_t search = pos;
    size_t crlf = std::string::npos;
    while (search < size) {
        const void* cr = std::memchr(base + search, '\r', size - search);
        if (!cr) break;
        size_t at = static_cast<const char*>(cr) - base;
        if (at + 1 < size && base[at + 1] == '\n') {
            crlf = at;
            break;
        }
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

void DataTableReader::SplitCells(std::string_view line) {
    cols.clear();
    const char* p = line.data();
    const char* end = p + line.size();
    while (true) {
        const void* bar = std::memchr(p, '|', static_cast<size_t>(end - p));
        if (!bar) {
            cols.emplace_back(p, static_cast<size_t>(end - p));
            return;
        }
        const char* at = static_cast<const char*>(bar);
        cols.emplace_back(p, static_cast<size_t>(at - p));
        p = at + 1;
    }
}

bool DataTableReader::ReadHeader() {
    std::string_view line;
    if (!TakeLine(line)) return false;
    SplitCells(line);
    headers.clear();
    headers.reserve(cols.size());
    for (auto cell : cols) headers.emplace_back(TrimUnicode(cell));
    columnOf.clear();
    // The later of two equal names wins: its cell is the one seen under that name.
    for (size_t i = 0; i < headers.size(); ++i) columnOf[headers[i]] = static_cast<int32_t>(i);
    cols.clear();
    return true;
}

bool DataTableReader::NextLine() {
    std::string_view line;
    if (!TakeLine(line)) {
        cols.clear();
        return false;
    }
    SplitCells(line);
    return true;
}

DataTableReader::Column DataTableReader::Find(std::string_view name) const {
    auto it = columnOf.find(name);
    return Column{it == columnOf.end() ? -1 : it->second, name};
}

std::string_view DataTableReader::Cell(const Column& column) const {
    if (column.index < 0 || static_cast<size_t>(column.index) >= cols.size()) return {};
    return cols[static_cast<size_t>(column.index)];
}

void DataTableReader::Fail(DataTableError::Kind kind, const Column& column, std::string_view cell,
                           std::string_view what) const {
    throw DataTableError(kind, fmt::format("{} line {}, column {}: {} \"{}\"", fileName, lineNumber, column.name, what,
                                           Shorten(cell)));
}

int32_t DataTableReader::GetInt(const Column& column) const {
    if (!column.Present()) return 0;
    std::string_view cell = Cell(column);
    int32_t value = 0;
    bool overflow = false;
    if (!ParseTableInt32(cell, value, overflow))
        Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, cell,
             overflow ? "32-bit integer out of range" : "not an integer");
    return value;
}

int64_t DataTableReader::GetLong(const Column& column) const {
    if (!column.Present()) return 0;
    std::string_view cell = Cell(column);
    int64_t value = 0;
    bool overflow = false;
    if (!ParseTableInt64(cell, value, overflow))
        Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, cell,
             overflow ? "64-bit integer out of range" : "not an integer");
    return value;
}

double DataTableReader::GetDouble(const Column& column) const {
    if (!column.Present()) return 0;
    std::string_view cell = Cell(column);
    double value = 0;
    bool overflow = false;
    if (!ParseTableDouble(cell, true, value, overflow))
        Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, cell,
             overflow ? "number out of range" : "not a number");
    return value;
}

float DataTableReader::GetFloat(const Column& column) const {
    if (!column.Present()) return 0;
    std::string_view cell = Cell(column);
    float value = 0;
    bool overflow = false;
    if (!ParseTableFloat(cell, true, value, overflow))
        Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, cell,
             overflow ? "number out of single-precision range" : "not a number");
    return value;
}

std::string DataTableReader::GetString(const Column& column) const {
    std::string_view cell = Cell(column);
    size_t slash = cell.find('\\');
    if (slash == std::string_view::npos) return std::string(cell);
    // Every backslash-n pair becomes a line feed, left to right without overlap.
    std::string out;
    out.reserve(cell.size());
    size_t i = 0;
    while (i < cell.size()) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out.push_back('\n');
            i += 2;
        } else {
            out.push_back(cell[i]);
            ++i;
        }
    }
    return out;
}

bool DataTableReader::GetBoolean(const Column& column) const { return Cell(column) == "1"; }

bool DataTableReader::IsNull(const Column& column) const {
    if (!column.Present())
        throw DataTableError(DataTableError::Kind::MissingColumn,
                             fmt::format("{} line {}: the header has no column {}", fileName, lineNumber, column.name));
    return Cell(column) == "null";
}

std::vector<int32_t> DataTableReader::GetIntArray(const Column& column) const {
    std::vector<int32_t> out;
    if (!column.Present()) return out;
    ForEachListElement(Cell(column), [&](std::string_view piece) {
        int32_t value = 0;
        bool overflow = false;
        if (!ParseTableInt32(piece, value, overflow))
            Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, Cell(column),
                 overflow ? "list element out of 32-bit range in" : "not an integer list");
        out.push_back(value);
    });
    return out;
}

std::vector<double> DataTableReader::GetDoubletArray(const Column& column) const {
    std::vector<double> out;
    if (!column.Present()) return out;
    ForEachListElement(Cell(column), [&](std::string_view piece) {
        double value = 0;
        bool overflow = false;
        if (!ParseTableDouble(piece, false, value, overflow))
            Fail(overflow ? DataTableError::Kind::Overflow : DataTableError::Kind::Format, column, Cell(column),
                 overflow ? "list element out of range in" : "not a number list");
        out.push_back(value);
    });
    return out;
}

std::vector<std::string> DataTableReader::GetStringArray(const Column& column) const {
    std::vector<std::string> out;
    if (!column.Present()) return out;
    ForEachListElement(Cell(column), [&](std::string_view piece) { out.emplace_back(piece); });
    return out;
}

std::vector<bool> DataTableReader::GetBooleanArray(const Column& column) const {
    std::vector<bool> out;
    if (!column.Present()) return out;
    ForEachListElement(Cell(column), [&](std::string_view piece) { out.push_back(piece == "1"); });
    return out;
}

}  // namespace game
