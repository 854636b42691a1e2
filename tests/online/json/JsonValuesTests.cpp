// Scalars on the wire: strict numbers, enumerations, dates, text.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/text/DateTime.h"
#include "online/json/JsonSchema.h"
#include "support/JsonRecords.h"

// Checks how single values travel between JSON text and members: integers and floats at their
// limits, enumerations, dates and strings. Small records, mostly one for each kind of value,
// expose a schema, and table-driven tests read a document or write a record and compare the value,
// the text or the error. Many cases go both ways, so reader and writer must agree on number
// format, escapes and date digits. The date tests need the fixture that fixes the local time
// offset before any date is read.
enum class Mode { FreeKicks = 10, IntroMatch = 50 };
enum class Rank : std::uint8_t { Low = 1, High = 2 };  // travels as a number

template <>
struct json::EnumNames<Mode> {
    // Makes the enumeration travel by name. Rank has no such specialization, so the two together
    // cover both forms.
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Mode, std::string_view>, 2> names{
        {{Mode::FreeKicks, "FreeKicks"}, {Mode::IntroMatch, "IntroMatch"}}};
};

namespace {

using test_support::ReadFails;
using test_support::ReadOk;
using test_support::WriteFails;

// Has one member for each integer width and sign, plus the two floating types and bool. The schema
// lists them in declaration order, which fixes the order of keys in the written text.
struct Numbers {
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Numbers>()
                                               .Field("i8", &Numbers::i8)
                                               .Field("u8", &Numbers::u8)
                                               .Field("i16", &Numbers::i16)
                                               .Field("u16", &Numbers::u16)
                                               .Field("i32", &Numbers::i32)
                                               .Field("u32", &Numbers::u32)
                                               .Field("i64", &Numbers::i64)
                                               .Field("u64", &Numbers::u64)
                                               .Field("f", &Numbers::f)
                                               .Field("d", &Numbers::d)
                                               .Field("b", &Numbers::b)
                                               .Build();
        return schema;
    }
};

TEST(JsonValuesTests, NumbersMustFitTheirMemberExactly) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    };
    // Integers are tried on both sides of their limits. A number with a fraction or exponent is
    // accepted when its value is whole and fits: 3e2 reads as 300, while 1.5 and 3e10 fail for
    // i32. Near the 64-bit limits, -9.2233720368547758e18 is exactly -2^63 and fits i64, but
    // 1.8446744073709552e19 is 2^64, one past the u64 range. For float, 3.4028235e38 rounds to the
    // largest float and passes, and 1e-50 may underflow.
    const Case cases[] = {
        {"i8", "-128", true},
        {"i8", "127", true},
        {"i8", "128", false},
        {"i8", "-129", false},
        {"u8", "255", true},
        {"u8", "256", false},
        {"u8", "-1", false},
        {"u8", "0", true},
        {"i16", "-32768", true},
        {"i16", "32767", true},
        {"i16", "32768", false},
        {"u16", "65535", true},
        {"u16", "65536", false},
        {"i32", "-2147483648", true},
        {"i32", "2147483647", true},
        {"i32", "2147483648", false},
        {"i32", "3.0", true},
        {"i32", "-0.0", true},
        {"i32", "3e2", true},
        {"i32", "1.5", false},
        {"i32", "3e10", false},
        {"i32", "\"5\"", false},
        {"i32", "true", false},
        {"i32", "null", false},
        {"i32", "[1]", false},
        {"i32", "{}", false},
        {"u32", "4294967295", true},
        {"u32", "4294967296", false},
        {"u32", "-1", false},
        {"i64", "-9223372036854775808", true},
        {"i64", "9223372036854775807", true},
        {"i64", "9223372036854775808", false},
        {"i64", "3e10", true},
        {"i64", "9.3e18", false},
        {"i64", "-9.2233720368547758e18", true},
        {"u64", "18446744073709551615", true},
        {"u64", "18446744073709551616", false},
        {"u64", "1.8446744073709552e19", false},
        {"u64", "-1", false},
        {"u64", "1e19", true},
        {"f", "3.4028234663852886e38", true},
        {"f", "3.4028235e38", true},
        {"f", "3.5e38", false},
        {"f", "-3.5e38", false},
        {"f", "1e-50", true},
        {"f", "7", true},
        {"f", "18446744073709551615", true},
        {"f", "\"1\"", false},
        {"f", "null", false},
        {"d", "1.7976931348623157e308", true},
        {"d", "-12", true},
        {"d", "true", false},
        {"b", "true", true},
        {"b", "false", true},
        {"b", "1", false},
        {"b", "\"true\"", false},
        {"b", "null", false},
    };
    for (const Case& c : cases) {
        // Builds a one-member document such as {"i8":-128}. The value is pasted in unquoted, so
        // rows that test strings carry their own quotes.
        const std::string text = std::string("{\"") + c.key + "\":" + c.value + "}";
        // A new record and error string for every row keep one case from affecting the next.
        Numbers record;
        std::string error;
        EXPECT_EQ(json::Read(text, record, &error), c.ok) << text << " -> " << error;
        if (!c.ok) {
            // Rejected rows must fail at the member, with its key leading the message, and not as
            // malformed JSON.
            EXPECT_EQ(error.rfind(std::string(c.key) + ": ", 0), 0u) << error;
        }
    }
}

TEST(JsonValuesTests, NumbersPastDoubleFailTheParse) {
    std::string error;
    // 1e400 is valid JSON grammar but exceeds the largest double, about 1.8e308. It is refused
    // while the text is being parsed, so the message carries the "not valid JSON" prefix and no
    // member path.
    EXPECT_FALSE(json::Parse<Numbers>(R"({"d":1e400})", &error).has_value());
    EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
    EXPECT_TRUE(json::Parse<Numbers>(R"({"d":1e-400})").has_value());  // underflow reads as zero
}

TEST(JsonValuesTests, NumbersReadTheirValues) {
    const auto r =
        ReadOk<Numbers>(R"({"i8":-5,"u8":200,"i16":-300,"u16":60000,"i32":-7.0,"u32":4000000000,)"
                        R"("i64":-9223372036854775808,"u64":18446744073709551615,"f":0.1,"d":2.5,"b":true})");
    EXPECT_EQ(r.i8, -5);
    EXPECT_EQ(r.u8, 200);
    EXPECT_EQ(r.i16, -300);
    EXPECT_EQ(r.u16, 60000);
    EXPECT_EQ(r.i32, -7);
    EXPECT_EQ(r.u32, 4000000000u);
    EXPECT_EQ(r.i64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.u64, std::numeric_limits<std::uint64_t>::max());
    // The comparison is with 0.1f, not 0.1: the two differ once the float is widened to double, so
    // comparing with the double would fail.
    EXPECT_EQ(r.f, 0.1f);
    EXPECT_EQ(r.d, 2.5);
    EXPECT_TRUE(r.b);

    // Members left at their defaults are written as well. The floating ones come out as 0.0, which
    // keeps them distinct from the integers' plain 0.
    Numbers extremes;
    extremes.i8 = -128;
    extremes.u64 = std::numeric_limits<std::uint64_t>::max();
    extremes.i64 = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(json::Write(extremes),
              R"({"i8":-128,"u8":0,"i16":0,"u16":0,"i32":0,"u32":0,"i64":-9223372036854775808,)"
              R"("u64":18446744073709551615,"f":0.0,"d":0.0,"b":false})");
}

struct Floats {
    float f = 0;
    double d = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Floats>().Field("f", &Floats::f).Field("d", &Floats::d).Build();
        return schema;
    }
};

TEST(JsonValuesTests, FloatsAreWrittenShortestAndReadBackToTheSameValue) {
    struct FloatCase {
        float value;
        const char* text;
    };
    // The expected texts use the fewest digits that still read back to the same float, so the
    // smallest subnormal is just 1e-45. Whole values keep a ".0", and large or tiny ones switch to
    // an exponent with an explicit sign.
    const FloatCase floats[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {100.0f, "100.0"},
        {16777216.0f, "16777216.0"},
        {1e21f, "1e+21"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {1.17549435e-38f, "1.1754944e-38"},
    };
    for (const FloatCase& c : floats) {
        Floats record;
        record.f = c.value;
        const std::string text = json::Write(record);
        EXPECT_EQ(text, std::string(R"({"f":)") + c.text + R"(,"d":0.0})");
        const auto back = ReadOk<Floats>(text);
        // Compares bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back.f, &c.value, sizeof(float)), 0) << c.text;
    }

    struct DoubleCase {
        double value;
        const char* text;
    };
    // 0.30000000000000004 needs all 17 digits, since 0.3 reads back as a different double. Whole
    // doubles of twelve digits are written in full, whereas 1e20 already uses an exponent.
    const DoubleCase doubles[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {1e21, "1e+21"},
        {1e20, "1e+20"},
        {123456789012.0, "123456789012.0"},
        {0.30000000000000004, "0.30000000000000004"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-123456789.0, "-123456789.0"},
    };
    for (const DoubleCase& c : doubles) {
        Floats record;
        record.d = c.value;
        const std::string text = json::Write(record);
        EXPECT_EQ(text, std::string(R"({"f":0.0,"d":)") + c.text + "}");
        // Plain equality is enough here, because this table holds neither a negative zero nor a
        // NaN.
        EXPECT_EQ(ReadOk<Floats>(text).d, c.value) << c.text;
    }
}

TEST(JsonValuesTests, NanAndInfinityCannotBeWritten) {
    // JSON has no notation for these values, so the writer must raise an error instead of
    // producing text that could not be read back.
    for (const double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Floats record;
        record.d = bad;
        EXPECT_EQ(WriteFails(record), "d: NaN and infinity cannot be written");
        // A separate record keeps d finite, so the reported path has to be "f". The cast to float
        // preserves NaN and both infinities.
        Floats single;
        single.f = static_cast<float>(bad);
        EXPECT_EQ(WriteFails(single), "f: NaN and infinity cannot be written");
    }
}

struct Enums {
    // The defaults matter to the table below: a row that sets just "m" expects rank 1, and a row
    // that sets just "r" expects mode 10.
    Mode mode = Mode::FreeKicks;
    Rank rank = Rank::Low;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Enums>().Field("m", &Enums::mode).Field("r", &Enums::rank).Build();
        return schema;
    }
};

TEST(JsonValuesTests, EnumerationsByNumberOrByName) {
    struct Case {
        const char* text;
        bool ok;
        int mode;
        int rank;
    };
    // In rows with ok set to false, the two zeros are fillers that are not compared. 2147483648
    // fails for Mode because a scoped enumeration without a stated type is based on int. The text
    // "50" fails because a quoted number is looked up as a name.
    const Case cases[] = {
        {R"({"m":"IntroMatch"})", true, 50, 1},
        {R"({"m":"intromatch"})", true, 50, 1},  // names read without regard to case
        {R"({"m":"FREEKICKS"})", true, 10, 1},
        {R"({"m":50})", true, 50, 1},  // a name enumeration also takes its integer
        {R"({"m":77})", true, 77, 1},  // any integer of the underlying type
        {R"({"m":50.0})", true, 50, 1},
        {R"({"m":"Penalties"})", false, 0, 0},  // unknown names fail
        {R"({"m":""})", false, 0, 0},
        {R"({"m":"50"})", false, 0, 0},
        {R"({"m":null})", false, 0, 0},
        {R"({"m":true})", false, 0, 0},
        {R"({"m":2147483648})", false, 0, 0},
        {R"({"r":2})", true, 10, 2},
        {R"({"r":255})", true, 10, 255},
        {R"({"r":256})", false, 0, 0},     // past the underlying uint8
        {R"({"r":"High"})", false, 0, 0},  // a number enumeration takes numbers only
        {R"({"r":null})", false, 0, 0},
    };
    for (const Case& c : cases) {
        Enums record;
        std::string error;
        EXPECT_EQ(json::Read(c.text, record, &error), c.ok) << c.text << " -> " << error;
        if (c.ok) {
            // Compared as integers since 77 has no enumerator. Holding it in a Mode is still
            // valid, as the underlying type is fixed.
            EXPECT_EQ(static_cast<int>(record.mode), c.mode) << c.text;
            EXPECT_EQ(static_cast<int>(record.rank), c.rank) << c.text;
        }
    }

    // The same record shows both forms: Mode is written as its name and Rank as its number.
    EXPECT_EQ(json::Write(Enums{Mode::IntroMatch, Rank::High}), R"({"m":"IntroMatch","r":2})");
    // A value with no declared name travels as its number, which reads back.
    EXPECT_EQ(json::Write(Enums{static_cast<Mode>(77), Rank::Low}), R"({"m":77,"r":1})");
    EXPECT_EQ(ReadFails<Enums>(R"({"m":"Penalties"})"), R"(m: expected a known name, got "Penalties")");
}

struct Dates {
    engine::DateTime at;
    std::optional<engine::DateTime> maybe;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Dates>().Field("t", &Dates::at).Field("o", &Dates::maybe).Build();
        return schema;
    }
};

// Dates with an offset are converted to local time, so without a fixed offset the results would
// depend on the time zone of the machine running the tests.
class JsonDatesTests : public ::testing::Test {
protected:
    void SetUp() override { engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(2)); }
    // Restores the real offset so that the override does not carry over into tests outside this
    // fixture.
    void TearDown() override { engine::DateTime::ResetLocalOffsetForTesting(); }
};

TEST_F(JsonDatesTests, IsoTextKeepsTheKindAndUpToSevenFractionDigits) {
    using engine::DateTime;
    using engine::DateTimeKind;
    // Ticks are units of 100 nanoseconds, ten million to a second. The rows below add their
    // fraction to this whole-second value.
    const std::int64_t base = DateTime(2025, 2, 24, 13, 5, 9).Ticks();
    struct Case {
        const char* text;
        std::int64_t ticks;
        DateTimeKind kind;
    };
    // Fraction digits count from the left, as if padded to seven: .5 adds 5,000,000 ticks, .12
    // adds 1,200,000 and .0000001 adds one. "Z" gives Utc, no suffix gives Unspecified, and an
    // offset gives Local. With the offset fixed at two hours, +02:00 leaves the clock time
    // unchanged.
    const Case cases[] = {
        {"2025-02-24T13:05:09Z", base, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.5Z", base + 5'000'000, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.12Z", base + 1'200'000, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.123Z", base + 1'230'000, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.1234Z", base + 1'234'000, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.12345Z", base + 1'234'500, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.123456Z", base + 1'234'560, DateTimeKind::Utc},
        {"2025-02-24T13:05:09.1234567Z", base + 1'234'567, DateTimeKind::Utc},
        {"2025-02-24T13:05:09", base, DateTimeKind::Unspecified},
        {"2025-02-24T13:05:09.0000001", base + 1, DateTimeKind::Unspecified},
        {"2025-02-24T13:05:09+02:00", base, DateTimeKind::Local},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"t":")") + c.text + R"(","o":null})";
        const auto record = ReadOk<Dates>(text);
        EXPECT_EQ(record.at.Ticks(), c.ticks) << c.text;
        EXPECT_EQ(record.at.Kind(), c.kind) << c.text;
        // The fractions in the table have no trailing zeros, so the text can match whether or not
        // the writer trims them.
        EXPECT_EQ(json::Write(record), text);  // written back with the same kind and digits
    }
    // An offset other than the local one reads as the local time of that instant.
    const auto shifted = ReadOk<Dates>(R"({"t":"2025-02-24T13:05:09+00:00"})");
    // 13:05:09 at offset zero is 15:05:09 at the fixed local offset, hence two hours of ticks on
    // top of base.
    EXPECT_EQ(shifted.at.Ticks(), base + 2 * engine::TimeSpan::TicksPerHour);
    EXPECT_EQ(shifted.at.Kind(), DateTimeKind::Local);
}

TEST_F(JsonDatesTests, BadDateTextFailsAndNullOnlyFitsAnOptionalDate) {
    // February 30 has the right shape but is no real date, and the "Zjunk" row shows that the
    // whole text must be used up. Numbers and null get the same message as bad text.
    for (const char* bad : {R"({"t":"2025-02-30T00:00:00Z"})", R"({"t":"yesterday"})", R"({"t":""})",
                            R"({"t":"2025-02-24T13:05:09Zjunk"})", R"({"t":12345})", R"({"t":null})"}) {
        EXPECT_EQ(ReadFails<Dates>(bad).rfind("t: expected an ISO 8601 date and time, got ", 0), 0u) << bad;
    }
    Dates record;
    // The optional starts out filled, so the next read proves that null clears it and does not
    // merely leave it alone. "t" is missing from both documents, which is allowed because it is
    // not marked as required.
    record.maybe = engine::DateTime(2025, 1, 1, engine::DateTimeKind::Utc);
    ASSERT_TRUE(json::Read(R"({"o":null})", record));
    EXPECT_FALSE(record.maybe.has_value());
    ASSERT_TRUE(json::Read(R"({"o":"2025-03-01T00:00:00Z"})", record));
    ASSERT_TRUE(record.maybe.has_value());
    EXPECT_EQ(*record.maybe, engine::DateTime(2025, 3, 1));
}

struct Texts {
    std::string text;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Texts>().Field("s", &Texts::text).Build();
        return schema;
    }
};

TEST(JsonValuesTests, TextIsEscapedAndValidUtf8PassesThrough) {
    struct Case {
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"quote \" and backslash \\", R"("quote \" and backslash \\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"/slash/", R"("/slash/")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\"\xef\xbf\xbf\xf4\x8f\xbf\xbf\""},  // U+FFFF and U+10FFFF
    };
    for (const Case& c : cases) {
        const std::string written = json::Write(Texts{c.value});
        EXPECT_EQ(written, R"({"s":)" + c.written + "}");
        // Reading the written text back must give the original bytes, including the embedded zero.
        EXPECT_EQ(ReadOk<Texts>(written).text, c.value);
    }
    // Escapes in the document read as their characters, surrogate pairs included.
    EXPECT_EQ(ReadOk<Texts>(R"({"s":"\u00e9\ud83d\ude00\/"})").text, "\xc3\xa9\xf0\x9f\x98\x80/");
}

TEST(JsonValuesTests, InvalidUtf8IsNeverWritten) {
    // Every entry breaks a different UTF-8 rule. The last two use bytes that cannot occur in valid
    // UTF-8 at all, where lead bytes end at 0xf4.
    const std::string bad[] = {
        "\x80",              // lone continuation byte
        "abc\xc3",           // truncated sequence
        "\xc0\xaf",          // overlong "/"
        "\xe0\x80\xaf",      // overlong, three bytes
        "\xed\xa0\x80",      // surrogate U+D800
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "\xf8\x88\x80\x80\x80",
        "\xff",
    };
    for (const std::string& text : bad) {
        // Writing must stop with an error that names the member; bad bytes are neither replaced
        // nor dropped.
        EXPECT_EQ(WriteFails(Texts{text}), "s: text is not valid UTF-8");
    }
}

TEST(JsonValuesTests, TextMembersAreStrict) {
    // Null is accepted for a string, unlike for numbers, bools, enumerations and plain dates,
    // where it fails. The record is new, so the empty result does not tell whether null clears
    // earlier text.
    EXPECT_EQ(ReadOk<Texts>(R"({"s":null})").text, "");
    EXPECT_EQ(ReadFails<Texts>(R"({"s":5})"), "s: expected a string, got 5");
    EXPECT_EQ(ReadFails<Texts>(R"({"s":false})"), "s: expected a string, got false");
    EXPECT_EQ(ReadFails<Texts>(R"({"s":["a"]})"), R"(s: expected a string, got ["a"])");
    // Invalid UTF-8 in the document fails the parse.
    EXPECT_EQ(ReadFails<Texts>("{\"s\":\"\xc3\x28\"}").rfind("not valid JSON: ", 0), 0u);
}

}  // namespace
