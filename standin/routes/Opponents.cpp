/*
 * Builds opponents out of the configuration and random draws. Bot and BotMatch draw from the
 * turn's shared random source, so the number and order of their draws decide what later requests
 * get from the same seed. Rivals instead hashes its key into a private source and leaves the
 * shared one alone. BotMatch wraps one Bot result in a match answer, and Bot takes its stats from
 * StatsAt, which reads three level curves through StatAt.
 */
#include "standin/routes/Opponents.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "online/models/LeaderboardRecords.h"
#include "online/models/ProfileRecords.h"
#include "standin/Server.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

// Shown names of made-up players; a number is added where several share a board.
constexpr std::array<std::string_view, 16> kNames{
    "Ace_Kicker", "Curl_Master", "TopBins",       "Panenka_7",  "Wall_Breaker", "Volley_Vic",
    "Striker99",  "NetRipper",   "Free_Kick_Fay", "Bender",     "Rocket_Ron",   "Dead_Ball",
    "Chip_Shot",  "Sweet_Spot",  "Far_Post",      "Keeper_Bane"};

// The hash is written out here because the results of std::hash may differ between libraries, and
// a board's rivals hang on this value.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : text) {
        // Without the unsigned cast, a byte above 127 could sign-extend and flip the upper 24 bits
        // of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Holds the level to 1 through the curve's count: with a count of 10, level 14 reads entry 10 and
// level 0 reads entry 1. A missing or empty curve gives 0, and a gap in the dictionary falls back
// to its first entry.
std::int32_t StatAt(const ValueCurveModel* curve, std::int32_t level) {
    if (!curve || curve->valuesDict.empty()) return 0;
    const std::int32_t top = std::max(curve->count, 1);
    const std::int32_t at = std::clamp(level, 1, top);
    auto value = curve->valuesDict.find(at);
    return value != curve->valuesDict.end() ? value->second : curve->valuesDict.begin()->second;
}

}  // namespace

BotModel Opponents::Bot(Turn& turn, std::int32_t level) {
    BotModel bot;
    bot.id = turn.NewId("bot-");
    std::vector<const CharacterModel*> characters;
    if (turn.config.charactersConfig) {
        for (const auto& [id, model] : turn.config.charactersConfig->characterModelsDict)
            if (model.activeInBuild) characters.push_back(&model);
    }
    // Allocated before the character is chosen, so stats is never null, even when no character is
    // active.
    bot.stats = std::make_shared<BotModelStats>();
    if (!characters.empty()) {
        const CharacterModel* drawn =
            characters[static_cast<std::size_t>(turn.random.Next(static_cast<int>(characters.size())))];
        // Looked up after the random draw, so a fixed bot does not shift the later draws. An id
        // that matches no active character leaves the drawn one in place.
        if (const std::optional<std::string> fixed = turn.server.TakeFixedNextBot()) {
            for (const CharacterModel* candidate : characters)
                if (candidate->charId == *fixed) drawn = candidate;
        }
        bot.characterId = drawn->charId;
        *bot.stats = StatsAt(turn.config, drawn->charId, level);
    } else {
        bot.characterId = std::string(DivisionLeaderboardEntry::characterIds[0]);
    }
    bot.name =
        std::string(kNames[static_cast<std::size_t>(turn.random.Next(static_cast<int>(kNames.size())))]);
    // The sum is made in 64 bits and clamped before it is narrowed: a rating of 20 with a draw of
    // -50 becomes 0, not -30.
    const std::int64_t rating = turn.player.game().arenaProfile.skillRating;
    bot.rating =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(rating + turn.random.Next(-50, 51), 0, 1 << 30));
    bot.targeting = std::make_shared<AccuracyData>();
    float total = 0;
    for (int i = 0; i < 3; ++i) {
        AnchorData anchor;
        anchor.Row = turn.random.Next(0, 3);
        anchor.Column = turn.random.Next(0, 5);
        anchor.weight = 1.0f + static_cast<float>(turn.random.Next(0, 4));
        total += anchor.weight;
        bot.targeting->anchors.push_back(anchor);
    }
    // The weights are made to sum to 1: 1, 3 and 4 become 0.125, 0.375 and 0.5. Each starts at 1
    // or more, so the total cannot be zero.
    for (AnchorData& anchor : bot.targeting->anchors) anchor.weight /= total;
    return bot;
}

BotModelStats Opponents::StatsAt(const PublicGameConfig& config, const std::string& characterId,
                                 std::int32_t level) {
    BotModelStats stats;
    if (!config.charactersConfig) return stats;
    const auto found = config.charactersConfig->characterModelsDict.find(characterId);
    if (found == config.charactersConfig->characterModelsDict.end() || !found->second.statsModel)
        return stats;
    const GenericStatsModel& curves = *found->second.statsModel;
    stats.power = StatAt(curves.powerModel, level);
    stats.accuracy = StatAt(curves.accuracyModel, level);
    stats.curvature = StatAt(curves.curvatureModel, level);
    return stats;
}

void Opponents::SetKeeperAverages(CharacterPlaystyleProfile& playstyle, std::int32_t level) {
    // A tenth of the scale per level, from a fifth.
    const std::int32_t scale = CharacterPlaystyleProfile::averageNormalizedFactor;
    // Level 1 gives 2/10 of the scale and level 7 reaches the cap of 8/10, which leaves room for
    // the fifth added to the maximum below. Multiplying before dividing keeps the integer result
    // from losing tenths.
    const std::int32_t low = std::min(scale * (1 + level) / 10, scale * 8 / 10);
    playstyle.ponderatedAverageGoalkeeperMinigameMinValue = low;
    playstyle.ponderatedAverageGoalkeeperMinigameMaxValue = std::min(low + scale / 5, scale);
    playstyle.ponderatedAverageNewGoalkeeperMinigameMinValue = low;
    playstyle.ponderatedAverageNewGoalkeeperMinigameMaxValue = std::min(low + scale / 5, scale);
}

FindMatchResponse Opponents::BotMatch(Turn& turn, GameModeType mode, const std::string& leagueId,
                                      std::int32_t level) {
    FindMatchResponse match;
    match.matchId = turn.NewId("match-");
    match.gameMode = mode;
    match.leagueId = leagueId;
    match.botModel = std::make_shared<BotModel>(Bot(turn, level));
    // The match and its playstyle both carry the bot's id, so they name the same opponent.
    match.playerId = match.botModel->id;
    match.opponentSkillRating = match.botModel->rating;
    auto playstyle = std::make_shared<CharacterPlaystyleProfile>();
    playstyle->azure_id = match.botModel->id;
    playstyle->matchCount = CharacterPlaystyleProfile::matchesForGkAverage;
    // The bot aims as the recorded player did, one entry per kick-position key.
    playstyle->playstyleShotEntries = turn.server.gameData().Playstyle()->playstyleShotEntries;
    SetKeeperAverages(*playstyle, level);
    match.characterPlaystyleProfile = playstyle;
    match.gameProfile = turn.player.profile.gameProfile;
    return match;
}

std::vector<Opponents::Rival> Opponents::Rivals(std::string_view key, std::int32_t count,
                                                std::int64_t minScore, std::int64_t maxScore) {
    // Each rival takes its draws in a fixed order (name, number, character, score), so a larger
    // count with the same key and scores adds rivals without changing the earlier ones.
    engine::RandomSource draws(Hash(key));
    std::vector<Rival> rivals;
    const std::int64_t span = std::max<std::int64_t>(maxScore - minScore, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        Rival rival;
        rival.id = "rival-" + std::to_string(Hash(key) % 100000) + "-" + std::to_string(i + 1);
        rival.name =
            std::string(kNames[static_cast<std::size_t>(draws.Next(static_cast<int>(kNames.size())))]) +
            std::to_string(draws.Next(10, 100));
        rival.characterIndex = draws.Next(static_cast<int>(DivisionLeaderboardEntry::characterIds.size()));
        // The extra 1 puts maxScore within reach: from 100 to 109, a draw of 0.95 gives 100 + 9 =
        // 109.
        rival.score =
            minScore + static_cast<std::int64_t>(draws.NextDouble() * static_cast<double>(span + 1));
        // Holds the score to the upper bound should the floating-point product round up. When
        // maxScore is below minScore, the span is 0 and minScore is the bound.
        rival.score = std::min(rival.score, std::max(minScore, maxScore));
        rivals.push_back(std::move(rival));
    }
    // Stable, so tied rivals keep their draw order on every read. The number in an id follows that
    // draw order, not the rank.
    std::stable_sort(rivals.begin(), rivals.end(),
                     [](const Rival& a, const Rival& b) { return a.score > b.score; });
    return rivals;
}

}  // namespace standin::routes
