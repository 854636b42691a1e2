/*
 * Checks text formatting with numbered items in braces, mostly through tables of format, arguments
 * and expected text that all run through one parameterised test. The tables are grouped by topic:
 * item syntax, integers, fixed decimals, grouping and percent, default real numbers and malformed
 * input. The single tests at the end cover what a table can't show, namely warnings, the variant
 * that reports failure to its caller, and the variadic call. A format that can't be applied comes
 * back unchanged instead of throwing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/CompositeFormat.h"

using engine::FormatArg;

namespace {

// One row of a table. The arguments are wrapped values, so a single row can mix texts, numbers and
// booleans.
struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it, a failing row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.format << '"';
}

class FormatTable : public ::testing::TestWithParam<Case> {};

// Goes through Format with an argument list; the variadic form has its own test below.
TEST_P(FormatTable, FormatsAsTheRuntimeDoes) {
    const Case& c = GetParam();
    EXPECT_EQ(engine::Format(c.format, c.args), c.expected);
}

// A positive width pads on the left and a negative one on the right, and a text longer than the
// width is kept whole, as 12345 in width 2 shows. Doubled braces stand for one literal brace and
// are read from the left: "{{{0}}}" is a brace, the item and a brace, giving "{7}". A null C
// string formats as empty text.
INSTANTIATE_TEST_SUITE_P(
    Items, FormatTable,
    ::testing::Values(Case{"{0}", {5}, "5"}, Case{"{1} before {0}", {"b", "a"}, "a before b"},
                      Case{"{0}{0}", {7}, "77"}, Case{"no items", {1}, "no items"},
                      Case{"{0,5}|", {42}, "   42|"}, Case{"{0,-5}|", {42}, "42   |"},
                      Case{"{0,2}", {12345}, "12345"}, Case{"{0 ,3}", {1}, "  1"},
                      Case{"{0,4}", {"\xC3\xA9"}, "   \xC3\xA9"},  // padding counts characters, not bytes
                      Case{"{{0}}", {1}, "{0}"}, Case{"{{{0}}}", {7}, "{7}"}, Case{"}}{{", {}, "}{"},
                      Case{"{0}", {"text"}, "text"},
                      Case{"{0:D2}", {"ab"}, "ab"},  // texts ignore the number format
                      Case{"{0} {1}", {true, false}, "True False"},
                      Case{"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
                      Case{"{0}", {static_cast<const char*>(nullptr)}, ""}));

// For D the number is a minimum count of digits that leaves out the sign, so -5 with D3 is "-005"
// and 123 with D2 keeps all its digits. F, N and P show two decimals when no count is given, and P
// multiplies by 100 first: 12 becomes "1,200 %".
INSTANTIATE_TEST_SUITE_P(Integers, FormatTable,
                         ::testing::Values(Case{"{0:D2}", {5}, "05"}, Case{"{0:d3}", {-5}, "-005"},
                                           Case{"{0:D2}", {123}, "123"}, Case{"{0:D}", {0}, "0"},
                                           Case{"{0:F1}", {5}, "5.0"}, Case{"{0:F}", {5}, "5.00"},
                                           Case{"{0:N0}", {1234567}, "1,234,567"},
                                           Case{"{0:N0}", {-1234}, "-1,234"}, Case{"{0:N0}", {999}, "999"},
                                           Case{"{0:N}", {1000}, "1,000.00"}, Case{"{0:P0}", {12}, "1,200 %"},
                                           Case{"{0:N0}", {0}, "0"}));

// Ties round away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike the round-half-to-even of
// printf. A value that rounds to zero loses its minus sign, as -0.001 does with two decimals.
// Rounding can also carry into a new digit: 9.96 becomes "10.0".
INSTANTIATE_TEST_SUITE_P(
    FixedPoint, FormatTable,
    ::testing::Values(Case{"{0:F1}", {0.25}, "0.3"}, Case{"{0:F1}", {-0.25}, "-0.3"},
                      Case{"{0:F0}", {2.5}, "3"}, Case{"{0:F0}", {-2.5}, "-3"}, Case{"{0:F0}", {0.5}, "1"},
                      Case{"{0:F0}", {0.49}, "0"}, Case{"{0:F2}", {0.125}, "0.13"},
                      // 0.35 and 1.005 are stored just below the tie; 15 display digits round them up first
                      Case{"{0:F1}", {0.35}, "0.4"}, Case{"{0:F2}", {1.005}, "1.01"},
                      Case{"{0:F2}", {-0.001}, "0.00"}, Case{"{0:F0}", {0.0006}, "0"},
                      Case{"{0:F2}", {1234.5}, "1234.50"}, Case{"{0:F1}", {9.96}, "10.0"},
                      Case{"{0:F3}", {0.0}, "0.000"}, Case{"{0:F1}", {6.068f}, "6.1"},
                      Case{"{0:F2}", {1.015f}, "1.02"},  // float: 7 display digits
                      Case{"{0:F1}", {123.45f * 3.6f}, "444.4"}));

// Rounding comes before grouping, so 999.5 turns into 1000 and gains a comma. Percent scales
// before it rounds: -0.255 is -25.5, which goes away from zero to -26.
INSTANTIATE_TEST_SUITE_P(GroupsAndPercent, FormatTable,
                         ::testing::Values(Case{"{0:N0}", {1234567.5}, "1,234,568"},
                                           Case{"{0:N2}", {1234.567}, "1,234.57"},
                                           Case{"{0:N0}", {999.5}, "1,000"}, Case{"{0:N1}", {-0.04}, "0.0"},
                                           Case{"{0:P0}", {0.5}, "50 %"}, Case{"{0:P1}", {0.125}, "12.5 %"},
                                           Case{"{0:P0}", {-0.255}, "-26 %"},
                                           Case{"{0:P}", {12.5}, "1,250.00 %"},
                                           Case{"{0:p0}", {0.004}, "0 %"}));

// Without a format, a double shows up to 15 significant digits and a float up to 7, which hides
// binary noise: 0.1 + 0.2 prints as "0.3". Exponent form starts at 1E+15 and below 0.0001, with at
// least two exponent digits. The float 16777217 is stored as 16777216 and then cut to seven
// digits. Infinity and not-a-number print as words, whatever decimals are asked for.
INSTANTIATE_TEST_SUITE_P(
    DefaultReal, FormatTable,
    ::testing::Values(Case{"{0}", {1.5}, "1.5"}, Case{"{0}", {0.1 + 0.2}, "0.3"}, Case{"{0}", {0.1f}, "0.1"},
                      Case{"{0}", {-0.0}, "0"}, Case{"{0}", {100.0}, "100"}, Case{"{0}", {1e15}, "1E+15"},
                      Case{"{0}", {123456789012345.0}, "123456789012345"}, Case{"{0}", {0.0001}, "0.0001"},
                      Case{"{0}", {0.00001}, "1E-05"}, Case{"{0}", {-2.5e-7}, "-2.5E-07"},
                      Case{"{0}", {1.0 / 3.0}, "0.333333333333333"},
                      Case{"{0}", {16777217.0f}, "1.677722E+07"},
                      Case{"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
                      Case{"{0:F2}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
                      Case{"{0}", {std::numeric_limits<double>::denorm_min()}, "4.94065645841247E-324"}));

// Malformed formats come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FormatTable,
    ::testing::Values(Case{"{1}", {1}, "{1}"}, Case{"{0}", {}, "{0}"}, Case{"open {0", {1}, "open {0"},
                      Case{"{", {1}, "{"}, Case{"}", {1}, "}"}, Case{"a } b {0}", {1}, "a } b {0}"},
                      Case{"{a}", {1}, "{a}"}, Case{"{}", {1}, "{}"}, Case{"{ 0}", {1}, "{ 0}"},
                      Case{"{0,}", {1}, "{0,}"}, Case{"{0,-}", {1}, "{0,-}"}, Case{"{0:X}", {1}, "{0:X}"},
                      Case{"{0:D2}", {1.5}, "{0:D2}"}, Case{"{0:F100}", {1.5}, "{0:F100}"},
                      Case{"{0:F1x}", {1.5}, "{0:F1x}"}, Case{"{0:{1}}", {1, 2}, "{0:{1}}"},
                      Case{"{0,1000000}", {1}, "{0,1000000}"},
                      Case{"{99999999999999999999}", {1}, "{99999999999999999999}"},
                      Case{"{0}{1", {1, 2}, "{0}{1"}));

// The same bad text used every frame would flood the log, so a repeat adds no warning. A different
// bad text still gets its own, which brings the count to two.
TEST(CompositeFormat, MalformedFormatWarnsOncePerText) {
    engine::LogCapture capture;
    EXPECT_EQ(engine::Format("Reward {2} ready", 1), "Reward {2} ready");
    EXPECT_EQ(engine::Format("Reward {2} ready", 1), "Reward {2} ready");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("Reward {2} ready"));
    engine::Format("Other {", 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
}

// Here the caller learns of the failure from the empty optional, so nothing is logged.
TEST(CompositeFormat, TryFormatReportsMalformedWithoutLogging) {
    engine::LogCapture capture;
    EXPECT_EQ(engine::TryFormat("{0:F1} km/h", {12.34}), std::optional<std::string>("12.3 km/h"));
    EXPECT_EQ(engine::TryFormat("{1} km/h", {12.34}), std::nullopt);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
}

// Each argument is wrapped by its own type, so strings, characters, views and integers of
// different widths can stand side by side. A call without arguments is valid too.
TEST(CompositeFormat, VariadicFormMatchesTheListForm) {
    const std::string name = "Keeper";
    EXPECT_EQ(engine::Format("{0} saved {1} of {2} ({3:P0})", name, 3, std::int64_t{4}, 0.75),
              "Keeper saved 3 of 4 (75 %)");
    EXPECT_EQ(engine::Format("{0}{1}", 'x', std::string_view("y")), "xy");
    EXPECT_EQ(engine::Format("plain"), "plain");
}

// Only braces have a meaning in a format, so percent signs pass through and do not consume
// arguments.
TEST(CompositeFormat, PrintfDirectivesInOutsideTextAreLiteral) {
    EXPECT_EQ(engine::Format("%s%n%x {0}", "ok"), "%s%n%x ok");
}

}  // namespace
