// Whole records: after-read hooks, byte-exact round trips, error paths, bad documents.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/JsonSchema.h"
#include "support/JsonRecords.h"

// Checks reading and writing of whole records through json::Read, json::Parse and json::Write. The
// records publish their layout through a static JsonSchema(), which ties JSON keys to members and
// may nest other records, containers, optionals, pointers or a base. Tests compare the filled
// members, the rewritten text and the exact error strings, so a change in key order, path syntax
// or wording shows up here. The hook tests also share a log through a file-level pointer, which
// the fixture must set before a parse and clear afterwards.
enum class Tier { Bronze = 1, Silver = 2, Gold = 3 };

template <>
struct json::EnumNames<Tier> {
    // With byName set, values travel as the quoted names below. The same names serve as object
    // keys when the enumeration is a map key, as in "tc":{"Bronze":1,"Gold":2}.
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Tier, std::string_view>, 3> names{
        {{Tier::Bronze, "Bronze"}, {Tier::Silver, "Silver"}, {Tier::Gold, "Gold"}}};
};

namespace {

using test_support::ReadFails;
using test_support::ReadOk;

// Non-owning and null unless a JsonHookTests fixture is active, so the hooks test it before use.
// Access has no lock, which means records with logging hooks must not be parsed on several
// threads.
std::vector<std::string>* g_hookLog = nullptr;

// Records its own state when its hook runs, so the tests see what was read by then.
struct Leaf {
    int value = 0;
    int hookRuns = 0;
    // Starts at -1 so that a hook which ran on a value still at its default of 0 can be told from
    // one that did not run.
    int valueSeenByHook = -1;
    // State and log are updated before the throw, so a rejected leaf still leaves its trace: value
    // -1 logs "leaf -1" and then raises. The reader turns the exception into a failed parse
    // carrying its text.
    void OnAfterRead() {
        ++hookRuns;
        valueSeenByHook = value;
        if (g_hookLog) g_hookLog->push_back("leaf " + std::to_string(value));
        if (value < 0) throw std::out_of_range("no curve for id");
    }
    static const json::Schema& JsonSchema() {
        // The function-local static is built on the first call, with initialization guarded by the
        // language against concurrent callers, and the returned reference stays valid until
        // program exit.
        static const json::Schema schema = json::SchemaBuilder<Leaf>().Field("v", &Leaf::value).Build();
        return schema;
    }
};

struct Parent {
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::optional<Leaf> maybe;
    int total = 0;
    int hookRuns = 0;
    int totalSeenByHook = -1;
    // Adds up what the nested hooks recorded rather than the raw values, so a leaf whose hook had
    // not yet run would contribute -1 and spoil the sum. The optional leaf is left out of the sum;
    // the tests check it through its own counter and the log.
    void OnAfterRead() {
        ++hookRuns;
        int sum = leaf.valueSeenByHook;
        for (const Leaf& l : leaves) sum += l.valueSeenByHook;
        totalSeenByHook = sum + total;
        if (g_hookLog) g_hookLog->push_back("parent");
    }
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Parent>()
                                               .Field("leaf", &Parent::leaf)
                                               .Field("list", &Parent::leaves)
                                               .Field("maybe", &Parent::maybe)
                                               .Field("total", &Parent::total)
                                               .Build();
        return schema;
    }
};

// Inherits the hook: it runs once for the derived object, not once per schema level.
struct DerivedParent : Parent {
    int extra = 0;
    // Base<Parent>() brings the inherited keys into the same JSON object, so "x" and "leaf" sit
    // side by side in the document instead of nesting the base.
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<DerivedParent>().Base<Parent>().Field("x", &DerivedParent::extra).Build();
        return schema;
    }
};

class JsonHookTests : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the log starts empty and the
    // pointer has to be aimed at the new one.
    void SetUp() override { g_hookLog = &log; }
    // The log dies with the fixture. Without this reset, a later parse of a Leaf or Parent would
    // push into a destroyed vector.
    void TearDown() override { g_hookLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(JsonHookTests, RunsOnceAfterItsOwnObjectNestedOnesFirst) {
    // "total" comes first in the text but last in the schema. The nested keys have the same order
    // in both, so the expected log does not depend on which of the two orders the reader follows.
    const auto p = ReadOk<Parent>(R"({"total":100,"leaf":{"v":1},"list":[{"v":2},{"v":3}],"maybe":{"v":4}})");
    EXPECT_EQ(p.hookRuns, 1);
    // 1 from leaf, 2 and 3 from the list, plus total 100 gives 106; the 4 in "maybe" is not part
    // of the sum.
    EXPECT_EQ(p.totalSeenByHook, 106);  // every nested hook and every member done before the parent's
    EXPECT_EQ(p.leaf.hookRuns, 1);
    EXPECT_EQ(p.leaves[1].hookRuns, 1);
    EXPECT_EQ(p.maybe->hookRuns, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf 1", "leaf 2", "leaf 3", "leaf 4", "parent"}));

    // A nested record whose key is absent was not read, so its hook does not run.
    log.clear();
    const auto sparse = ReadOk<Parent>(R"({"total":1})");
    EXPECT_EQ(sparse.leaf.hookRuns, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"parent"}));

    log.clear();
    const auto derived = ReadOk<DerivedParent>(R"({"x":5,"leaf":{"v":1}})");
    EXPECT_EQ(derived.hookRuns, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf 1", "parent"}));
}

TEST_F(JsonHookTests, AnExceptionInAHookFailsTheWholeParse) {
    std::string error;
    // The first list element passes its hook and the second throws. The path names the element
    // whose hook failed, and Parse returns an empty optional although one element was already
    // read.
    EXPECT_FALSE(json::Parse<Parent>(R"({"list":[{"v":1},{"v":-1}]})", &error).has_value());
    EXPECT_EQ(error, "list[1]: rejected after reading: no curve for id");
    // The failing record is the document root here, so the message has no path in front of it.
    EXPECT_EQ(ReadFails<Leaf>(R"({"v":-2})"), "rejected after reading: no curve for id");
}

struct Reward {
    std::string id;
    int amount = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Reward>().Field("id", &Reward::id).Field("v", &Reward::amount).Build();
        return schema;
    }
};

// Only "id" is required. A bag without "t" stays Bronze, one without "r" has no rewards, and one
// without "u" has no unlock time.
struct Bag {
    std::string id;
    Tier tier = Tier::Bronze;
    std::vector<Reward> rewards;
    std::optional<engine::DateTime> unlockAt;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Bag>()
                                               .Field("id", &Bag::id, json::Required::Always)
                                               .Field("t", &Bag::tier)
                                               .Field("r", &Bag::rewards)
                                               .Field("u", &Bag::unlockAt)
                                               .Build();
        return schema;
    }
};

struct ProfileCommon {
    std::string requestId;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<ProfileCommon>().Field("rqid", &ProfileCommon::requestId).Build();
        return schema;
    }
};

struct GameProfile {
    std::vector<Bag> bags;
    // The round trip depends on this map keeping the document's order: Currency_Gold comes before
    // Currency_Gems there, which a map sorted by key would swap.
    engine::OrderedMap<std::string, int> wallet;
    // std::map sorts by the enumeration's number, not its name, so Bronze (1) is written before
    // Gold (2).
    std::map<Tier, int> tierCounts;
    double rating = 0;
    // Kept as float to check that 0.1 is written with float precision; widened to double first, it
    // would come out as 0.10000000149011612.
    float ratio = 0;
    bool tutorialDone = false;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<GameProfile>()
                                               .Field("bags", &GameProfile::bags)
                                               .Field("w", &GameProfile::wallet)
                                               .Field("tc", &GameProfile::tierCounts)
                                               .Field("rt", &GameProfile::rating)
                                               .Field("ra", &GameProfile::ratio)
                                               .Field("td", &GameProfile::tutorialDone)
                                               .Build();
        return schema;
    }
};

struct ProfileReply : ProfileCommon {
    GameProfile gp;
    std::shared_ptr<Reward> lastReward;
    // Holds arbitrary JSON without a schema. nlohmann::json keeps object keys sorted, so the
    // round-trip text must list them in that order, "a" before "b".
    nlohmann::json extra;
    std::vector<std::int64_t> stamps;
    // Base members are written ahead of the record's own, which is why "rqid" opens the round-trip
    // text.
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<ProfileReply>()
                                               .Base<ProfileCommon>()
                                               .Field("gp", &ProfileReply::gp)
                                               .Field("lr", &ProfileReply::lastReward)
                                               .Field("x", &ProfileReply::extra)
                                               .Field("st", &ProfileReply::stamps)
                                               .Build();
        return schema;
    }
};

TEST(JsonRecordTests, ARecordRoundTripsByteForByte) {
    // The text must already be in the writer's form: keys in schema order, no white space, null
    // for an empty optional, [] for an empty list. The bytes \xc3\xa9 sit in an ordinary literal
    // because raw literals do not process escapes, while the \n inside the raw literal is a JSON
    // escape of two characters.
    const std::string text =
        R"({"rqid":"6c1f-42","gp":{"bags":[{"id":"bag_1","t":"Gold","r":[{"id":"Currency_Gold","v":250},)"
        R"({"id":"Currency_Gems","v":-3}],"u":"2025-02-24T10:00:00.25Z"},{"id":"bag_)"
        "\xc3\xa9"
        R"(\n","t":"Bronze",)"
        R"("r":[],"u":null}],"w":{"Currency_Gold":1200,"Currency_Gems":0,"Currency_Tournament_Ticket":3},)"
        R"("tc":{"Bronze":1,"Gold":2},"rt":1234.5678,"ra":0.1,"td":true},"lr":{"id":"","v":0},)"
        R"("x":{"a":null,"b":[1,2]},"st":[-9223372036854775808,0,9223372036854775807]})";
    const auto reply = ReadOk<ProfileReply>(text);
    ASSERT_EQ(reply.gp.bags.size(), 2u);
    // The JSON escape has become one real newline character, and the writer must turn it back into
    // \n for the final comparison to hold.
    EXPECT_EQ(reply.gp.bags[1].id, "bag_\xc3\xa9\n");
    EXPECT_EQ(reply.gp.ratio, 0.1f);
    EXPECT_EQ(json::Write(reply), text);
}

TEST(JsonRecordTests, ErrorMessagesNameTheMemberPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Paths join members and map keys with dots and give list positions from zero in brackets. A
    // value of the wrong type gets "expected an integer", while a number that does not fit, such
    // as 1.5, gets the allowed range. A fault at the root has no path.
    const Case cases[] = {
        {R"({"gp":{"bags":[{"id":"a"},{"id":"b"},{"id":"c"},{"id":7}]}})",
         "gp.bags[3].id: expected a string, got 7"},
        {R"({"gp":{"bags":[{"id":"a","r":[{"v":1},{"v":"x"}]}]}})",
         R"(gp.bags[0].r[1].v: expected an integer, got "x")"},
        {R"({"gp":{"bags":[{"t":"Gold"}]}})", "gp.bags[0].id: a required member is missing"},
        {R"({"gp":{"bags":[{"id":"a","t":"Platinum"}]}})",
         R"(gp.bags[0].t: expected a known name, got "Platinum")"},
        {R"({"gp":{"w":{"Currency_Gold":1.5}}})",
         "gp.w.Currency_Gold: expected an integer from -2147483648 to 2147483647, got 1.5"},
        {R"({"gp":{"tc":{"Gold":"many"}}})", R"(gp.tc.Gold: expected an integer, got "many")"},
        {R"({"gp":{"bags":{}}})", "gp.bags: expected an array, got {}"},
        {R"({"gp":[]})", "gp: expected an object, got []"},
        {R"({"gp":{"bags":[{"id":"a","u":"soon"}]}})",
         R"(gp.bags[0].u: expected an ISO 8601 date and time, got "soon")"},
        {R"({"st":[1,"2"]})", R"(st[1]: expected an integer, got "2")"},
        {R"({"RQID":5})", "rqid: expected a string, got 5"},  // named by the member's key, not the document's
        {"[]", "expected an object, got []"},
        {"null", "expected an object, got null"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadFails<ProfileReply>(c.text), c.error);

    // Long offending values are cut short in the message.
    const std::string longText(200, 'a');
    // The message shows the value as JSON text cut after 60 characters: the opening quote plus 59
    // letters, then three dots. The closing quote is lost in the cut.
    EXPECT_EQ(ReadFails<ProfileReply>(R"({"gp":{"rt":")" + longText + R"("}})"),
              "gp.rt: expected a number, got \"" + std::string(59, 'a') + "...");
}

TEST(JsonRecordTests, WriteErrorsNameTheMemberPath) {
    ProfileReply reply;
    // The first bag is left at its defaults. Its empty id is written without complaint, so the
    // error has to come from the second bag.
    reply.gp.bags.resize(2);
    // \xc3 opens a two-byte UTF-8 sequence, and the string ends before the second byte.
    reply.gp.bags[1].rewards.push_back(Reward{"bad\xc3", 1});
    EXPECT_EQ(test_support::WriteFails(reply), "gp.bags[1].r[0].id: text is not valid UTF-8");
    // Bags are written before the wallet, so the bad reward must go or it would be reported again
    // in place of the bad key.
    reply.gp.bags[1].rewards.clear();
    reply.gp.wallet["bad\x80"] = 1;
    // For a bad map key the path stops at the map itself, since the key is not text that could be
    // quoted in the message.
    EXPECT_EQ(test_support::WriteFails(reply), "gp.w: text is not valid UTF-8");
}

TEST(JsonRecordTests, DocumentsThatAreNotJsonFailWithoutThrowing) {
    // Covers empty and blank input, a cut-off object, a trailing comma, text after the document,
    // single quotes, a bare NaN and the first two bytes of a three-byte byte-order mark.
    for (const char* bad : {"", "   ", "{", R"({"rqid":"a",})", R"({"rqid":"a"} trailing)", "{'rqid':'a'}",
                            R"({"gp":{"rt":NaN}})", "\xef\xbb"}) {
        std::string error;
        EXPECT_FALSE(json::Parse<ProfileReply>(bad, &error).has_value()) << bad;
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the message is left free.
        EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
    }
    // A byte-order mark and white space around the document are accepted.
    EXPECT_EQ(ReadOk<ProfileReply>("\xef\xbb\xbf {\"rqid\" : \"a\"}\n").requestId, "a");
}

TEST(JsonRecordTests, AFailedReadKeepsWhatWasReadBeforeTheFault) {
    // Read says the record may hold part of the document; Parse hands out nothing.
    ProfileReply reply;
    reply.requestId = "before";
    // "rqid" is read before "gp", and "td" then fails because a bool member does not take the
    // number 1. The new request id is therefore already in place when Read returns false.
    EXPECT_FALSE(json::Read(R"({"rqid":"after","gp":{"td":1}})", reply));
    EXPECT_EQ(reply.requestId, "after");
    EXPECT_FALSE(json::Parse<ProfileReply>(R"({"rqid":"after","gp":{"td":1}})").has_value());
}

// Parses run on workers: the first use of a schema may happen on several threads at once.
struct ThreadedLeaf {
    std::string id;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<ThreadedLeaf>().Field("id", &ThreadedLeaf::id).Build();
        return schema;
    }
};

struct ThreadedRoot {
    std::vector<ThreadedLeaf> leaves;
    // JSON keys are text, so the integer key 7 travels as "7" and is converted back on reading.
    engine::OrderedMap<int, ThreadedLeaf> byNumber;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<ThreadedRoot>()
                                               .Field("l", &ThreadedRoot::leaves)
                                               .Field("n", &ThreadedRoot::byNumber)
                                               .Build();
        return schema;
    }
};

TEST(JsonRecordTests, SchemasAreSharedByConcurrentParses) {
    constexpr int kThreads = 8;
    // Threads write to different elements of the vector, which is free of data races for int but
    // would not be for the packed std::vector<bool>.
    std::vector<int> matches(kThreads, 0);
    {
        // std::jthread joins in its destructor, so closing this scope waits for all workers before
        // the counts are read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs;
            // matches is captured by reference and outlives the threads.
            threads.emplace_back([t, &matches] {
                const std::string id = "leaf" + std::to_string(t);
                // The document uses "N" and "ID" where the schema has "n" and "id". Reading
                // ignores the case of keys, and writing gives the schema's spelling, so the
                // expected output differs from the input.
                const std::string text = R"({"l":[{"id":")" + id + R"("}],"N":{"7":{"ID":")" + id + R"("}}})";
                for (int i = 0; i < 200; ++i) {
                    const auto root = json::Parse<ThreadedRoot>(text);
                    // The order of the conditions matters: the optional is tested before it is
                    // dereferenced, and the size before element 0 is used.
                    if (root && root->leaves.size() == 1 && root->leaves[0].id == id &&
                        root->byNumber.at(7).id == id &&
                        json::Write(*root) ==
                            R"({"l":[{"id":")" + id + R"("}],"n":{"7":{"id":")" + id + R"("}}})") {
                        ++matches[t];
                    }
                }
            });
        }
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(matches[t], 200) << "thread " << t;
}

struct TreeNode {
    int value = 0;
    std::vector<TreeNode> children;
    std::shared_ptr<TreeNode> next;
    static const json::Schema& JsonSchema() {
        // The schema refers to its own type. Calling TreeNode::JsonSchema() again while this
        // static is still being initialized would be undefined behavior, so the builder must not
        // need the finished nested schema at this point.
        static const json::Schema schema = json::SchemaBuilder<TreeNode>()
                                               .Field("v", &TreeNode::value)
                                               .Field("c", &TreeNode::children)
                                               .Field("n", &TreeNode::next)
                                               .Build();
        return schema;
    }
};

TEST(JsonRecordTests, ARecordMayContainItself) {
    // Leaves of the tree spell out "c":[] and "n":null because the writer emits empty lists and
    // null pointers too, and the text is compared byte for byte.
    const char* text =
        R"({"v":1,"c":[{"v":2,"c":[],"n":null},{"v":3,"c":[{"v":4,"c":[],"n":null}],"n":null}],)"
        R"("n":{"v":5,"c":[],"n":null}})";
    const auto tree = ReadOk<TreeNode>(text);
    EXPECT_EQ(tree.children[1].children[0].value, 4);
    EXPECT_EQ(tree.next->value, 5);
    EXPECT_EQ(json::Write(tree), text);
    // The pointer adds no step of its own to the path: "n" is followed directly by the member "v"
    // of the node it points to.
    EXPECT_EQ(ReadFails<TreeNode>(R"({"c":[{"c":[{"n":{"v":"x"}}]}]})"),
              R"(c[0].c[0].n.v: expected an integer, got "x")");
}

}  // namespace
