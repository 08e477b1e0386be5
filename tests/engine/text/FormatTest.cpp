/*
 * Checks the substitution of numbered placeholders in two layers. CompositeFormat takes arguments
 * that are already strings and is run over a table of parameterised cases, while Format first
 * turns typed values into text. Anything that is not a usable placeholder must come through
 * unchanged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Format.h"

using namespace engine;

struct FormatCase {
    const char* format;
    std::vector<std::string> args;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase; without it a failing case would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class CompositeFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(CompositeFormatTest, FormatsAndNeverThrows) {
    const auto& c = GetParam();
    EXPECT_EQ(CompositeFormat(c.format, c.args), c.expected);
}

// An index with no argument, a format suffix or an unclosed brace is copied as it stands, and
// doubled braces collapse to one. The twenty-digit index exceeds 64 bits and must neither throw
// nor wrap round to a valid argument. The "10" is a separate literal because a hex escape would
// otherwise swallow its digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFormatTest,
    testing::Values(FormatCase{"{0} of {1}", {"3", "5"}, "3 of 5"},
                    FormatCase{"{1}{0}{1}", {"a", "b"}, "bab"},
                    FormatCase{"\xE8\x8E\xB7\xE5\xBE\x97{0}", {"10"},
                               "\xE8\x8E\xB7\xE5\xBE\x97"
                               "10"},
                    FormatCase{"{{0}} is {0}", {"x"}, "{0} is x"},
                    FormatCase{"missing {2} here", {"a"}, "missing {2} here"},
                    FormatCase{"no args {0}", {}, "no args {0}"},
                    FormatCase{"stray { brace", {"a"}, "stray { brace"},
                    FormatCase{"stray } brace", {"a"}, "stray } brace"},
                    FormatCase{"ends with {", {"a"}, "ends with {"},
                    FormatCase{"ends with {0", {"a"}, "ends with {0"},
                    FormatCase{"{x}", {"a"}, "{x}"},
                    FormatCase{"{0:N2}", {"a"}, "{0:N2}"},
                    FormatCase{"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
                    FormatCase{"", {"a"}, ""}));

TEST(FormatTest, ArgumentsTakeTheirPlainTextForms) {
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}|{4}", 42, -7LL, 1.5f, std::string("s"), true), "42|-7|1.5|s|True");
    // Widening 0.1f to double and printing it in full would show 0.10000000149 instead.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", "text"), "text");
}
