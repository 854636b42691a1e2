// Which members travel under which keys: matching, opt-in, required marks, unknown keys, inheritance.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/json/JsonSchema.h"
#include "support/JsonRecords.h"

namespace {

using test_support::ReadFails;
using test_support::ReadOk;
using test_support::WriteFails;

// Checks which JSON keys reach which members. Records list their members in a schema; reading
// matches document keys against that list, first exactly and then without regard to case, and
// writing emits the listed members in schema order. On top of this the tests cover required marks,
// keys that repeat or match nothing, and schemas that take over the members of a base. This first
// record holds two keys that differ only in case, which makes the matching order observable.
struct KeyedRecord {
    int id = 0;        // "id"
    int upper = 0;     // "Name"
    int lower = 0;     // "name"
    int shortKey = 0;  // "c"
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<KeyedRecord>()
                                               .Field("id", &KeyedRecord::id)
                                               .Field("Name", &KeyedRecord::upper)
                                               .Field("name", &KeyedRecord::lower)
                                               .Field("c", &KeyedRecord::shortKey)
                                               .Build();
        return schema;
    }
};

TEST(JsonKeysTests, ExactMatchFirstThenCaseInsensitive) {
    struct Case {
        const char* text;
        // The expected values follow the order of the members in KeyedRecord; 0 means that the
        // member kept its default.
        int id, upper, lower, shortKey;
    };
    const Case cases[] = {
        {R"({"id":1})", 1, 0, 0, 0},
        {R"({"ID":2})", 2, 0, 0, 0},  // no exact member: case-insensitive
        {R"({"iD":3,"C":4})", 3, 0, 0, 4},
        {R"({"Name":5})", 0, 5, 0, 0},  // exact
        {R"({"name":6})", 0, 0, 6, 0},  // exact wins over the case-insensitive "Name"
        {R"({"NAME":7})", 0, 7, 0, 0},  // only case-insensitive: the first listed member
        {R"({"Name":8,"name":9})", 0, 8, 9, 0},
        {R"({"i d":1,"id ":2,"idx":3})", 0, 0, 0, 0},  // near misses are unknown keys
    };
    // The text is streamed into each failure message, since the line number alone would not tell
    // which case failed.
    for (const Case& c : cases) {
        const auto record = ReadOk<KeyedRecord>(c.text);
        EXPECT_EQ(record.id, c.id) << c.text;
        EXPECT_EQ(record.upper, c.upper) << c.text;
        EXPECT_EQ(record.lower, c.lower) << c.text;
        EXPECT_EQ(record.shortKey, c.shortKey) << c.text;
    }
    EXPECT_EQ(json::Write(KeyedRecord{1, 2, 3, 4}), R"({"id":1,"Name":2,"name":3,"c":4})");
}

// Document order decides, not the quality of the match: in the last case "ID" matches only without
// regard to case, yet it overwrites the exact "id" because it comes later.
TEST(JsonKeysTests, DuplicateKeysInADocumentLastOneWins) {
    EXPECT_EQ(ReadOk<KeyedRecord>(R"({"id":1,"id":2})").id, 2);
    EXPECT_EQ(ReadOk<KeyedRecord>(R"({"ID":1,"id":2})").id, 2);
    EXPECT_EQ(ReadOk<KeyedRecord>(R"({"id":1,"ID":2})").id, 2);
}

// Reading normally merges into a record and appends to a list, but that holds for the
// constructor's contents, not for an earlier copy of the same key. The result here is as if the
// first "i" and "l" were absent: a is back at 0, and the list is {3}, not {1, 2, 3}.
TEST(JsonKeysTests, ARepeatedNestedObjectReplacesTheEarlierOneInsteadOfMergingWithIt) {
    struct Inner {
        int a = 0;
        int b = 0;
        static const json::Schema& JsonSchema() {
            static const json::Schema schema =
                json::SchemaBuilder<Inner>().Field("a", &Inner::a).Field("b", &Inner::b).Build();
            return schema;
        }
    };
    struct Outer {
        Inner inner;
        std::vector<int> list;
        static const json::Schema& JsonSchema() {
            static const json::Schema schema =
                json::SchemaBuilder<Outer>().Field("i", &Outer::inner).Field("l", &Outer::list).Build();
            return schema;
        }
    };
    const auto r = ReadOk<Outer>(R"({"i":{"a":1},"l":[1,2],"i":{"b":2},"l":[3]})");
    EXPECT_EQ(r.inner.a, 0);
    EXPECT_EQ(r.inner.b, 2);
    EXPECT_EQ(r.list, std::vector<int>{3});
}

// Three members but only one in the schema; the other two show that a member has to be listed to
// take part in reading or writing.
struct OptInRecord {
    std::string listed = "constructed";
    std::string clientOnly = "client";
    int counter = 7;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<OptInRecord>().Field("l", &OptInRecord::listed).Build();
        return schema;
    }
};

TEST(JsonKeysTests, OnlyListedMembersTravelAndTheOthersKeepTheirValues) {
    OptInRecord record;
    record.clientOnly = "kept";
    record.counter = 42;
    // The document uses the C++ names of the unlisted members as keys. They match nothing in the
    // schema, so the values assigned above survive instead of being overwritten or reset to the
    // constructor's.
    ASSERT_TRUE(json::Read(R"({"l":"read","clientOnly":"x","counter":1})", record));
    EXPECT_EQ(record.listed, "read");
    EXPECT_EQ(record.clientOnly, "kept");
    EXPECT_EQ(record.counter, 42);
    EXPECT_EQ(json::Write(record), R"({"l":"read"})");

    // An absent key leaves the member as constructed.
    EXPECT_EQ(ReadOk<OptInRecord>("{}").listed, "constructed");
}

TEST(JsonKeysTests, UnknownKeysOfAnyShapeAreIgnored) {
    const auto record = ReadOk<OptInRecord>(
        R"({"x":{"deep":[1,{"l":"not me"}]},"l":"me","y":null,"z":[true,false],"w":"\u00e9"})");
    EXPECT_EQ(record.listed, "me");
}

// Always demands a key that is present and not null, AllowNull only demands the key, and an
// unmarked member may be left out. Using Always on both an optional and a plain int shows that the
// mark does not depend on whether the type can hold null.
struct RequiredRecord {
    std::optional<int> always;
    std::shared_ptr<std::string> mayBeNull;
    std::optional<int> optionalMember = 5;
    int plainAlways = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<RequiredRecord>()
                .Field("a", &RequiredRecord::always, json::Required::Always)
                .Field("n", &RequiredRecord::mayBeNull, json::Required::AllowNull)
                .Field("o", &RequiredRecord::optionalMember)
                .Field("p", &RequiredRecord::plainAlways, json::Required::Always)
                .Build();
        return schema;
    }
};

TEST(JsonKeysTests, RequiredMembersWhenReading) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: parses
    };
    // A null for "p" is reported as a required member that is null, not as "expected an integer",
    // so the required mark is checked ahead of the type.
    const Case cases[] = {
        {R"({"a":1,"n":"x","p":2})", nullptr},
        {R"({"a":1,"n":null,"p":2})", nullptr},  // may be null
        {R"({"a":1,"N":null,"P":2})", nullptr},  // case-insensitive keys count as present
        {R"({"n":null,"p":2})", "a: a required member is missing"},
        {R"({"a":null,"n":null,"p":2})", "a: a required member is null"},
        {R"({"a":1,"p":2})", "n: a required member is missing"},
        {R"({"a":1,"n":null})", "p: a required member is missing"},
        {R"({"a":1,"n":null,"p":null})", "p: a required member is null"},
    };
    for (const Case& c : cases) {
        if (c.error == nullptr) {
            ReadOk<RequiredRecord>(c.text);
        } else {
            EXPECT_EQ(ReadFails<RequiredRecord>(c.text), c.error) << c.text;
        }
    }
}

TEST(JsonKeysTests, RequiredMembersWhenWriting) {
    // The record cannot be written as constructed, because the Always member "a" starts without a
    // value; it has to be set first.
    RequiredRecord record;
    record.always = 1;
    record.optionalMember.reset();
    // May-be-null and plain optional members are written as null.
    EXPECT_EQ(json::Write(record), R"({"a":1,"n":null,"o":null,"p":0})");
    record.mayBeNull = std::make_shared<std::string>("v");
    EXPECT_EQ(json::Write(record), R"({"a":1,"n":"v","o":null,"p":0})");

    // The rule holds for writing too: an empty Always member makes the write fail instead of
    // producing a document that reading would refuse.
    record.always.reset();
    EXPECT_EQ(WriteFails(record), "a: a required member is null");
}

struct RootRecord {
    std::string rootId;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<RootRecord>().Field("rqid", &RootRecord::rootId).Build();
        return schema;
    }
};

struct MiddleRecord : RootRecord {
    int middle = 0;
    static const json::Schema& JsonSchema() {
        // Base pulls in the fields of RootRecord's schema, so "rqid" is not listed again here. It
        // must come before the first Field call.
        static const json::Schema schema =
            json::SchemaBuilder<MiddleRecord>().Base<RootRecord>().Field("m", &MiddleRecord::middle).Build();
        return schema;
    }
};

struct Mixin {
    int mixed = 0;
};

// Two bases: one a record, one a plain struct whose member is listed directly.
struct LeafRecord : Mixin, MiddleRecord {
    std::vector<int> leaf;
    static const json::Schema& JsonSchema() {
        // RootRecord's key arrives through MiddleRecord's schema, two levels up. Mixin has no
        // schema, so its member is listed by hand; a pointer to a member of a base converts to one
        // of the derived record.
        static const json::Schema schema = json::SchemaBuilder<LeafRecord>()
                                               .Base<MiddleRecord>()
                                               .Field("z", &LeafRecord::leaf)
                                               .Field("x", &Mixin::mixed)
                                               .Build();
        return schema;
    }
};

TEST(JsonKeysTests, InheritedMembersComeFirstThenTheRecordsOwnInListingOrder) {
    // Mixin is the first base, so the MiddleRecord part usually does not start at the address of
    // the whole object. Inherited fields are only found if access goes through a proper conversion
    // to the base.
    LeafRecord record;
    record.rootId = "r-1";
    record.middle = 2;
    record.leaf = {3};
    record.mixed = 4;
    EXPECT_EQ(json::Write(record), R"({"rqid":"r-1","m":2,"z":[3],"x":4})");
    // Naming the base type selects its schema, so the leaf's own members are left out.
    EXPECT_EQ(json::Write<MiddleRecord>(record), R"({"rqid":"r-1","m":2})");

    // The keys come in a different order from the schema, and "M" differs in case: inherited
    // members are matched by the same rules as own ones.
    const auto read = ReadOk<LeafRecord>(R"({"x":40,"z":[30],"M":20,"rqid":"r-2"})");
    EXPECT_EQ(read.rootId, "r-2");
    EXPECT_EQ(read.middle, 20);
    EXPECT_EQ(read.leaf, std::vector<int>{30});
    EXPECT_EQ(read.mixed, 40);
}

struct TwiceListed : RootRecord {
    std::string other;
};

TEST(JsonKeysTests, ASchemaThatListsAKeyTwiceOrItsBaseLateIsRefusedWhenBuilt) {
    // The key "rqid" comes in from the base schema and collides with the record's own field, so
    // repeats are detected across inheritance as well as within one list.
    EXPECT_THROW(
        json::SchemaBuilder<TwiceListed>().Base<RootRecord>().Field("rqid", &TwiceListed::other).Build(),
        std::logic_error);
    EXPECT_THROW(json::SchemaBuilder<TwiceListed>()
                     .Field("a", &TwiceListed::other)
                     .Field("a", &TwiceListed::rootId)
                     .Build(),
                 std::logic_error);
    // There is no Build call here: calling Base after a Field already throws. Otherwise inherited
    // members could no longer come first in the output.
    EXPECT_THROW(json::SchemaBuilder<TwiceListed>().Field("a", &TwiceListed::other).Base<RootRecord>(),
                 std::logic_error);
    // Keys that differ only in case are distinct members.
    EXPECT_NO_THROW(json::SchemaBuilder<TwiceListed>()
                        .Field("a", &TwiceListed::other)
                        .Field("A", &TwiceListed::rootId)
                        .Build());
}

}  // namespace
