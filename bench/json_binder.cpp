// The JSON binder against a plain DOM parse, on a generated configuration-sized document (about 1 MB).
// Compare BM_BinderParse with BM_PlainDomParse: the binder parses into a DOM first, then binds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/JsonSchema.h"

namespace bench {

enum class CurrencyKind { None = 0, Generic = 1, Shard = 2 };
enum class Group { Daily, Weekly, Season };

}  // namespace bench

// Stands outside namespace bench because a template may only be specialised from a namespace that
// encloses it, and ahead of Mission, whose schema uses Group. The array length is written out: a
// new enumerator needs both a new pair and a larger count, since a count raised alone would add a
// pair of Daily and an empty name.
template <>
struct json::EnumNames<bench::Group> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<bench::Group, std::string_view>, 3> names{
        {{bench::Group::Daily, "Daily"}, {bench::Group::Weekly, "Weekly"}, {bench::Group::Season, "Season"}}};
};

namespace bench {

// Shows the pattern the other structs follow: JsonSchema ties each JSON key to a member pointer,
// here "v" to value, and keeps the result in a function-local static. The schema is therefore
// built once, on the first call, and later calls return the same object. A renamed member leaves
// the document's key as it was.
struct Amount {
    std::string id;
    int value = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Amount>().Field("id", &Amount::id).Field("v", &Amount::value).Build();
        return schema;
    }
};

struct Range {
    int from = 0;
    int to = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema =
            json::SchemaBuilder<Range>().Field("f", &Range::from).Field("t", &Range::to).Build();
        return schema;
    }
};

struct Curve {
    std::string id;
    std::vector<float> values;
    int maxLevel = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Curve>()
                                               .Field("id", &Curve::id)
                                               .Field("vals", &Curve::values)
                                               .Field("ml", &Curve::maxLevel)
                                               .Build();
        return schema;
    }
};

// The three model ids name entries of Config::curves by their text; the link is not checked here.
struct Stats {
    std::string powerModelId;
    std::string accuracyModelId;
    std::string curvatureModelId;
    int basePower = 0;
    float weight = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Stats>()
                                               .Field("pm", &Stats::powerModelId)
                                               .Field("am", &Stats::accuracyModelId)
                                               .Field("cm", &Stats::curvatureModelId)
                                               .Field("bp", &Stats::basePower)
                                               .Field("w", &Stats::weight)
                                               .Build();
        return schema;
    }
};

// Serves characters and gear alike. It is the bulk of the document, and each one nests a Stats
// object and a list of Amounts, which bring schemas of their own.
struct Item {
    std::string id;
    std::string rarityId;
    std::string displayName;
    Stats statsModel;
    std::vector<Amount> unlockCost;
    bool enabled = true;
    std::optional<engine::DateTime> releaseDate;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Item>()
                                               .Field("id", &Item::id)
                                               .Field("r", &Item::rarityId)
                                               .Field("dn", &Item::displayName)
                                               .Field("st", &Item::statsModel)
                                               .Field("uc", &Item::unlockCost)
                                               .Field("en", &Item::enabled)
                                               .Field("rd", &Item::releaseDate)
                                               .Build();
        return schema;
    }
};

struct Milestone {
    int points = 0;
    std::string characterPoolId;
    std::string gearPoolId;
    std::vector<Amount> rewards;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Milestone>()
                                               .Field("p", &Milestone::points)
                                               .Field("cp", &Milestone::characterPoolId)
                                               .Field("gp", &Milestone::gearPoolId)
                                               .Field("rw", &Milestone::rewards)
                                               .Build();
        return schema;
    }
};

struct Arena {
    std::string id;
    int order = 0;
    Range trophies;
    std::vector<Milestone> milestones;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Arena>()
                                               .Field("id", &Arena::id)
                                               .Field("o", &Arena::order)
                                               .Field("tr", &Arena::trophies)
                                               .Field("ms", &Arena::milestones)
                                               .Build();
        return schema;
    }
};

// Brings together the value kinds that the other structs use little or not at all: an enum with
// names, a 64-bit integer, a double and an optional date.
struct Mission {
    std::string id;
    Group group = Group::Daily;
    std::int64_t target = 0;
    double weight = 0;
    std::vector<Amount> rewards;
    std::optional<engine::DateTime> endsAt;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Mission>()
                                               .Field("id", &Mission::id)
                                               .Field("g", &Mission::group)
                                               .Field("tg", &Mission::target)
                                               .Field("wt", &Mission::weight)
                                               .Field("rw", &Mission::rewards)
                                               .Field("end", &Mission::endsAt)
                                               .Build();
        return schema;
    }
};

// MakeConfig leaves this struct alone, so the initialisers here are the values the benchmarks work
// with.
struct General {
    bool maintenanceMode = false;
    std::string minimumClientVersion = "0.0.0";
    int eventRequiredCareerRating = 20;
    int tournamentRequiredCareerRating = 40;
    float skipHours = 0;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<General>()
                                               .Field("mm", &General::maintenanceMode)
                                               .Field("mcv", &General::minimumClientVersion)
                                               .Field("emr", &General::eventRequiredCareerRating)
                                               .Field("tmr", &General::tournamentRequiredCareerRating)
                                               .Field("sb_sdh", &General::skipHours)
                                               .Build();
        return schema;
    }
};

// Root of the document. Five sections are maps keyed by id; arenas are a plain list, so their
// position carries their order, which Arena::order repeats.
struct Config {
    engine::OrderedMap<std::string, CurrencyKind> currencies;
    engine::OrderedMap<std::string, Curve> curves;
    engine::OrderedMap<std::string, Item> characters;
    engine::OrderedMap<std::string, Item> gear;
    std::vector<Arena> arenas;
    engine::OrderedMap<std::string, Mission> missions;
    General general;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<Config>()
                                               .Field("cc", &Config::currencies)
                                               .Field("vcc", &Config::curves)
                                               .Field("chc", &Config::characters)
                                               .Field("gc", &Config::gear)
                                               .Field("ac", &Config::arenas)
                                               .Field("mc", &Config::missions)
                                               .Field("genc", &Config::general)
                                               .Build();
        return schema;
    }
};

// Deterministic content: a small linear congruential source, no wall clock.
class Numbers {
public:
    // The multiplication wraps modulo 2^64, which is well defined for unsigned types. Only the top
    // 31 bits are returned, because the low bits of such a generator repeat after short periods;
    // the result thus fits a non-negative int.
    std::uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // Gives 0 to bound - 1, so bound must be positive: zero would divide by zero.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint64_t state_ = 12345;
};

// Each call starts a new generator from the same state and so yields the same content. The draws
// form one sequence: adding, removing or moving one changes the values that come after it, and
// with them the document being measured.
Config MakeConfig() {
    Numbers rng;
    Config config;
    const char* currencyIds[] = {"Currency_None", "Currency_Gold", "Currency_Gems",
                                 "Currency_Tournament_Ticket"};
    // The named currencies, Currency_None included, are stored as Generic; with the 150 shards
    // below that makes 154 entries.
    for (const char* id : currencyIds) config.currencies[id] = CurrencyKind::Generic;
    for (int i = 0; i < 150; ++i)
        config.currencies["Currency_Shard_" + std::to_string(i)] = CurrencyKind::Shard;

    for (int i = 0; i < 160; ++i) {
        Curve curve;
        curve.id = "Curve_" + std::to_string(i);
        // Dividing by 7 gives values from 0 to about 14285.57 that mostly have no short decimal
        // form, so the number parser and writer meet long fractions. The 25 passes must agree with
        // maxLevel below.
        for (int level = 0; level < 25; ++level)
            curve.values.push_back(static_cast<float>(rng.Below(100000)) / 7.0f);
        curve.maxLevel = 25;
        config.curves[curve.id] = curve;
    }

    const auto makeItem = [&](const std::string& id) {
        Item item;
        item.id = id;
        item.rarityId = "Rarity_" + std::to_string(rng.Below(4)) + "_Character";
        // The accented letter puts non-ASCII text into every display name, so the string code is
        // not measured on plain ASCII alone.
        item.displayName = "STRING_ITEM_NAME_" + id + " \u00e9dition";
        // Below(120) stays within the 160 curves made above, so each id drawn here names an
        // existing curve.
        item.statsModel.powerModelId = "Curve_" + std::to_string(rng.Below(120));
        item.statsModel.accuracyModelId = "Curve_" + std::to_string(rng.Below(120));
        item.statsModel.curvatureModelId = "Curve_" + std::to_string(rng.Below(120));
        item.statsModel.basePower = rng.Below(1000);
        item.statsModel.weight = static_cast<float>(rng.Below(1000)) / 100.0f;
        // Index 1 + c runs from 1 to 3: gold, gems and tickets, passing over Currency_None at 0.
        // Raising the loop's limit would read beyond the array.
        for (int c = 0; c < 3; ++c) item.unlockCost.push_back(Amount{currencyIds[1 + c], rng.Below(5000)});
        // About half the items get a date, which exercises both the set and the empty optional.
        // Days stop at 28 so that any month drawn gives a valid date. The three further draws
        // happen only in this branch.
        if (rng.Below(2) == 0) {
            item.releaseDate = engine::DateTime(2024, 1 + rng.Below(12), 1 + rng.Below(28), rng.Below(24), 0,
                                                0, engine::DateTimeKind::Utc);
        }
        return item;
    };
    for (int i = 0; i < 800; ++i)
        config.characters["Character_" + std::to_string(i)] = makeItem("Character_" + std::to_string(i));
    for (int i = 0; i < 1200; ++i)
        config.gear["Gear_" + std::to_string(i)] = makeItem("Gear_" + std::to_string(i));

    for (int a = 0; a < 12; ++a) {
        Arena arena;
        arena.id = "Arena_" + std::to_string(a);
        arena.order = a;
        // Neighbouring ranges meet without overlapping: arena 0 has 0 to 99, arena 1 has 100 to
        // 199.
        arena.trophies = Range{a * 100, a * 100 + 99};
        for (int m = 0; m < 40; ++m) {
            Milestone milestone;
            milestone.points = a * 100 + m;
            milestone.characterPoolId = "Pool_Character_" + std::to_string(rng.Below(30));
            // Empty for m = 0, 3, 6 up to 39, which is 14 of the 40 milestones, and no number is
            // drawn for those.
            milestone.gearPoolId = m % 3 == 0 ? "" : "Pool_Gear_" + std::to_string(rng.Below(30));
            milestone.rewards = {Amount{"Currency_Gold", rng.Below(500)},
                                 Amount{"Currency_Gems", rng.Below(50)}};
            arena.milestones.push_back(milestone);
        }
        config.arenas.push_back(arena);
    }

    for (int i = 0; i < 2000; ++i) {
        Mission mission;
        mission.id = "Mission_" + std::to_string(i);
        // The cast relies on Group's values being 0, 1 and 2; a fourth group would not turn up
        // until the bound is raised.
        mission.group = static_cast<Group>(rng.Below(3));
        mission.target = 1 + rng.Below(1000000);
        mission.weight = static_cast<double>(rng.Below(1000000)) / 1000.0;
        mission.rewards = {Amount{"Currency_Gold", rng.Below(500)}};
        // A quarter of the missions end on a date. As i is a multiple of 4 here, the days are 1,
        // 5, 9 and so on to 25, then start again at i = 28.
        if (i % 4 == 0) mission.endsAt = engine::DateTime(2025, 3, 1 + i % 28, engine::DateTimeKind::Utc);
        config.missions[mission.id] = mission;
    }
    return config;
}

// The text is made on the first call and kept for the life of the program, so the parse benchmarks
// share identical input. They call this before their loops, which keeps the building and writing
// out of the timings.
const std::string& Document() {
    static const std::string text = json::Write(MakeConfig());
    return text;
}

// The baseline for the binder. nlohmann::json holds an object's members in a sorted map, so
// document order is lost, unlike in the ordered parse below.
void BM_PlainDomParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PlainDomParse)->Unit(benchmark::kMillisecond);

// The DOM step of the binder alone: document-ordered objects.
void BM_OrderedDomParse(benchmark::State& state) {
    // ordered_json keeps members in a list and finds a key by scanning it, so large objects such
    // as the 1200 gear entries weigh differently here than in the sorted map.
    const std::string& text = Document();
    for (auto _ : state) {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OrderedDomParse)->Unit(benchmark::kMillisecond);

void BM_BinderParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        std::optional<Config> config = json::Parse<Config>(text);
        // Reports an empty result as an error, so that a parse which gave up early is not taken
        // for a fast one.
        if (!config) state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(config);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BinderParse)->Unit(benchmark::kMillisecond);

void BM_BinderWrite(benchmark::State& state) {
    // Built before the loop, so only the writing is timed. The config never changes, which makes
    // the size of the last text valid for every pass.
    const Config config = MakeConfig();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = json::Write(config);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BinderWrite)->Unit(benchmark::kMillisecond);

void BM_PlainDomDump(benchmark::State& state) {
    // Parsing happens once, ahead of the timing. The throughput uses the size of the dumped text
    // rather than that of Document(), since the two writers need not format numbers alike.
    const nlohmann::json document = nlohmann::json::parse(Document());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = document.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainDomDump)->Unit(benchmark::kMillisecond);

}  // namespace bench
