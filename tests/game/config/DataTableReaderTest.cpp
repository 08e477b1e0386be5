/*
 * Pins down how a table text becomes headers, rows and typed cells, and which error kind each bad
 * input raises. Most tests open a short literal text, read its header, advance with NextLine and
 * then ask for cells of the current row, by column name or by position. Failures are turned into
 * comparable error kinds, so good and bad inputs can share one table of cases. The tests of a
 * keyed loader and of opening by name go through a table source instead, and the last one reads
 * real files below the sample assets root.
 */
#include "game/config/DataTableReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/config/PropText.h"
#include "game/config/TableSource.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace game {
namespace {

using Kind = DataTableError::Kind;

// A reader over `text` with its header read.
struct Opened {
    // With `header` false the reader stays before the first line. Otherwise the first NextLine
    // after construction yields the first data row, which is why the tests call NextLine before
    // any getter.
    explicit Opened(std::string text, bool header = true) {
        reader.OpenText("PropTest.txt", std::move(text));
        if (header) headerRead = reader.ReadHeader();
    }
    DataTableReader reader;
    bool headerRead = false;
};

// Gives the kind of the DataTableError that `f` throws, or nullopt when it returns normally. Any
// other exception passes through and fails the test, so an unexpected error type cannot pass for a
// table error.
template <class F>
std::optional<Kind> ErrorOf(F&& f) {
    try {
        f();
    } catch (const DataTableError& e) {
        return e.GetKind();
    }
    return std::nullopt;
}

TEST(DataTableReader, HeaderNamesAreTrimmedOfUnicodeSpaceButCellsAreNot) {
    // The header mixes ASCII blanks, a tab, an ideographic space (E3 80 80) and a no-break space
    // (C2 A0) around its names. All of them must go, or a lookup by the plain name would miss the
    // column.
    Opened t(" id \t|\xE3\x80\x80name\xC2\xA0| value \r\n 42 | Bob |x\r\n");
    ASSERT_TRUE(t.headerRead);
    EXPECT_EQ(t.reader.Headers(), (std::vector<std::string>{"id", "name", "value"}));
    ASSERT_TRUE(t.reader.NextLine());
    // The number conversion skips the blanks around 42 itself; the cell is not trimmed, as the
    // string read of " Bob " on the next line shows.
    EXPECT_EQ(t.reader.GetInt("id"), 42);
    EXPECT_EQ(t.reader.GetString("name"), " Bob ");
    EXPECT_FALSE(t.reader.NextLine());
}

TEST(DataTableReader, CellsBelongToHeaderNamesByPosition) {
    // short row, long row, and a repeated name answering its later column
    Opened t("a|b|c\r\n1\r\n1|2|3|4|5\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetString("b"), "");
    EXPECT_EQ(t.reader.GetString("c"), "");
    // A column that exists but has no cell in this row reads as an empty cell, which is no number.
    // That differs from a column missing from the header, which answers 0.
    EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("b"); }), Kind::Format);
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetInt("c"), 3);
    EXPECT_EQ(t.reader.GetString("d"), "");  // the extra cells have no name

    Opened repeated("x|y|x\r\n1|2|3\r\n");
    ASSERT_TRUE(repeated.reader.NextLine());
    // "x" stands at positions 0 and 2; the later one wins, so the answer is 3 and the 1 cannot be
    // reached by name.
    EXPECT_EQ(repeated.reader.GetInt("x"), 3);
    EXPECT_EQ(repeated.reader.GetInt("y"), 2);
}

TEST(DataTableReader, WideRowsKeepEveryCell) {
    std::string header, wide;
    for (int i = 0; i < 300; ++i) {
        header += (i ? "|c" : "c") + std::to_string(i);
        // Cell i holds i * 7, so a cell read from a wrong position gives a wrong number: c150 must
        // be 1050 and c299 must be 2093.
        wide += (i ? "|" : "") + std::to_string(i * 7);
    }
    // A row of bars alone fills every block with sixteen cells, up to the room it has.
    const std::string bars = std::string(299, '|') + "last";
    // The rows run from full to short to one cell too many to nearly empty, so each row follows
    // one of a different shape and leftovers would show.
    Opened t(header + "\r\n" + wide + "\r\n1|2\r\n" + wide + "|extra\r\n" + bars + "\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetInt("c0"), 0);
    EXPECT_EQ(t.reader.GetInt("c299"), 299 * 7);
    ASSERT_TRUE(t.reader.NextLine());  // a short row after a wide one: nothing of the wide row stays
    EXPECT_EQ(t.reader.GetInt("c1"), 2);
    EXPECT_EQ(t.reader.GetString("c2"), "");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetInt("c150"), 150 * 7);
    ASSERT_TRUE(t.reader.NextLine());
    // 299 bars split the line into 300 cells: c0 to c298 are empty and c299 holds "last".
    EXPECT_EQ(t.reader.GetString("c298"), "");
    EXPECT_EQ(t.reader.GetString("c299"), "last");
    EXPECT_FALSE(t.reader.NextLine());
}

// Rows of 1 to 40 bytes, with a bar every few bytes and a lone CR now and then, so that the
// cells and the CR LF fall at every place of the blocks the reader looks at together; a row
// with an LF inside a cell after them, and a last row without a line end.
TEST(DataTableReader, RowsOfEveryLengthSplitAtEveryBarWhereverTheirLineEndFalls) {
    std::string text = "a|b|c\r\n";
    std::vector<std::vector<std::string>> expected;
    for (int length = 1; length <= 40; ++length) {
        std::string row;
        // Bars fall at 4, 9, 14 and so on, lone CRs at 7, 20 and 33. The row of length 8 therefore
        // ends in a CR of its own, directly before its CR LF, and that first CR must stay in the
        // cell.
        for (int i = 0; i < length; ++i) row += i % 5 == 4    ? '|'
                                                : i % 13 == 7 ? '\r'
                                                              : static_cast<char>('a' + i % 26);
        // A plain split, character by character, serves as the reference. It starts with one empty
        // cell, so a row ending in a bar, such as the one of length 5, gets an empty last cell.
        std::vector<std::string> cells{""};
        for (char c : row) {
            if (c == '|')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        expected.push_back(cells);
        text += row + "\r\n";
    }
    text += "x|y\nz|w\r\n";
    expected.push_back({"x", "y\nz", "w"});
    // With no LF after it, the CR at the very end of the text is no line end and belongs to the
    // last cell.
    text += "0123456789abcdef|last\r";
    expected.push_back({"0123456789abcdef", "last\r"});
    Opened t(text);
    for (size_t row = 0; row < expected.size(); ++row) {
        ASSERT_TRUE(t.reader.NextLine()) << "row " << row;
        EXPECT_EQ(t.reader.LineNumber(), static_cast<int32_t>(row + 2));
        const auto& cells = expected[row];
        // Cells are read by position here, since the longest row has 9 cells under a header of
        // only three names.
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(t.reader.Cell({static_cast<int32_t>(i), "cell"}), cells[i]) << "row " << row << ", cell " << i;
        // One position past the last cell must answer empty; anything else would be an extra split
        // or a cell left over from an earlier row.
        EXPECT_EQ(t.reader.Cell({static_cast<int32_t>(cells.size()), "cell"}), "") << "row " << row << " has a cell too many";
    }
    EXPECT_FALSE(t.reader.NextLine());
}

TEST(DataTableReader, TableEndsAtFirstEmptyLine) {
    Opened t("id\r\n1\r\n\r\n3\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetInt("id"), 1);
    // The empty line ends the table for good, so the row with 3 is never delivered even though it
    // is well formed.
    EXPECT_FALSE(t.reader.NextLine());
    EXPECT_FALSE(t.reader.NextLine());  // the line after the empty one is never read

    Opened final("id\r\n1\r\n2\r\n");
    int rows = 0;
    while (final.reader.NextLine()) ++rows;
    EXPECT_EQ(rows, 2);  // the final CR LF adds no row
}

TEST(DataTableReader, EmptyTextsHaveNoHeaderAndNoRows) {
    // Three ways to have no header: no bytes at all, an empty first line with good lines after it,
    // and a byte order mark alone.
    for (std::string text : {std::string(""), std::string("\r\nid\r\n1\r\n"), std::string("\xEF\xBB\xBF")}) {
        Opened t(text);
        EXPECT_FALSE(t.headerRead) << text;
        // Asking for rows after a failed header is allowed and simply answers false.
        EXPECT_FALSE(t.reader.NextLine()) << text;
    }
}

TEST(DataTableReader, ByteOrderMarkIsSkippedAndLoneCrOrLfStayInTheLine) {
    Opened t("\xEF\xBB\xBFid|text\r\n1|a\rb\nc\r\n");
    // If the mark stayed, it would become part of the first header name and every lookup of "id"
    // would miss its column.
    EXPECT_EQ(t.reader.Headers().front(), "id");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetString("text"), "a\rb\nc");
}

TEST(DataTableReader, TextWithLfLineEndsOnlyIsRefusedNamingTheTable) {
    // Read as the one line it is, a table without a CR LF anywhere would be a header and no rows.
    DataTableReader reader;
    try {
        // The refusal comes from OpenText itself, before any header is read, so a caller never
        // gets to see such a table as empty.
        reader.OpenText("PropHero.txt", "id|name\n1|a\n");
        FAIL() << "a table with LF line ends was accepted";
    } catch (const DataTableError& e) {
        EXPECT_EQ(e.GetKind(), Kind::LineEnds);
        EXPECT_NE(std::string(e.what()).find("PropHero.txt"), std::string::npos);
    }
    // One line without any line end is a header alone, not an LF-only file.
    Opened single("id|name");
    EXPECT_TRUE(single.headerRead);
    EXPECT_FALSE(single.reader.NextLine());
}

// A lone LF is an ordinary character of its cell, whatever stands after it and however wide
// the header is; the row after it is read as usual.
TEST(DataTableReader, ALoneLineFeedInACellIsText) {
    struct Case {
        const char* text;
        const char* kept;  // the "text" cell of the first row
    };
    // Each text holds exactly two rows, the first with a line feed and the second without. In the
    // fifth case the line feed lies in a surplus cell beyond the three named columns; "text" reads
    // "a", yet the row still counts as having one.
    const Case cases[] = {
        {"text\r\n1\n2\r\n9\r\n", "1\n2"},  // one column
        {"id|text\r\n1|a\n2|b\r\n9|z\r\n", "a\n2"},
        {"id|text\r\n1|line one\n\r\n9|z\r\n", "line one\n"},
        {"id|text|n\r\n1|line one\n2|5\r\n9|z\r\n", "line one\n2"},
        {"id|text|more\r\n1|a|x|surplus\n2|b|y|surplus\r\n9|z\r\n", "a"},
        {"id|text|more\r\n1|a\nb|c|surplus\r\n9|z\r\n", "a\nb"},
        {"id|more|text\r\n1|x|last\nline\r\n9|z|z\r\n", "last\nline"},
        {"id|text\r\n1|a\rb\nc\r\n9|z\r\n", "a\rb\nc"},
        {"id|a|text\r\n1|x|y\n2\r\n9|z|z", "y\n2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Opened t(c.text);
        std::vector<std::string> read;
        std::vector<bool> lineFeeds;
        const auto error = ErrorOf([&] {
            while (t.reader.NextLine()) {
                read.push_back(t.reader.GetString("text"));
                lineFeeds.push_back(t.reader.RowHasLineFeed());
            }
        });
        EXPECT_FALSE(error);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read.front(), c.kept);
        // The flag describes the current row only, so it has to drop back to false on the second
        // row.
        EXPECT_EQ(lineFeeds, (std::vector<bool>{true, false}));
    }
}

// The loader of a keyed table warns of a cell whose line feed is followed by what would be the
// next row's key in order, naming the table, the row and the column, and loads the cell as
// text; a number after the line feed that repeats the next key or stands against the order is
// plain text.
TEST(DataTableReader, ARowThatSwallowedTheNextRowsKeyIsReported) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<int32_t> keys;  // the rows loaded
        const char* warned;         // the warning's start, or null for none
    };
    // A number after the line feed is suspicious when it is above the row's key and below the next
    // row's key: 9 between 7 and 12 is reported, while 7 between 1 and 3 is not. When no row
    // follows, or the next key is lower than the row's own, being above the row's key is enough.
    // "2章" is not a number as a whole and stays quiet.
    const std::vector<Case> cases = {
        {"a key-only row lost between two", "id|text\r\n1|x\n2\r\n3|c\r\n", {1, 3}, "table PropText.txt, id 1 (line 2), column text: a line feed followed by 2"},
        {"the last row", "id|note|text\r\n1|x|y\n2\r\n", {1}, "table PropText.txt, id 1 (line 2), column text: a line feed followed by 2"},
        {"every row after the first", "id|text\r\n1|a\n2|b\n3|c\r\n", {1}, "table PropText.txt, id 1 (line 2), column text: a line feed followed by 2"},
        {"a later row", "id|text\r\n4|d\r\n7|x\n9\r\n12|c", {4, 7, 12}, "table PropText.txt, id 7 (line 3), column text: a line feed followed by 9"},
        {"keys that fall after it", "id|text\r\n5|x\n6\r\n2|y\r\n", {5, 2}, "table PropText.txt, id 5 (line 2), column text: a line feed followed by 6"},
        {"the next row's own key", "id|text\r\n1|page\n2\r\n2|two\r\n", {1, 2}, nullptr},
        {"a number below the row's key", "id|text\r\n5|x\n3\r\n9|y\r\n", {5, 9}, nullptr},
        {"a number past the next key", "id|text\r\n1|x\n7\r\n3|y\r\n", {1, 3}, nullptr},
        {"text after the line feed", "id|text\r\n1|第\n2章\r\n2|y\r\n", {1, 2}, nullptr},
    };
    testsupport::HeadlessHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own texts, while the host is shared by all of them. PropText keeps
        // its rows statically, so every Load must replace the rows of the case before.
        testsupport::TableTexts texts;
        texts.Put("PropText.txt", c.text);
        engine::LogCapture log;
        auto load = PropText::Load();
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_NO_THROW(load.Result());
        std::vector<int32_t> keys;
        int lineFeeds = 0;
        for (const auto& [key, row] : PropText::GetData()) {
            keys.push_back(key);
            lineFeeds += static_cast<int>(std::count(row->text.begin(), row->text.end(), '\n'));
        }
        // Rows come back in file order, not sorted by key, as the case expecting {5, 2} requires.
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(lineFeeds, 1) << "the cell keeps its line feed";
        if (c.warned) {
            // The two counts together say that there is one warning and that it is the expected
            // one, so a second, unrelated warning would fail the case.
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warned), 1);
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        }
    }
}

TEST(DataTableReader, StringTurnsBackslashNIntoLineFeedOnly) {
    Opened t("s\r\na\\nb\\\\nc\\td\\\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetString("s"), "a\nb\\\nc\\td\\");
    // List elements are not unescaped: the same cell comes back as one element with its
    // backslashes untouched.
    EXPECT_EQ(t.reader.GetStringArray("s"), (std::vector<std::string>{"a\\nb\\\\nc\\td\\"}));
}

TEST(DataTableReader, BooleanIsTrueOnlyForOne) {
    // The cell must be exactly "1": no leading zero, no blank, no word. Other texts are false and
    // not errors, unlike a bad cell in the number getters.
    Opened t("f\r\n1\r\n01\r\n 1\r\ntrue\r\n2\r\n\xC2\xA0\r\n");
    std::vector<bool> seen;
    while (t.reader.NextLine()) seen.push_back(t.reader.GetBoolean("f"));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_FALSE(t.reader.GetBoolean("missing"));
}

TEST(DataTableReader, NullIsTestedOnlyByIsNull) {
    Opened t("v|w|x\r\nnull|Null| null\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    // The match is exact, in case and in blanks. The getters give "null" no meaning of their own:
    // numbers refuse it and strings return the word, so a caller must ask IsNull first.
    EXPECT_TRUE(t.reader.IsNull("v"));
    EXPECT_FALSE(t.reader.IsNull("w"));
    EXPECT_FALSE(t.reader.IsNull("x"));
    EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("v"); }), Kind::Format);
    EXPECT_EQ(ErrorOf([&] { t.reader.GetDouble("v"); }), Kind::Format);
    EXPECT_EQ(t.reader.GetString("v"), "null");
    // IsNull is stricter than the getters, which answer a default for a column the header does not
    // have.
    EXPECT_EQ(ErrorOf([&] { t.reader.IsNull("absent"); }), Kind::MissingColumn);
}

TEST(DataTableReader, AbsentColumnsAnswerDefaults) {
    Opened t("id\r\n1\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    // A column missing from the header gives zero, an empty text or an empty list, so a table may
    // lack a column without failing its load.
    EXPECT_EQ(t.reader.GetInt("absent"), 0);
    EXPECT_EQ(t.reader.GetLong("absent"), 0);
    EXPECT_EQ(t.reader.GetDouble("absent"), 0);
    EXPECT_EQ(t.reader.GetFloat("absent"), 0);
    EXPECT_EQ(t.reader.GetString("absent"), "");
    EXPECT_TRUE(t.reader.GetIntArray("absent").empty());
    EXPECT_TRUE(t.reader.GetDoubletArray("absent").empty());
    EXPECT_TRUE(t.reader.GetStringArray("absent").empty());
    EXPECT_TRUE(t.reader.GetBooleanArray("absent").empty());
    EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("ID"); }), std::nullopt);  // names are case-sensitive: absent
}

// `error` counts only when `value` is empty. The value is 64 bits wide although GetInt is tested,
// so the comparison itself cannot cut anything off.
struct IntCase {
    const char* cell;
    std::optional<int64_t> value;  // none: an error
    Kind error = Kind::Format;
};

TEST(DataTableReader, IntegerSyntax) {
    // Blanks around the number, a sign and leading zeros are accepted; grouping commas, points,
    // exponents, hex and non-ASCII digits are format errors. A well-formed number outside 32 bits
    // is an Overflow, so 2147483647 passes and 2147483648 does not.
    const IntCase cases[] = {
        {"7", 7},
        {"+5", 5},
        {" \t-12 ", -12},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", {}, Kind::Overflow},
        {"-2147483649", {}, Kind::Overflow},
        {"", {}},
        {" ", {}},
        {"null", {}},
        {"1.5", {}},
        {"1,000", {}},
        {"1e3", {}},
        {"0x10", {}},
        {"+", {}},
        {"--1", {}},
        {"1 2", {}},
        {"\xEF\xBC\x91", {}},
        {"99999999999999999999", {}, Kind::Overflow},
    };
    for (const auto& c : cases) {
        Opened t(std::string("v|end\r\n") + c.cell + "|.\r\n");  // a second cell: an empty line would end the table
        ASSERT_TRUE(t.reader.NextLine()) << c.cell;
        if (c.value) {
            EXPECT_EQ(t.reader.GetInt("v"), *c.value) << c.cell;
        } else {
            EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("v"); }), c.error) << '"' << c.cell << '"';
        }
    }
}

TEST(DataTableReader, LongRangeIsSixtyFourBits) {
    Opened t("v|w\r\n9223372036854775807|9223372036854775808\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetLong("v"), INT64_MAX);
    // One past the largest signed 64-bit value overflows GetLong, while that largest value itself
    // still overflows GetInt.
    EXPECT_EQ(ErrorOf([&] { t.reader.GetLong("w"); }), Kind::Overflow);
    EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("v"); }), Kind::Overflow);
}

struct DecimalCase {
    const char* cell;
    std::optional<double> value;
    Kind error = Kind::Format;
};

TEST(DataTableReader, DecimalSyntax) {
    // Decimals allow grouping commas, which integers refuse, but only between digits before the
    // point: "1,234.5" is 1234.5, while ",5", "1,,000" and "1.5,5" fail. Too small a value quietly
    // becomes 0 (1e-400); too large a one is an Overflow (1e400).
    const DecimalCase cases[] = {
        {"2.5", 2.5},
        {" -2.5E-1 ", -0.25},
        {"+1e3", 1000},
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567},
        {".5", 0.5},
        {"5.", 5},
        {"0", 0},
        {"1e-400", 0},
        {"1e400", {}, Kind::Overflow},
        {"", {}},
        {"null", {}},
        {"1.2.3", {}},
        {",5", {}},
        {"1,,000", {}},
        {"1.5,5", {}},
        {"nan", {}},
        {"inf", {}},
        {"1e", {}},
        {"e5", {}},
        {"0x1p3", {}},
        {".", {}},
    };
    for (const auto& c : cases) {
        Opened t(std::string("v|end\r\n") + c.cell + "|.\r\n");
        ASSERT_TRUE(t.reader.NextLine()) << c.cell;
        if (c.value) {
            EXPECT_DOUBLE_EQ(t.reader.GetDouble("v"), *c.value) << c.cell;
        } else {
            EXPECT_EQ(ErrorOf([&] { t.reader.GetDouble("v"); }), c.error) << '"' << c.cell << '"';
        }
    }
    // The largest float is about 3.403e38, so 3.5e38 fits a double but must be refused by GetFloat
    // and not turn into infinity.
    Opened single("v|w\r\n3.4e38|3.5e38\r\n");
    ASSERT_TRUE(single.reader.NextLine());
    EXPECT_FLOAT_EQ(single.reader.GetFloat("v"), 3.4e38f);
    EXPECT_EQ(ErrorOf([&] { single.reader.GetFloat("w"); }), Kind::Overflow);
}

TEST(DataTableReader, ListRule) {
    struct Case {
        const char* cell;
        std::optional<std::vector<int32_t>> ints;
        size_t texts;  // elements of GetStringArray
    };
    // Exactly one trailing comma is dropped before the split. "3,5,7," has three elements, "1,2,,"
    // keeps an empty third one, and "," leaves a single empty one. Empty elements are fine as
    // strings but are format errors as integers; an empty cell is an empty list for both.
    const Case cases[] = {
        {"3,5,7,", std::vector<int32_t>{3, 5, 7}, 3},
        {"3,5", std::vector<int32_t>{3, 5}, 2},
        {"", std::vector<int32_t>{}, 0},
        {" 4 , 5 ", std::vector<int32_t>{4, 5}, 2},
        {",", std::nullopt, 1},
        {"1,,2", std::nullopt, 3},
        {"1,2,,", std::nullopt, 3},
        {"null", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        Opened t(std::string("v|end\r\n") + c.cell + "|.\r\n");
        ASSERT_TRUE(t.reader.NextLine());
        if (c.ints)
            EXPECT_EQ(t.reader.GetIntArray("v"), *c.ints) << c.cell;
        else
            EXPECT_EQ(ErrorOf([&] { t.reader.GetIntArray("v"); }), Kind::Format) << c.cell;
        EXPECT_EQ(t.reader.GetStringArray("v").size(), c.texts) << c.cell;
    }
    Opened t("d|b\r\n1.5,2,|1,0,,\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetDoubletArray("d"), (std::vector<double>{1.5, 2}));
    // "1,0,," loses one comma and leaves three elements. The empty third is false and not an
    // error, following the rule for single booleans.
    EXPECT_EQ(t.reader.GetBooleanArray("b"), (std::vector<bool>{true, false, false}));
}

// Plain cells take a shorter path than the full number syntax; both must give the same value,
// bit for bit, and the same errors. The reference is the standard conversion of the same text.
TEST(DataTableReader, PlainNumbersReadAsTheFullSyntaxDoes) {
    std::vector<std::string> cells = {
        "0",
        "-0",
        "7",
        "999999999",
        "1000000000",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "999999999999999999",
        "9223372036854775807",
        "9223372036854775808",
        "0.1",
        "-0.0",
        "5.",
        ".5",
        "-.5",
        "123456789012345",
        "1234567890123456",
        "0.30000000000000004",
        "1.000000000000001",
        "99999999999999.9",
        "007.50",
        "0000000000000001",
    };
    // The fixed seed makes each run test the same cells, so a failure can be repeated.
    engine::Random random(20261226);
    for (int i = 0; i < 2000; ++i) {  // mantissas of 1 to 17 digits, the point anywhere, either sign
        const int digits = random.Range(1, 18);
        std::string cell = random.Range(0, 4) == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) cell += static_cast<char>('0' + random.Range(0, 10));
        const int point = random.Range(-1, digits + 1);  // -1: none
        // Subtracting `digits` from the size skips the sign. For "-123" with point 1 the index is
        // 4 - 3 + 1 = 2, giving "-1.23"; point 0 gives "-.123" and point 3 gives "-123.".
        if (point >= 0) cell.insert(cell.size() - static_cast<size_t>(digits) + static_cast<size_t>(point), ".");
        cells.push_back(cell);
    }
    for (const std::string& cell : cells) {
        Opened t("v|end\r\n" + cell + "|.\r\n");
        ASSERT_TRUE(t.reader.NextLine()) << cell;
        const char* end = cell.data() + cell.size();

        double d = 0;
        const auto parsedD = std::from_chars(cell.data(), end, d);
        // The whole cell must have been consumed: from_chars stops quietly at the first character
        // it cannot use, and such a partial result is no reference value.
        if (parsedD.ptr == end && parsedD.ec == std::errc()) {
            const double got = t.reader.GetDouble("v");
            EXPECT_EQ(got, d) << cell;
            // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check for cells
            // such as "-0" and "-0.0".
            EXPECT_EQ(std::signbit(got), std::signbit(d)) << cell;
        } else if (cell.find_first_of("0123456789") == std::string::npos) {
            EXPECT_EQ(ErrorOf([&] { t.reader.GetDouble("v"); }), Kind::Format) << cell;
        }

        int32_t i32 = 0;
        // For "0.1" from_chars reads 0 and stops at the point, so `ptr` is not `end` and the
        // reader must report Format. Even "99999999999999.9", whose leading digits exceed 32 bits,
        // is Format: Overflow is expected only when the whole cell is an integer.
        const auto parsed32 = std::from_chars(cell.data(), end, i32);
        if (parsed32.ptr == end && parsed32.ec == std::errc())
            EXPECT_EQ(t.reader.GetInt("v"), i32) << cell;
        else if (parsed32.ptr == end && parsed32.ec == std::errc::result_out_of_range)
            EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("v"); }), Kind::Overflow) << cell;
        else
            EXPECT_EQ(ErrorOf([&] { t.reader.GetInt("v"); }), Kind::Format) << cell;

        int64_t i64 = 0;
        const auto parsed64 = std::from_chars(cell.data(), end, i64);
        if (parsed64.ptr == end && parsed64.ec == std::errc())
            EXPECT_EQ(t.reader.GetLong("v"), i64) << cell;
        else if (parsed64.ptr == end && parsed64.ec == std::errc::result_out_of_range)
            EXPECT_EQ(ErrorOf([&] { t.reader.GetLong("v"); }), Kind::Overflow) << cell;
    }
}

TEST(DataTableReader, EscapesAreFoundInWhicheverRowAndColumnHoldThem) {
    // Rows without a backslash between rows with one, a backslash in the header and in a
    // cell that is never read, and columns read out of their file order.
    Opened t(
        "a|b\\n|c\r\n"
        "x1|y1|z1\r\n"
        "x2|y\\n2|z2\r\n"
        "x3|y\\n3|z\\n3\r\n"
        "x4|y4|z4\r\n"
        "x\\n5|y5|z\\n5\r\n");
    const std::vector<std::vector<std::string>> expected = {
        {"x1", "y1", "z1"}, {"x2", "y\n2", "z2"}, {"x3", "", "z\n3"}, {"x4", "y4", "z4"}, {"x\n5", "y5", "z\n5"}};
    // Columns are looked up once, before the first row, and the results serve for every row.
    // Header names are not unescaped, so the second column is found with its backslash and n.
    const auto a = t.reader.Find("a"), b = t.reader.Find("b\\n"), c = t.reader.Find("c");
    for (size_t row = 0; row < expected.size(); ++row) {
        ASSERT_TRUE(t.reader.NextLine());
        // The last column is read first, so finding an escape in it must not spoil the reads of
        // the columns before it.
        EXPECT_EQ(t.reader.GetString(c), expected[row][2]) << row;
        EXPECT_EQ(t.reader.GetString(a), expected[row][0]) << row;
        if (row != 2) EXPECT_EQ(t.reader.GetString(b), expected[row][1]) << row;  // the third row leaves b unread
    }
    EXPECT_FALSE(t.reader.NextLine());
    EXPECT_EQ(t.reader.GetString(a), "");  // after the end: no row, no cell
}

TEST(DataTableReader, ConversionErrorNamesFileLineColumnAndCell) {
    Opened t("id|attack\r\n1|5\r\n2|abc\r\n");
    ASSERT_TRUE(t.reader.NextLine());
    ASSERT_TRUE(t.reader.NextLine());
    try {
        t.reader.GetInt("attack");
        FAIL();
    } catch (const DataTableError& e) {
        std::string what = e.what();
        for (const char* part : {"PropTest.txt", "line 3", "attack", "\"abc\""})
            EXPECT_NE(what.find(part), std::string::npos) << what << " lacks " << part;
    }
}

TEST(DataTableReader, OpenFailsForMissingAssetOrMissingSource) {
    testsupport::HeadlessHost host;
    // The reader lives in the coroutine's frame and the name is passed by value, so both last as
    // long as the task. The lambda captures nothing, so the task does not depend on the lambda
    // object either.
    auto open = [](std::string name) -> engine::Task<void> {
        DataTableReader reader;
        co_await reader.Open(std::move(name));
    };
    {
        // This runs before `texts` exists, so no source is set; a missing source gives the same
        // kind as a missing asset.
        auto task = open("PropHero.txt");
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(ErrorOf([&] { task.Result(); }), Kind::Missing);  // no source set
    }
    testsupport::TableTexts texts;
    texts.Put("PropHero.txt", "id\r\n1\r\n");
    auto missing = open("PropNone.txt");
    EXPECT_EQ(ErrorOf([&] { missing.Result(); }), Kind::Missing);
    auto found = open("PropHero.txt");
    EXPECT_FALSE(found.IsFaulted());
    // Open puts the table folder in front of the name, and the failed lookup is recorded as well,
    // so both addresses appear in order.
    EXPECT_EQ(texts.Requested(), (std::vector<std::string>{"Assets/Data/DataTable/PropNone.txt",
                                                           "Assets/Data/DataTable/PropHero.txt"}));
}

TEST(DirectoryTableSource, ServesFilesBelowTheRootOnly) {
    auto source = DirectoryTableSource(testsupport::TableTexts::SampleAssetsRoot());
    // The source returns a task, and Result unwraps it to the text, or to null when the address is
    // not served.
    auto read = [&](const std::string& address) {
        auto task = source(address);
        return task.Result();
    };
    auto hero = read("Assets/Data/DataTable/PropHero.txt");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->substr(0, 8), "id|name|");
    // Refusal is a null text and not an exception. The list covers an absent file, ".." segments,
    // addresses without the "Assets/" prefix, an absolute path both alone and after the prefix,
    // and the bare root, which names no file.
    for (const char* bad : {"Assets/Data/DataTable/Nope.txt", "Assets/../CMakeLists.txt", "Assets/Data/../../CMakeLists.txt",
                            "Data/DataTable/PropHero.txt", "/etc/passwd", "Assets//etc/passwd", "Assets/"})
        EXPECT_EQ(read(bad), nullptr) << bad;
}

}  // namespace
}  // namespace game
