/*
 * Feeds JSON text to the two parsers behind downloaded content: the catalogue, which lists bundle
 * files with size, hash and addresses, and the bundle, which maps addresses to typed entries.
 * Small builders make a valid document, and each rejection case then spoils one thing in it, so a
 * refusal can be traced to that one change. No engine or server runs here; the parsers get text
 * and give back an optional, with a message for failures. The last test covers the nesting limit.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/ContentBundle.h"
#include "engine/assets/RemoteCatalogue.h"
#include "engine/text/JsonDepth.h"

using engine::ContentBundle;
using engine::RemoteCatalogue;
using Json = nlohmann::json;

namespace {

// Parentheses matter: braces would pick the character list constructor and give the two characters
// '@' and 'a' instead of 64 letters. 64 hex digits is the length of a SHA-256 hash.
const std::string kHash(64, 'a');

// The size and hash describe no real file; they only have to be well formed, since Parse is given
// nothing but the catalogue text.
Json Bundle(const std::string& name, const std::string& file, Json addresses) {
    return {
        {"name", name}, {"file", file}, {"size", 10}, {"sha256", kHash}, {"addresses", std::move(addresses)}};
}

Json Catalogue(Json bundles) {
    return {{"version", 3}, {"bundles", std::move(bundles)}};
}

}  // namespace

TEST(RemoteCatalogueTest, ReadsAWellFormedCatalogueAndWritesItBack) {
    Json one = Bundle("arena", "arena.json", {"Arena_1", "Arena_1/Banner"});
    one["sha256"] = std::string(64, 'C');  // hex in upper case is read, kept in lower case
    std::string error;
    const std::optional<RemoteCatalogue> parsed =
        RemoteCatalogue::Parse(Catalogue({one, Bundle("texts", "texts.json", Json::array())}).dump(), error);
    // The message is streamed so that an unexpected refusal shows its cause. ASSERT is needed
    // because the next lines dereference the optional.
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->version, 3);
    ASSERT_EQ(parsed->bundles.size(), 2u);
    EXPECT_EQ(parsed->bundles[0].sha256, std::string(64, 'c'));
    ASSERT_NE(parsed->FindByAddress("Arena_1/Banner"), nullptr);
    EXPECT_EQ(parsed->FindByAddress("Arena_1/Banner")->file, "arena.json");
    EXPECT_EQ(parsed->FindByAddress("Arena_2"), nullptr);

    // The hash is already in lower case when it is written out, so the second parse must equal the
    // first even though the original text had upper case.
    const std::optional<RemoteCatalogue> again = RemoteCatalogue::Parse(parsed->ToJson(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *parsed);
}

TEST(RemoteCatalogueTest, RejectsTheWholeDocumentForOneBadEntry) {
    // Puts a sound bundle ahead of the spoiled one. A parser that merely skipped bad entries would
    // still return a catalogue holding "ok", and the case would fail. The first bundle's name,
    // file and address are also what the duplicate cases collide with.
    auto with = [](const char* key, Json value) {
        Json bundle = Bundle("b", "b.json", {"addr"});
        bundle[key] = std::move(value);
        return Catalogue({Bundle("ok", "ok.json", {"fine"}), bundle}).dump();
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text should fail for one reason only. The non-hex hash, for example, is 63 letters plus
    // "g", which makes the right length of 64, so only the digit check can refuse it; the short
    // hash has good digits but only 63 of them.
    const Case cases[] = {
        {"not JSON", "{"},
        {"not an object", "[]"},
        {"no version", Json{{"bundles", Json::array()}}.dump()},
        {"negative version", Json{{"version", -1}, {"bundles", Json::array()}}.dump()},
        {"version as text", Json{{"version", "3"}, {"bundles", Json::array()}}.dump()},
        {"bundles not a list", Json{{"version", 1}, {"bundles", Json::object()}}.dump()},
        {"file climbs out", with("file", "../b.json")},
        {"file with a folder", with("file", "a/b.json")},
        {"file is dot-dot", with("file", "..")},
        {"file is dot", with("file", ".")},
        {"file empty", with("file", "")},
        {"file with a blank", with("file", "b c.json")},
        {"file with a backslash", with("file", "a\\b.json")},
        {"file with a non-ASCII letter", with("file", "\xc3\xa4.json")},
        {"file absolute", with("file", "/etc/passwd")},
        {"file not text", with("file", 7)},
        {"negative size", with("size", -5)},
        {"fractional size", with("size", 1.5)},
        {"short hash", with("sha256", std::string(63, 'a'))},
        {"hash not hex", with("sha256", std::string(63, 'a') + "g")},
        {"empty address", with("addresses", {""})},
        {"address with a line break", with("addresses", {"a\nb"})},
        {"address not text", with("addresses", {1})},
        {"addresses not a list", with("addresses", "addr")},
        {"empty name", with("name", "")},
        {"address listed twice", with("addresses", {"fine"})},
        {"name listed twice", with("name", "ok")},
        {"file listed twice", with("file", "ok.json")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a message left by an earlier case cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(RemoteCatalogue::Parse(c.text, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ContentBundleTest, ReadsEveryEntryKindAndRejectsMalformedOnes) {
    std::string error;
    const std::optional<ContentBundle> bundle =
        ContentBundle::Parse(Json{{"entries",
                                   {{"t", {{"type", "text"}, {"text", "Hi"}}},
                                    {"d", {{"type", "data"}, {"data", {1, 2}}}},
                                    {"p", {{"type", "template"}, {"template", "Banner"}}},
                                    {"s", {{"type", "scene"}, {"scene", "Arena"}, {"data", {{"crowd", 1}}}}},
                                    {"bare", {{"type", "scene"}, {"scene", "Arena"}}}}}}
                                 .dump(),
                             error);
    // The lookups below dereference what Find returns without a check, so the parse has to have
    // succeeded. Find gives null for an address the bundle lacks.
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->Find("t")->text, "Hi");
    EXPECT_EQ(bundle->Find("d")->data, Json({1, 2}));
    EXPECT_EQ(bundle->Find("p")->builder, "Banner");
    EXPECT_EQ(bundle->Find("s")->kind, engine::AssetKind::Scene);
    EXPECT_EQ(bundle->Find("s")->data, Json({{"crowd", 1}}));
    // Scene data is optional: an entry without it parses and holds a JSON null, whereas an entry
    // of type "data" without its data is among the refused documents below.
    EXPECT_TRUE(bundle->Find("bare")->data.is_null());
    EXPECT_EQ(bundle->Find("missing"), nullptr);

    // These cover a wrong outer shape, an unknown type, a missing or mistyped field, an empty
    // scene name, an entry that is no object and an empty address.
    const Json bad[] = {
        Json::array(),
        Json{{"entries", Json::array()}},
        Json{{"entries", {{"x", {{"type", "code"}, {"code", "rm -rf"}}}}}},
        Json{{"entries", {{"x", {{"type", "text"}}}}}},
        Json{{"entries", {{"x", {{"type", "text"}, {"text", 5}}}}}},
        Json{{"entries", {{"x", {{"type", "data"}}}}}},
        Json{{"entries", {{"x", {{"type", "scene"}, {"scene", ""}}}}}},
        Json{{"entries", {{"x", {{"type", "template"}}}}}},
        Json{{"entries", {{"x", "text"}}}},
        Json{{"entries", {{"", {{"type", "text"}, {"text", "a"}}}}}},
    };
    for (const Json& document : bad) {
        SCOPED_TRACE(document.dump());
        EXPECT_FALSE(ContentBundle::Parse(document.dump(), error));
    }
}

// A bundle comes from the same server as the catalogue that names its hash, so its hash proves nothing: a
// document nested tens of thousands of levels deep must be refused before anything walks it.
TEST(ContentBundleTest, RefusesNestingDeeperThanTheLimitBeforeWalkingIt) {
    // The entry's data sits three levels down: the document, "entries" and the entry.
    auto withData = [](const std::string& data) {
        // The document is spliced together as text, so the test never has to build or write out a
        // Json value of that depth itself.
        return R"({"entries":{"d":{"type":"data","data":)" + data + "}}}";
    };
    // Each level is one opening and one closing bracket, so 80,000 levels take 160,000 bytes.
    auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const std::size_t limit = engine::JsonDepth::Max;
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The three outer levels count towards the limit. At 512, 509 brackets make exactly 512 levels
    // and pass, while 510 make 513 and are refused. The last case puts 4000 brackets inside a
    // string, followed by an escaped quote and a closing bracket; a scanner that took the escaped
    // quote for the end of the string would lose track of what is text.
    const Case cases[] = {
        {"80,000 levels (a 160 KB file)", withData(nested(80000)), false},
        {"one level past the limit", withData(nested(limit - 3 + 1)), false},
        {"exactly the limit", withData(nested(limit - 3)), true},
        {"brackets inside texts do not count", withData("\"" + std::string(4000, '[') + "\\\"]\""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<ContentBundle> bundle = ContentBundle::Parse(c.text, error);
        EXPECT_EQ(bundle.has_value(), c.accepted) << error;
        if (!c.accepted) {
            // The number is spelled out in the expected message, so changing JsonDepth::Max means
            // changing this line too.
            EXPECT_NE(error.find("nested deeper than 512 levels"), std::string::npos) << error;
        }
    }
}
