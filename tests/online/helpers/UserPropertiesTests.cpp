/*
 * Checks how property texts are typed and what is built on that: conversions, comparisons,
 * arithmetic, the JSON form, the analytics map and the choice of entries to send. A PropertyValue
 * holds its text in _value and derives its typed forms from it, so values made from numbers, read
 * from JSON or changed by arithmetic must all end with forms that fit the text. The PropertyValue
 * tests look at single values, and the UserProperties tests put them in a dictionary that keeps
 * its order. One test reads a profile from the source tree found through GAME_SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "engine/text/DateTime.h"
#include "online/TimeExtensions.h"
#include "online/UserPropertiesExtensions.h"
#include "online/json/Json.h"
#include "online/models/PropertyValue.h"
#include "online/models/UserProperties.h"

using engine::DateTime;
using engine::DateTimeKind;
using Online::Server::Models::PropertyValue;
using Online::Server::Models::PropertyVersion;
using Online::Server::Models::SetUserPropertiesRequest;
using Online::Server::Models::UserProperties;

namespace {

// Versions have no kind of their own because the map reports them as text. Dates are reported as
// an int64 timestamp.
enum class Kind { Bool, Int, Double, Date, Text };

// The forms expected from one text. An empty optional means that the form must be absent, not that
// it goes unchecked, and several can be set together: 42 has an integer and a double form.
struct TypingCase {
    const char* text;
    std::optional<bool> asBool;
    std::optional<std::int32_t> asInt;
    std::optional<double> asDouble;
    std::optional<DateTime> asDate;
    std::optional<PropertyVersion> asVersion;
    Kind reported;  // how the analytics map reports it
};

// The order of the entries becomes the order of the dictionary, which the JSON checks depend on. A
// name given twice would keep the later value.
UserProperties Properties(std::initializer_list<std::pair<const char*, PropertyValue>> entries) {
    UserProperties properties;
    properties.azure_id = "player";
    for (const auto& [name, value] : entries) properties.userPropertiesDict.insert_or_assign(name, value);
    return properties;
}

// Opened as binary so the bytes arrive unchanged. ASSERT is not possible in a function that
// returns a value, so a missing file is reported here and gives an empty text, on which the
// caller's parse then throws.
std::string ReadRepoFile(const std::string& relative) {
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing " << relative;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// Every text goes through the same typing: the first reading that fits wins, in the order bool, int32,
// double, date-time, version.
TEST(PropertyValue, TypingOnArrival) {
    const std::nullopt_t no = std::nullopt;
    // A fourth part of -1 means that the text had only three parts.
    const PropertyVersion v142{1, 4, 2, -1};
    const PropertyVersion v1234{1, 2, 3, 4};
    // 2147483647 is the last int32 and has both number forms; 2147483648 is one more and keeps
    // only the double. Dates with slashes put the month first, so 13/01/2024 fails, and the day
    // has to exist, so 02/30/2024 fails too. 1.2 is already a number, so a version needs three or
    // four parts: 1.4.2 is one and 1.2.3.4.5 is not, and neither is 1.2.99999999999, whose last
    // part does not fit in int32.
    const TypingCase cases[] = {
        {"42", no, 42, 42.0, no, no, Kind::Int},
        {"True", true, no, no, no, no, Kind::Bool},
        {"false", false, no, no, no, no, Kind::Bool},
        {" TRUE ", true, no, no, no, no, Kind::Bool},
        {"1", no, 1, 1.0, no, no, Kind::Int},  // an integer, not a bool
        {"0", no, 0, 0.0, no, no, Kind::Int},
        {"-7", no, -7, -7.0, no, no, Kind::Int},
        {"+5", no, 5, 5.0, no, no, Kind::Int},
        {" 12 ", no, 12, 12.0, no, no, Kind::Int},
        {"2147483647", no, 2147483647, 2147483647.0, no, no, Kind::Int},
        {"-2147483648", no, std::numeric_limits<std::int32_t>::min(), -2147483648.0, no, no, Kind::Int},
        {"2147483648", no, no, 2147483648.0, no, no, Kind::Double},  // past int32: a double
        {"3.5", no, no, 3.5, no, no, Kind::Double},
        {"-.5", no, no, -0.5, no, no, Kind::Double},
        {"2.", no, no, 2.0, no, no, Kind::Double},
        {"1e3", no, no, 1000.0, no, no, Kind::Double},
        {"1E+20", no, no, 1e20, no, no, Kind::Double},
        {"1e-400", no, no, 0.0, no, no, Kind::Double},  // too small to tell from zero
        {"1.2", no, no, 1.2, no, no, Kind::Double},     // a number before it could be a version
        {"1e999", no, no, no, no, no, Kind::Text},      // no finite value
        {"NaN", no, no, no, no, no, Kind::Text},
        {"Infinity", no, no, no, no, no, Kind::Text},
        {"0x10", no, no, no, no, no, Kind::Text},
        {"1,000", no, no, no, no, no, Kind::Text},  // no group separators
        {"2024-03-01T10:20:30Z", no, no, no, DateTime(2024, 3, 1, 10, 20, 30, DateTimeKind::Utc), no,
         Kind::Date},
        {"2024-03-01T10:20:30.5", no, no, no, DateTime(2024, 3, 1, 10, 20, 30, 500), no, Kind::Date},
        {"2024-03-01", no, no, no, DateTime(2024, 3, 1), no, Kind::Date},
        {"03/01/2024 10:20:30", no, no, no, DateTime(2024, 3, 1, 10, 20, 30), no, Kind::Date},
        {"3/1/2024 9:05", no, no, no, DateTime(2024, 3, 1, 9, 5, 0), no, Kind::Date},
        {"12/31/2024", no, no, no, DateTime(2024, 12, 31), no, Kind::Date},
        {"13/01/2024", no, no, no, no, no, Kind::Text},
        {"02/30/2024", no, no, no, no, no, Kind::Text},
        {"1.4.2", no, no, no, no, v142, Kind::Text},
        {"1.2.3.4", no, no, no, no, v1234, Kind::Text},
        {"01.4.2", no, no, no, no, v142, Kind::Text},
        {"1.2.3.4.5", no, no, no, no, no, Kind::Text},
        {"1..2", no, no, no, no, no, Kind::Text},
        {"1.-2.3", no, no, no, no, no, Kind::Text},
        {"1.2.99999999999", no, no, no, no, no, Kind::Text},
        {"Android", no, no, no, no, no, Kind::Text},
        {"", no, no, no, no, no, Kind::Text},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const PropertyValue value(c.text);
        // The text comes back as it was given, even where the typing skipped spaces, as in " 12 ",
        // or a leading zero, as in 01.4.2.
        EXPECT_EQ(value.ValueAsString(), c.text);
        EXPECT_EQ(value.ValueAsBool, c.asBool);
        EXPECT_EQ(value.ValueAsInt, c.asInt);
        EXPECT_EQ(value.ValueAsDouble, c.asDouble);
        EXPECT_EQ(value.ValueAsDate, c.asDate);
        // The kind is compared on its own, so that the Z at the end of a text has to show up as
        // Utc even if equality leaves the kind out.
        if (c.asDate) {
            EXPECT_EQ(value.ValueAsDate->Kind(), c.asDate->Kind());
        }
        EXPECT_EQ(value.ValueAsVersion, c.asVersion);
        // A version does not stop a value from being plain text: 1.4.2 answers true to both
        // IsPlainText and IsVersion.
        EXPECT_EQ(value.IsPlainText(), !c.asBool && !c.asInt && !c.asDouble && !c.asDate);
        EXPECT_EQ(value.IsVersion(), c.asVersion.has_value());

        // The same text read from the wire types the same way, once the object has been read.
        PropertyValue read;
        // The JSON carries nothing but the text, so reading has to derive the typed forms afresh.
        // Without that step, read would hold the right text and no forms.
        ASSERT_TRUE(json::Read(nlohmann::json{{"v", c.text}}.dump(), read));
        EXPECT_TRUE(read.ValueAsInt == value.ValueAsInt && read.ValueAsDouble == value.ValueAsDouble &&
                    read.ValueAsBool == value.ValueAsBool && read.ValueAsDate == value.ValueAsDate &&
                    read.ValueAsVersion == value.ValueAsVersion);

        const UserProperties properties = Properties({{"p", value}});
        const auto objects = UserPropertiesExtensions::ToObjectDictionary(&properties);
        ASSERT_TRUE(objects.has_value());
        const auto& object = objects->at("p");
        // std::get throws when the variant holds another type, so each branch checks the reported
        // type along with the value.
        switch (c.reported) {
            case Kind::Bool:
                EXPECT_EQ(std::get<bool>(object), *c.asBool);
                break;
            case Kind::Int:
                EXPECT_EQ(std::get<std::int32_t>(object), *c.asInt);
                break;
            case Kind::Double:
                EXPECT_EQ(std::get<double>(object), *c.asDouble);
                break;
            case Kind::Date:
                EXPECT_EQ(std::get<std::int64_t>(object), TimeExtensions::ToTimestamp(*c.asDate));
                break;
            case Kind::Text:
                // A version is reported through its own ToString and not by the original text.
                // This matters for 01.4.2, whose version is the same as that of 1.4.2.
                EXPECT_EQ(std::get<std::string>(object),
                          c.asVersion ? c.asVersion->ToString() : std::string(c.text));
                break;
        }
    }
}

// The value is written as text first and typed from there, so each format has to be one the typing
// can read back: 1e20 becomes 1E+20 and is a double again, and the date is written with the month
// first, as the slash form expects.
TEST(PropertyValue, MadeFromValuesThroughTheirText) {
    EXPECT_EQ(PropertyValue(42)._value, "42");
    EXPECT_EQ(PropertyValue(42).ValueAsInt, 42);
    EXPECT_EQ(PropertyValue(true)._value, "True");
    EXPECT_EQ(PropertyValue(false).ValueAsBool, false);
    EXPECT_EQ(PropertyValue(0.5)._value, "0.5");
    EXPECT_EQ(PropertyValue(1e20)._value, "1E+20");
    EXPECT_EQ(PropertyValue(1e20).ValueAsDouble, 1e20);
    const PropertyValue date(DateTime(2024, 3, 1, 7, 5, 9));
    EXPECT_EQ(date._value, "03/01/2024 07:05:09");
    EXPECT_EQ(date.ValueAsDate, DateTime(2024, 3, 1, 7, 5, 9));
    EXPECT_EQ(PropertyValue(std::string("Android")).ValueAsString(), "Android");
}

// A null pointer or a missing form gives the lowest number, false, the smallest date or an empty
// text, and no exception. A caller can't tell such a result from a real value that happens to be
// the same.
TEST(PropertyValue, ConversionsFallBackForNullAndOtherForms) {
    const PropertyValue text("Android");
    const PropertyValue number("42");
    EXPECT_EQ(PropertyValue::ToInt32(nullptr), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PropertyValue::ToInt32(&text), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(static_cast<std::int32_t>(number), 42);
    // lowest() is the most negative double, written out in the next check. min() would be wrong
    // here, since for floating-point types it is the smallest positive normal value.
    EXPECT_EQ(PropertyValue::ToDouble(nullptr), std::numeric_limits<double>::lowest());
    EXPECT_EQ(PropertyValue::ToDouble(&text), -1.7976931348623157e308);
    EXPECT_EQ(static_cast<double>(number), 42.0);
    EXPECT_FALSE(PropertyValue::ToBool(nullptr));
    // 42 has no bool form, so a number other than zero does not count as true.
    EXPECT_FALSE(PropertyValue::ToBool(&number));
    EXPECT_TRUE(static_cast<bool>(PropertyValue("true")));
    EXPECT_EQ(PropertyValue::ToDateTime(&text), DateTime::MinValue());
    EXPECT_EQ(PropertyValue::ToString(nullptr), "");
    EXPECT_EQ(static_cast<std::string>(number), "42");
}

TEST(PropertyValue, ComparisonsUseTheFirstSharedForm) {
    struct Case {
        const char* a;
        const char* b;
        bool less, lessEqual, greater, greaterEqual, equal;
    };
    // The operands are compared in a form that both have. 9 and 10 are integers, so 9 is less
    // although its text sorts after "10"; 42 and 42.0 share just the double. 1.9.0 comes before
    // 1.10.0 because 9 is less than 10. Where only bools or texts are left, equality still works
    // but the four order operators are false, so True and true are equal while <= and >= both say
    // false.
    const Case cases[] = {
        {"9", "10", true, true, false, false, false},    // as integers, not as text
        {"42", "42.0", false, true, false, true, true},  // the double decides
        {"2.5", "10", true, true, false, false, false},
        {"2024-03-01", "03/02/2024", true, true, false, false, false},
        {"1.9.0", "1.10.0", true, true, false, false, false},  // versions part by part
        {"1.4.2", "1.4.2", false, true, false, true, true},
        {"1.4", "1.4.0", false, false, false, false, false},  // "1.4" is a number, "1.4.0" a version
        {"True", "true", false, false, false, false, true},   // bools compare only for equality
        {"True", "False", false, false, false, false, false},
        {"1.4.2", "5", false, false, false, false, false},  // nothing shared: texts differ
        {"abc", "abc", false, false, false, false, true},
        {"abc", "ABC", false, false, false, false, false},  // ordinal
        {"1", "true", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const PropertyValue a(c.a);
        const PropertyValue b(c.b);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a <= b, c.lessEqual);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a >= b, c.greaterEqual);
        EXPECT_EQ(a == b, c.equal);
        // != has to be the exact opposite of ==. The same does not hold for < and >=, which are
        // both false when the operands share no form that has an order.
        EXPECT_EQ(a != b, !c.equal);
    }
}

TEST(PropertyValue, ArithmeticKeepsTheFormsInStep) {
    PropertyValue value("42");
    value += 1;
    EXPECT_EQ(value._value, "43");
    EXPECT_EQ(value.ValueAsInt, 43) << "the integer form follows the new text";
    // 43 - 0.5 is 42.5, which is no integer, so the old integer form has to go; left in place it
    // would still say 43.
    value -= 0.5;
    EXPECT_EQ(value._value, "42.5");
    EXPECT_FALSE(value.IsInt());
    EXPECT_EQ(value.ValueAsDouble, 42.5);
    EXPECT_TRUE(value > PropertyValue("42"));

    // 2147483647 + 1 must not wrap to a negative number. The result is 2147483648, which has only
    // a double form.
    PropertyValue top(std::numeric_limits<std::int32_t>::max());
    top += 1;
    EXPECT_EQ(top._value, "2147483648");
    EXPECT_FALSE(top.IsInt());
    EXPECT_EQ(top.ValueAsDouble, 2147483648.0);

    // The sum would be 3.4e308, beyond the largest double of about 1.8e308.
    PropertyValue huge(1.7e308);
    huge += 1.7e308;
    EXPECT_EQ(huge.ValueAsDouble, 1.7e308) << "no infinite value: left as it was";

    // None of these texts has a number form, not even 1.4.2 with its digits, so both operators
    // leave them as they are.
    for (const char* unchanged : {"Android", "1.4.2", "2024-03-01", "True"}) {
        SCOPED_TRACE(unchanged);
        PropertyValue other(unchanged);
        other += 1;
        other -= 2.5;
        EXPECT_EQ(other._value, unchanged);
    }
}

TEST(UserProperties, WireFormAndTheFixtureProfile) {
    UserProperties properties =
        Properties({{"Client_Version", PropertyValue("1.4.2")}, {"Level", PropertyValue(3)}});
    // Only the text travels: Level was made from the number 3 and is sent as "3" in quotes.
    // Entries appear in the order in which they were inserted.
    EXPECT_EQ(json::Write(properties),
              R"({"id":"player","upd":{"Client_Version":{"v":"1.4.2"},"Level":{"v":"3"}}})");

    SetUserPropertiesRequest request;
    request.requestId = "s-1";
    // A dictionary that has not been set is written as null and not left out.
    EXPECT_EQ(json::Write(request), R"({"rqid":"s-1","pv_d":null})");
    // The dictionary is optional and has to be created before an entry can go in.
    request.propertyValuesDict.emplace();
    request.propertyValuesDict->insert_or_assign("Device_Platform", PropertyValue("Android"));
    EXPECT_EQ(json::Write(request), R"({"rqid":"s-1","pv_d":{"Device_Platform":{"v":"Android"}}})");

    // The profile's "prop" member is the server's full set; read it as the cache is.
    const auto profile =
        nlohmann::ordered_json::parse(ReadRepoFile("content/fixtures/returning_profile.json"));
    UserProperties cached;
    std::string error;
    // profile is an ordered_json, so dump keeps the member order of the file. A plain json object
    // would sort the names, and the check of the first key below would no longer say anything
    // about the server's order.
    ASSERT_TRUE(json::Read(profile.at("gp").at("prop").dump(), cached, &error)) << error;
    EXPECT_FALSE(cached.azure_id.empty());
    ASSERT_TRUE(cached.userPropertiesDict.contains("Client_Version"));
    EXPECT_TRUE(cached.userPropertiesDict.at("Client_Version").IsVersion());
    EXPECT_TRUE(cached.userPropertiesDict.at("Device_Platform").IsPlainText());
    EXPECT_EQ(cached.userPropertiesDict.Keys().front(), "Client_Version") << "the server's order is kept";

    // Hands out the stored texts, while ToObjectDictionary reports the typed forms.
    const auto texts = UserPropertiesExtensions::ToStringDictionary(&cached);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->at("Client_Version"), cached.userPropertiesDict.at("Client_Version")._value);
    EXPECT_FALSE(UserPropertiesExtensions::ToStringDictionary(nullptr).has_value());
    EXPECT_FALSE(UserPropertiesExtensions::ToObjectDictionary(nullptr).has_value());
}

TEST(UserProperties, OnlyChangedEntriesAreSent) {
    const UserProperties cache = Properties({{"Client_Version", PropertyValue("1.0.0")},
                                             {"Device_Platform", PropertyValue("Android")},
                                             {"Level", PropertyValue("3")}});
    using Map = UserPropertiesExtensions::PropertyMap;

    // The filter edits the map it is given and returns whether anything is left to send, so the
    // caller's own map is empty afterwards.
    Map same{{"Client_Version", PropertyValue("1.0.0")}, {"Device_Platform", PropertyValue("Android")}};
    EXPECT_FALSE(UserPropertiesExtensions::RemoveUnchangedProperties(same, &cache)) << "nothing to send";
    EXPECT_TRUE(same.empty());

    // Client_Version stays because its text differs, Device_Platform goes because it is the same,
    // and Attribution stays because the cache has no such entry. The two that remain keep their
    // order.
    Map changed{{"Client_Version", PropertyValue("1.1.0")},
                {"Device_Platform", PropertyValue("Android")},
                {"Attribution", PropertyValue("organic")}};
    EXPECT_TRUE(UserPropertiesExtensions::RemoveUnchangedProperties(changed, &cache));
    EXPECT_EQ(changed.Keys(), (std::vector<std::string>{"Client_Version", "Attribution"}));

    // Texts decide, not typed equality: "3.0" is a change although it equals 3.
    Map retyped{{"Level", PropertyValue("3.0")}};
    EXPECT_TRUE(UserPropertiesExtensions::RemoveUnchangedProperties(retyped, &cache));
    EXPECT_EQ(retyped.size(), 1u);

    Map all{{"Client_Version", PropertyValue("1.0.0")}};
    EXPECT_TRUE(UserPropertiesExtensions::RemoveUnchangedProperties(all, nullptr))
        << "without a cache all goes";
    EXPECT_EQ(all.size(), 1u);
}
