// Containers, nested records and nulls: what reading does to what the constructor already built.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/json/JsonSchema.h"
#include "support/JsonRecords.h"

// Pins down how JSON text and C++ containers turn into each other. Each record hands out a
// json::Schema that ties short keys to members; ReadOk and ReadFails run a document through that
// schema and give back the filled record or the error text, while json::Write goes the other way.
// Reading starts from a constructed record, so the defaults in the structs are part of what is
// tested: they show whether a value was merged, appended, replaced or left alone. Tests share no
// mutable state, only the record types and their const schemas.
enum class Currency { None = 0, Gold = 1, Gems = 2 };  // numbers on the wire, names as map keys

// The specialisation has to be declared ahead of the schemas that use Currency, because C++ does
// not allow an explicit specialisation after the template was already instantiated for that type.
template <>
struct json::EnumNames<Currency> {
    // With false, a Currency value travels as its number: Gold is written as 1, and null is
    // refused with "expected an integer". Map keys ignore this switch and use the names below.
    static constexpr bool byName = false;
    // The array size is spelled out, so a new enumerator needs both a new entry and a larger
    // count. A value with no entry can still be written as a map key, but only as its number in
    // quotes.
    static constexpr std::array<std::pair<Currency, std::string_view>, 3> names{
        {{Currency::None, "Currency_None"},
         {Currency::Gold, "Currency_Gold"},
         {Currency::Gems, "Currency_Gems"}}};
};

namespace {

using test_support::ReadFails;
using test_support::ReadOk;

// Shared by most tests as the item, entry or pointee type. Its defaults "none" and 0 are
// deliberately recognisable: when they turn up in a result, the object was built fresh and the
// document did not set that member.
struct Amount {
    std::string id = "none";
    int value = 0;
    // The schema is a function-local static, so it is built on the first call, once, and the
    // returned reference stays valid for later reads and writes. The other records follow the same
    // pattern.
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Amount>().Field("id", &Amount::id).Field("v", &Amount::value).Build();
        return schema;
    }
    // Comparing every member lets EXPECT_EQ check whole records, and also vectors and maps of
    // them, in one step.
    friend bool operator==(const Amount&, const Amount&) = default;
};

// Members with constructor-made contents, as records with defaults have them.
struct Defaults {
    // The members start with contents that the test documents do not repeat in full, so leftovers
    // from the constructor can be told apart from values that were read.
    std::vector<int> list{1, 2};
    engine::OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}};
    Amount nested{"gold", 5};
    std::array<int, 3> fixed{7, 8, 9};
    std::optional<Amount> optional = Amount{"opt", 1};
    std::shared_ptr<Amount> shared = std::make_shared<Amount>(Amount{"shared", 2});
    std::vector<Amount> records{Amount{"first", 1}};
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Defaults>()
                                               .Field("l", &Defaults::list)
                                               .Field("m", &Defaults::map)
                                               .Field("n", &Defaults::nested)
                                               .Field("f", &Defaults::fixed)
                                               .Field("o", &Defaults::optional)
                                               .Field("s", &Defaults::shared)
                                               .Field("r", &Defaults::records)
                                               .Build();
        return schema;
    }
};

// The document touches every member but sets only part of each record. For example {"v":6} over
// Amount{"gold", 5} gives {"gold", 6}, as id was not mentioned, and [3] over {1, 2} gives {1, 2,
// 3}. A caller who reads twice into one record must therefore expect its lists to grow.
TEST(JsonCollectionsTests, ReadingFillsWhatTheConstructorMade) {
    const auto r =
        ReadOk<Defaults>(R"({"l":[3],"m":{"b":20,"c":3},"n":{"v":6},"f":[1,2,3],"o":{"v":10},"s":{"id":"x"},)"
                         R"("r":[{"v":2}]})");
    EXPECT_EQ(r.list, (std::vector<int>{1, 2, 3}));                      // lists append
    EXPECT_EQ(r.map.Keys(), (std::vector<std::string>{"a", "b", "c"}));  // maps add or overwrite
    // "a" is not in the document and survives, while "b" changes its value without moving from its
    // place in the key order.
    EXPECT_EQ(r.map.at("a"), 1);
    EXPECT_EQ(r.map.at("b"), 20);
    EXPECT_EQ(r.map.at("c"), 3);
    EXPECT_EQ(r.nested, (Amount{"gold", 6}));           // nested records merge
    EXPECT_EQ(r.fixed, (std::array<int, 3>{1, 2, 3}));  // fixed arrays are replaced
    EXPECT_EQ(*r.optional, (Amount{"opt", 10}));        // set optionals and pointers merge too
    EXPECT_EQ(*r.shared, (Amount{"x", 2}));
    // New list items start from the item's constructor.
    EXPECT_EQ(r.records, (std::vector<Amount>{Amount{"first", 1}, Amount{"none", 2}}));

    // Absent keys leave everything as constructed.
    const auto untouched = ReadOk<Defaults>("{}");
    EXPECT_EQ(untouched.list, (std::vector<int>{1, 2}));
    EXPECT_EQ(untouched.map.size(), 2u);
    EXPECT_EQ(untouched.nested, (Amount{"gold", 5}));
}

// The key "k" already holds {"old", 1}, yet the result is {"none", 2}. The entry is replaced by a
// newly constructed Amount with v read into it, so the old id is lost, unlike the merge that a
// directly nested record gets.
TEST(JsonCollectionsTests, MapEntriesAreReadFreshNotMerged) {
    struct Holder {
        std::map<std::string, Amount> byId{{"k", Amount{"old", 1}}};
        static const json::Schema& JsonSchema() {
            static const json::Schema schema =
                json::SchemaBuilder<Holder>().Field("d", &Holder::byId).Build();
            return schema;
        }
    };
    const auto r = ReadOk<Holder>(R"({"d":{"k":{"v":2}}})");
    EXPECT_EQ(r.byId.at("k"), (Amount{"none", 2}));
}

// A std::array cannot grow or shrink, so both a shorter and a longer list are errors, and null is
// too because there is no empty state to fall back on. The message quotes the offending value;
// when only one item is wrong, the path carries its zero-based index, as in f[1].
TEST(JsonCollectionsTests, FixedArraysNeedTheirExactLength) {
    EXPECT_EQ(ReadFails<Defaults>(R"({"f":[1,2]})"), "f: expected an array of 3 items, got [1,2]");
    EXPECT_EQ(ReadFails<Defaults>(R"({"f":[1,2,3,4]})"), "f: expected an array of 3 items, got [1,2,3,4]");
    EXPECT_EQ(ReadFails<Defaults>(R"({"f":null})"), "f: expected an array of 3 items, got null");
    EXPECT_EQ(ReadFails<Defaults>(R"({"f":[1,"2",3]})"), R"(f[1]: expected an integer, got "2")");
}

// One member for each kind of type, each starting with something other than its empty state where
// it has one, so that the effect of a null is visible.
struct Nullable {
    std::string text = "t";
    std::optional<int> optional = 1;
    std::shared_ptr<Amount> shared = std::make_shared<Amount>();
    std::vector<int> list{1};
    std::unordered_map<std::string, int> map{{"a", 1}};
    Amount nested;
    int number = 1;
    bool flag = true;
    Currency currency = Currency::Gold;
    double real = 1;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Nullable>()
                                               .Field("t", &Nullable::text)
                                               .Field("o", &Nullable::optional)
                                               .Field("s", &Nullable::shared)
                                               .Field("l", &Nullable::list)
                                               .Field("m", &Nullable::map)
                                               .Field("n", &Nullable::nested)
                                               .Field("i", &Nullable::number)
                                               .Field("b", &Nullable::flag)
                                               .Field("e", &Nullable::currency)
                                               .Field("d", &Nullable::real)
                                               .Build();
        return schema;
    }
};

// Types with a natural empty state take null as that state: empty text, no value, null pointer,
// empty list or map. Numbers, booleans, enumerations and by-value records have no such state, so
// null is an error there instead of quietly becoming zero or the default.
TEST(JsonCollectionsTests, NullEmptiesReferencesAndFailsForValues) {
    const auto r = ReadOk<Nullable>(R"({"t":null,"o":null,"s":null,"l":null,"m":null})");
    EXPECT_EQ(r.text, "");
    EXPECT_FALSE(r.optional.has_value());
    EXPECT_EQ(r.shared, nullptr);
    EXPECT_TRUE(r.list.empty());
    EXPECT_TRUE(r.map.empty());

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"n":null})", "n: expected an object, got null"},  // a by-value record is never null
        {R"({"i":null})", "i: expected an integer, got null"},
        {R"({"b":null})", "b: expected a boolean, got null"},
        {R"({"e":null})", "e: expected an integer, got null"},
        {R"({"d":null})", "d: expected a number, got null"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadFails<Nullable>(c.text), c.error);

    // The write side keeps null and empty apart: the reset optional and pointer come out as null,
    // but the cleared map comes out as {}. The double 1 is written as 1.0, so it stays
    // recognisable as a floating-point number.
    Nullable empty;
    empty.optional.reset();
    empty.shared.reset();
    empty.map.clear();
    EXPECT_EQ(
        json::Write(empty),
        R"({"t":"t","o":null,"s":null,"l":[1],"m":{},"n":{"id":"none","v":0},"i":1,"b":true,"e":1,"d":1.0})");
}

// JSON object keys are strings, so each map here needs its own conversion: signed, unsigned,
// enumeration and plain text.
struct Keyed {
    std::map<std::int32_t, std::string> byNumber;
    std::map<std::uint64_t, int> byUnsigned;
    engine::OrderedMap<Currency, int> byCurrency;
    std::map<std::string, int> byText;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Keyed>()
                                               .Field("i", &Keyed::byNumber)
                                               .Field("u", &Keyed::byUnsigned)
                                               .Field("c", &Keyed::byCurrency)
                                               .Field("t", &Keyed::byText)
                                               .Build();
        return schema;
    }
};

TEST(JsonCollectionsTests, MapKeysTravelAsText) {
    Keyed record;
    record.byNumber = {{-5, "minus"}, {12, "twelve"}};
    // This is the largest 64-bit unsigned value. It would not survive a detour through a signed
    // integer or a double, so the key must be converted as unsigned throughout.
    record.byUnsigned = {{18446744073709551615ull, 1}};
    // Gems goes in before Gold to show that the output follows insertion order, not the numeric
    // order of the enumerators.
    record.byCurrency[Currency::Gems] = 2;
    record.byCurrency[Currency::Gold] = 1;
    record.byCurrency[static_cast<Currency>(9)] = 9;  // no name: its number as text
    // A text key that happens to look like an enumerator name stays plain text, since the key type
    // decides the conversion. The quotes inside the second key must be escaped in the output.
    record.byText = {{"Currency_Gold", 1}, {"with \"quote\"", 2}};
    const std::string text = json::Write(record);
    EXPECT_EQ(
        text,
        R"({"i":{"-5":"minus","12":"twelve"},"u":{"18446744073709551615":1},)"
        R"("c":{"Currency_Gems":2,"Currency_Gold":1,"9":9},"t":{"Currency_Gold":1,"with \"quote\"":2}})");

    // Reading the written text back must restore every map, including the unnamed Currency 9,
    // whose key is just "9".
    const auto back = ReadOk<Keyed>(text);
    EXPECT_EQ(back.byNumber, record.byNumber);
    EXPECT_EQ(back.byUnsigned, record.byUnsigned);
    EXPECT_EQ(back.byCurrency, record.byCurrency);
    EXPECT_EQ(back.byText, record.byText);

    // Enumeration keys read their names without regard to case, or integer text.
    const auto loose = ReadOk<Keyed>(R"({"c":{"currency_gems":1,"2":5,"CURRENCY_NONE":0}})");
    EXPECT_EQ(loose.byCurrency.Keys(), (std::vector<Currency>{Currency::Gems, Currency::None}));
    EXPECT_EQ(loose.byCurrency.at(Currency::Gems), 5);  // "2" is Gems again: overwritten

    struct Case {
        const char* text;
        const char* error;
    };
    // An integer key must be consumed whole and fit its type: a trailing letter, empty text and a
    // leading plus are refused, and 2147483648 is one more than a 32-bit signed integer can hold.
    // The path in front of the message includes the bad key itself, so an empty key leaves "i."
    // with nothing after the dot.
    const Case cases[] = {
        {R"({"i":{"1x":"a"}})", R"(i.1x: map key "1x" is not an integer in range)"},
        {R"({"i":{"":"a"}})", R"(i.: map key "" is not an integer in range)"},
        {R"({"i":{"+1":"a"}})", R"(i.+1: map key "+1" is not an integer in range)"},
        {R"({"i":{"2147483648":"a"}})", R"(i.2147483648: map key "2147483648" is not an integer in range)"},
        {R"({"u":{"-1":1}})", R"(u.-1: map key "-1" is not an integer in range)"},
        {R"({"c":{"Currency_Silver":1}})",
         R"(c.Currency_Silver: unknown name "Currency_Silver" as a map key)"},
        {R"({"t":{"a":"1"}})", R"(t.a: expected an integer, got "1")"},
        {R"({"t":[1]})", "t: expected an object, got [1]"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadFails<Keyed>(c.text), c.error);
}

// The same keys go into both map types, so any difference in the output comes from the container.
// "alpha" and "Alpha" remain two entries because text map keys, unlike member keys, are compared
// with regard to case.
TEST(JsonCollectionsTests, OrderedMapsKeepTheDocumentOrderAndSortedMapsSort) {
    struct Both {
        engine::OrderedMap<std::string, int> ordered;
        std::map<std::string, int> sorted;
        static const json::Schema& JsonSchema() {
            static const json::Schema schema =
                json::SchemaBuilder<Both>().Field("o", &Both::ordered).Field("s", &Both::sorted).Build();
            return schema;
        }
    };
    const char* text = R"({"o":{"zeta":1,"alpha":2,"mid":3,"Alpha":4},"s":{"zeta":1,"alpha":2,"mid":3}})";
    const auto r = ReadOk<Both>(text);
    EXPECT_EQ(r.ordered.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "Alpha"}));
    EXPECT_EQ(json::Write(r),
              R"({"o":{"zeta":1,"alpha":2,"mid":3,"Alpha":4},"s":{"alpha":2,"mid":3,"zeta":1}})");

    // A key repeated in the document keeps its first position and takes the last value.
    const auto repeated = ReadOk<Both>(R"({"o":{"b":1,"a":2,"b":3}})");
    EXPECT_EQ(repeated.ordered.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(repeated.ordered.at("b"), 3);

    // The same in a large object, which the reader indexes while building it.
    std::string large = R"({"o":{)";
    std::vector<std::string> expected;
    // Since 37 and 100 have no common factor, (i * 37) % 100 gives 100 different numbers in
    // scrambled order: k0, k37, k74, k11 and so on. A reader that sorted its keys would fail the
    // comparison with expected.
    for (int i = 0; i < 100; ++i) {
        const std::string key = "k" + std::to_string((i * 37) % 100);
        large += "\"" + key + "\":" + std::to_string(i) + ",";
        expected.push_back(key);
    }
    // The loop leaves a trailing comma, which these two pairs need in front of them. They repeat
    // k74, first stored with 2, and k0, first stored with 0; expected is not extended, because
    // repeats must not add or move keys.
    large += R"("k74":-1,"k0":-2}})";
    const auto big = ReadOk<Both>(large);
    EXPECT_EQ(big.ordered.Keys(), expected);
    EXPECT_EQ(big.ordered.at("k74"), -1);
    EXPECT_EQ(big.ordered.at("k0"), -2);
    EXPECT_EQ(big.ordered.at("k37"), 1);
}

// Covers containers inside containers in both directions: the document is already in compact form
// with sorted keys, so writing the result must reproduce it character for character.
TEST(JsonCollectionsTests, ContainersNestFreely) {
    struct Deep {
        std::vector<std::vector<int>> grid;
        std::map<std::string, std::vector<Amount>> lists;
        std::optional<std::vector<std::shared_ptr<Amount>>> pointers;
        // std::vector<bool> packs its items and hands out proxies instead of bool references, so
        // it cannot be filled through a plain reference to an element as other vectors can.
        std::vector<bool> flags;
        static const json::Schema& JsonSchema() {
            static const json::Schema schema = json::SchemaBuilder<Deep>()
                                                   .Field("g", &Deep::grid)
                                                   .Field("l", &Deep::lists)
                                                   .Field("p", &Deep::pointers)
                                                   .Field("f", &Deep::flags)
                                                   .Build();
            return schema;
        }
    };
    const char* text =
        R"({"g":[[1,2],[],[3]],"l":{"x":[{"id":"a","v":1}],"y":[]},"p":[{"id":"b","v":2},null],"f":[true,false]})";
    const auto r = ReadOk<Deep>(text);
    EXPECT_EQ(r.grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(r.lists.at("x"), (std::vector<Amount>{Amount{"a", 1}}));
    // These are ASSERTs because the lines after them dereference the optional and index into the
    // vector, which would be undefined if it were empty or too short.
    ASSERT_TRUE(r.pointers.has_value());
    ASSERT_EQ(r.pointers->size(), 2u);
    EXPECT_EQ(*(*r.pointers)[0], (Amount{"b", 2}));
    EXPECT_EQ((*r.pointers)[1], nullptr);
    EXPECT_EQ(r.flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(json::Write(r), text);
}

// Free-form members take any JSON value without a schema. The spaces of the input are gone in the
// output, and the ordered_json member keeps "z" before "a", whereas a plain nlohmann::json sorts
// its object keys.
TEST(JsonCollectionsTests, FreeFormJsonIsCopiedAsIsAndWrittenCompactly) {
    struct Free {
        nlohmann::json any;
        nlohmann::ordered_json ordered;
        static const json::Schema& JsonSchema() {
            static const json::Schema schema =
                json::SchemaBuilder<Free>().Field("a", &Free::any).Field("o", &Free::ordered).Build();
            return schema;
        }
    };
    const auto r = ReadOk<Free>(R"({"a": {"x": [1, 2.5, "s", null, true]}, "o": {"z": 1, "a": 2}})");
    EXPECT_EQ(r.any["x"][1], 2.5);
    EXPECT_EQ(json::Write(r), R"({"a":{"x":[1,2.5,"s",null,true]},"o":{"z":1,"a":2}})");
    // Null is an ordinary value for a free-form member, so it is accepted here where a number or
    // record would refuse it.
    EXPECT_EQ(ReadOk<Free>(R"({"a":null})").any, nullptr);

    Free bad;
    // The byte 0xff cannot occur anywhere in UTF-8, so this text has no valid JSON form. Writing
    // has to report an error that names the member.
    bad.any = std::string("\xff");
    EXPECT_EQ(test_support::WriteFails(bad), "a: free-form JSON holds text that is not valid UTF-8");
}

// The depth limit turns extreme nesting into an ordinary read error, even for a free-form member
// that would accept any shape.
TEST(JsonCollectionsTests, DocumentsNestedBeyondReasonAreRefused) {
    struct Free {
        nlohmann::json any;
        static const json::Schema& JsonSchema() {
            static const json::Schema schema = json::SchemaBuilder<Free>().Field("a", &Free::any).Build();
            return schema;
        }
    };
    // Builds an object whose "a" holds depth arrays inside each other. The object adds a level of
    // its own, so nested(500) is 501 levels deep and stays under the limit of 512.
    const auto nested = [](int depth) {
        return R"({"a":)" + std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    ReadOk<Free>(nested(500));
    EXPECT_EQ(ReadFails<Free>(nested(100000)), "not valid JSON: nested deeper than 512 levels");
}

// WriteValue and ReadValue handle a container that is the whole document, with no record around
// it. The item type still needs its schema.
TEST(JsonCollectionsTests, BareValuesAtTheRoot) {
    const std::vector<Amount> list{Amount{"a", 1}, Amount{"b", 2}};
    const std::string listText = json::WriteValue(list);
    EXPECT_EQ(listText, R"([{"id":"a","v":1},{"id":"b","v":2}])");
    std::vector<Amount> listBack;
    ASSERT_TRUE(json::ReadValue(listText, listBack));
    EXPECT_EQ(listBack, list);

    engine::OrderedMap<std::string, Amount> map;
    map["z"] = Amount{"z", 26};
    map["a"] = Amount{"a", 1};
    const std::string mapText = json::WriteValue(map);
    EXPECT_EQ(mapText, R"({"z":{"id":"z","v":26},"a":{"id":"a","v":1}})");
    engine::OrderedMap<std::string, Amount> mapBack;
    ASSERT_TRUE(json::ReadValue(mapText, mapBack));
    EXPECT_EQ(mapBack, map);

    std::string error;
    std::vector<Amount> wrong;
    // With no member key at the root, the path starts at the list index: [0].v. The error argument
    // is optional, as the earlier calls show.
    EXPECT_FALSE(json::ReadValue(R"([{"v":"x"}])", wrong, &error));
    EXPECT_EQ(error, R"([0].v: expected an integer, got "x")");
    // The mismatch is at the root itself, so the message has no path. It also replaces the text
    // left in error by the previous call.
    EXPECT_FALSE(json::ReadValue("{}", wrong, &error));
    EXPECT_EQ(error, "expected an array, got {}");
}

}  // namespace
