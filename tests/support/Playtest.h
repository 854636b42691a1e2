/*
 * Turns a plan into a played game and the played game into counts. PlayMatch and PlayMinigame each
 * build a fresh headless game, put a scripted player in it, step it to its end or to a step limit,
 * and return one tally; PlayMatches and PlayMinigames repeat that over consecutive seeds and add
 * the tallies into figures. What the final state does not tell is gathered during play, by
 * handlers on the static gameplay callbacks and by looking at the board on each check. Those
 * callbacks, like the random seed source and the screen size a minigame world sets, are shared by
 * the whole process, so plays must run one after another.
 */
#pragma once

// The play-test simulation: the scripted players of PlaytestPlayers.h play the shipped content headless
// (league matches in every league against the fixture's playstyle, the intro match, every tier of every
// daily-challenge minigame) and the outcomes are counted. One seed replays one match or one minigame. The
// benchmark (bench/playtest.cpp) reports the figures; seeded tests hold them in range on fewer plays.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/MinigameGameModeData.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/MinigameTargetsSpawner.h"
#include "minigames/TargetElement.h"
#include "minigames/TargetType.h"
#include "online/models/ArenaRecords.h"
#include "online/models/CharacterRecords.h"
#include "online/models/DailyChallengeRecords.h"
#include "standin/routes/Opponents.h"
#include "support/HeadlessMatch.h"
#include "support/MinigameWorld.h"
#include "support/PlaytestPlayers.h"

namespace playtest {

namespace Models = Online::Server::Models;
using Mode = scenes::MinigameScenes::Mode;
using Tier = Models::MinigameTier;
using ShotResult = Models::ShotResult;

// ---- Matches ----

// A league as the simulation plays it: the local player has the points of someone who has just got there
// (past the rating tables, so the bot imitates the playstyle) and plays, like the bot, a character at the
// league's level.
struct League {
    std::string id;
    std::int32_t order = 1;
    std::int64_t careerPoints = 0;
};

// Rebuilt from the configuration on each call; empty when there is no arenas configuration.
inline std::vector<League> Leagues() {
    std::vector<League> leagues;
    const auto config = test_support::HeadlessConfig();
    if (!config->arenasConfig) return leagues;
    // One point above the rating up to which bots ignore the playstyle. It is a floor for every
    // league: with a threshold of 500, a league unlocked at 100 gets max(125, 501) = 501 points,
    // one unlocked at 1000 gets 1025.
    const std::int64_t pastTables = config->generalConfig.botsAreDumbBeforeCareerRating + 1;
    for (const auto& [id, league] : config->arenasConfig->newLeaguesDefinitionsDict)
        leagues.push_back(
            {id, std::max(league.order, 1), std::max<std::int64_t>(league.pointsToUnlock + 25, pastTables)});
    // Stable, so leagues with the same order (an order below 1 was raised to 1 above) keep the
    // sequence the dictionary gave them.
    std::stable_sort(leagues.begin(), leagues.end(),
                     [](const League& a, const League& b) { return a.order < b.order; });
    return leagues;
}

inline League LeagueNamed(const std::string& id) {
    for (const League& league : Leagues())
        if (league.id == id) return league;
    // An unknown id is kept and played as a first-level league with 25 points. That figure does
    // not go through the rating floor used in Leagues().
    return {id, 1, 25};
}

// The local player's character in the matches.
inline constexpr const char* kLocalCharacter = "Male_Human";

struct MatchPlan {
    std::string league = "League_1";  // ignored by the intro
    bool intro = false;
    // Borrowed and dereferenced without a check, so it must not be null and must outlive the play.
    // The entries of Profiles() are static and qualify; index 1 is "average".
    const Profile* profile = &Profiles()[1];
    std::uint32_t seed = 1;
    MatchPlayer::SaveTiming saves = MatchPlayer::SaveTiming::Human;
    float tapSeconds = 0.0f;  // with SaveTiming::Fixed
};

// The outcome of one match. All zero with `finished` false when the match could not be loaded.
struct MatchTally {
    bool finished = false;
    bool won = false;  // more goals than the bot
    int localShots = 0;
    int localGoals = 0;
    int misses = 0;     // Miss
    // Counted per shot, not per touch: a ball that hits the frame twice adds one.
    int frameHits = 0;  // shots that touched a post or the crossbar
    int botShots = 0;
    int botGoals = 0;
    double gameSeconds = 0.0;
    std::map<ShotResult, int> localResults;
    std::map<ShotResult, int> botResults;
};

inline std::map<Models::CharacterStatEnum, std::int32_t> StatsMap(const Models::BotModelStats& stats) {
    return {{Models::CharacterStatEnum::Power, stats.power},
            {Models::CharacterStatEnum::Accuracy, stats.accuracy},
            {Models::CharacterStatEnum::Curvature, stats.curvature}};
}

// The characters a bot may play.
inline std::vector<std::string> BotCharacters() {
    std::vector<std::string> ids;
    const auto config = test_support::HeadlessConfig();
    if (config->charactersConfig)
        for (const auto& [id, character] : config->charactersConfig->characterModelsDict)
            if (character.activeInBuild) ids.push_back(id);
    // Keeps the list non-empty: PlayMatch indexes it with a draw, and a draw from zero entries
    // gives index 0, which would be out of range.
    if (ids.empty()) ids.push_back("Female_Human");
    return ids;
}

// Counts the frame touches of each shot.
class FrameTouches {
public:
    FrameTouches() {
        // Both handlers capture `this` and are keyed by it. The destructor unregisters with the
        // same key and an empty callable, and copying is deleted because a copy would have another
        // address and no registration of its own.
        GameplayCallbacks::OnBallMovementStarted.Register(GameplayCallbacks::KickEvent::Callback::Keyed(
            this, [this](std::shared_ptr<KickEventData> kick) { flying_ = std::move(kick); }));
        // A touch belongs to the kick that started last, since `flying_` stays set until the next
        // start; a touch before the first kick is dropped. Repeated touches add the same pointer
        // again, which does not matter to Touched().
        GameplayCallbacks::OnBallHitTheCrossbar.Register(EmptyVoidDelegate::Callback::Keyed(this, [this] {
            if (flying_) touched_.push_back(flying_.get());
        }));
    }
    ~FrameTouches() {
        GameplayCallbacks::OnBallMovementStarted.Unregister(
            GameplayCallbacks::KickEvent::Callback::Keyed(this, [](std::shared_ptr<KickEventData>) {}));
        GameplayCallbacks::OnBallHitTheCrossbar.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    }
    FrameTouches(const FrameTouches&) = delete;
    FrameTouches& operator=(const FrameTouches&) = delete;

    bool Touched(const KickEventData* kick) const {
        // Compares addresses only and never reads through the stored pointers, so the caller must
        // pass the very record the callback delivered, not a copy of it.
        return std::find(touched_.begin(), touched_.end(), kick) != touched_.end();
    }

private:
    std::shared_ptr<KickEventData> flying_;
    std::vector<const KickEventData*> touched_;
};

inline MatchTally PlayMatch(const MatchPlan& plan) {
    MatchTally tally;
    const auto config = test_support::HeadlessConfig();
    const League league = plan.intro ? League{"", 1, 0} : LeagueNamed(plan.league);
    const std::vector<std::string> bots = BotCharacters();
    // A stream apart from the player's own, which MatchPlayer seeds with other constants, so
    // picking the bot's character does not shift the player's draws. The unsigned arithmetic
    // wraps: seed 1 gives 5513312436 - 4294967296 = 1218345140.
    Draws draws(plan.seed * 2246822519u + 3266489917u);
    const std::string botCharacter =
        bots[static_cast<std::size_t>(draws.Index(static_cast<int>(bots.size())))];

    test_support::HeadlessMatchOptions options;
    options.seed = plan.seed;
    options.mode = plan.intro ? Models::GameModeType::IntroMatch : Models::GameModeType::FreeKicks;
    options.league = league.id;
    options.careerPoints = league.careerPoints;
    // The scripted player only taps through the intro's coach; the profile's player plays.
    options.playLocalTurns = false;
    options.savePhase = std::nullopt;
    options.localCharacter = kLocalCharacter;
    options.botCharacter = botCharacter;
    options.localStats =
        StatsMap(standin::routes::Opponents::StatsAt(*config, kLocalCharacter, league.order));
    // Overwrites the bot's stats in the reply so that both sides stand at the league's level. It
    // captures locals by reference; they are declared before `game` and so outlive it.
    options.opponent = [&config, &league, &botCharacter](Models::FindMatchResponse& reply) {
        *reply.botModel->stats = standin::routes::Opponents::StatsAt(*config, botCharacter, league.order);
        if (reply.characterPlaystyleProfile)
            standin::routes::Opponents::SetKeeperAverages(*reply.characterPlaystyleProfile, league.order);
    };
    test_support::HeadlessMatch game(options);
    // Registered before loading, so that no kick is missed, and declared after `game`, so that it
    // unregisters before the game is torn down.
    FrameTouches frame;
    if (!game.Load()) return tally;
    engine::GameObject* holder = engine::GameObject::Create("PlaytestPlayer");
    // The object stays inactive while the fields are filled in, because MatchPlayer seeds its
    // draws in Awake. Were it active, the draws would start from the default seed and every plan
    // would share one sequence.
    holder->SetActive(false);
    auto* player = holder->AddComponent<MatchPlayer>();
    player->profile = *plan.profile;
    player->seed = plan.seed;
    player->saves = plan.saves;
    player->fixedTapSeconds = plan.tapSeconds;
    holder->SetActive(true);

    tally.finished = game.RunToEnd(60 * 60 * 20);
    tally.gameSeconds = game.Now();
    for (std::size_t i = 0; i < game.shots.size(); ++i) {
        const test_support::ShotLogEntry& shot = game.shots[i];
        const bool goal = Models::ShotResultExtensions::IsGoal(shot.result);
        // Picks the map by side, then counts; a result seen for the first time starts at zero.
        ++(shot.local ? tally.localResults : tally.botResults)[shot.result];
        if (shot.local) {
            ++tally.localShots;
            tally.localGoals += goal ? 1 : 0;
            tally.misses += shot.result == ShotResult::Miss ? 1 : 0;
            // The log and the records are matched by index. A shot without a record counts as no
            // frame hit.
            if (i < game.shotRecords.size() && frame.Touched(game.shotRecords[i].get())) ++tally.frameHits;
        } else {
            ++tally.botShots;
            tally.botGoals += goal ? 1 : 0;
        }
    }
    // Read from the score as it stands, so a draw is not a win, and a match stopped at the limit
    // can still be ahead. Check `finished` as well where that matters.
    tally.won = game.match->LocalPlayerScore() > game.match->OpponentScore();
    return tally;
}

// ---- Minigames ----

struct MinigamePlan {
    Mode mode = Mode::Targets;
    Tier tier = Tier::Tier1;
    const Profile* profile = &Profiles()[1];
    std::uint32_t seed = 1;
    bool aimOff = false;
};

// The outcome of one minigame. When the scene never gets ready for a stroke, only `targetScore` is
// filled in.
struct MinigameTally {
    bool finished = false;
    bool won = false;
    int score = 0;
    // -1 when the configuration has no such tier for the mode.
    int targetScore = 0;
    int shots = 0;
    std::map<TargetType, int> spawned;  // targets mode: targets that came on the board, by kind
    float fastestKmh = 0.0f;
};

// The challenge tier the configuration gives the mode's tier.
inline const Models::TierModel* ChallengeTier(Mode mode, Tier tier) {
    // The result points into the configuration and is valid only as long as that is. The first
    // match in the dictionary's sequence wins; null means the mode has no such tier, which TiersOf
    // relies on.
    const auto config = test_support::HeadlessConfig();
    if (!config->dailyChallengesConfig) return nullptr;
    const Models::GameModeType type = scenes::MinigameScenes::GameModeOf(mode);
    for (const auto& [id, challenge] : config->dailyChallengesConfig->dailyChallenges)
        if (challenge)
            for (const Models::TierModel& candidate : challenge->Tiers)
                if (candidate.minigameType == type && candidate.tier == tier) return &candidate;
    return nullptr;
}

// The stat a tier asks for, by mode.
inline Models::CharacterStatEnum TestedStat(Mode mode) {
    switch (mode) {
        case Mode::Power:
            return Models::CharacterStatEnum::Power;
        case Mode::Curve:
            return Models::CharacterStatEnum::Curvature;
        // Targets and JustShooting both land here. The choice must agree with the requirement
        // ChallengeModel reads for the same mode, or the wrong stat would be raised.
        default:
            return Models::CharacterStatEnum::Accuracy;
    }
}

// The challenge as the menu builds it, for a player who just meets the tier's requirement (50 in the other
// stats).
inline std::shared_ptr<MinigameGameModeData> ChallengeModel(Mode mode, Tier tier) {
    std::shared_ptr<MinigameGameModeData> model = test_support::MinigameModelOf(mode, tier);
    const Models::TierModel* challenge = ChallengeTier(mode, tier);
    auto player = std::make_shared<PlayerData>();
    player->isLocalPlayer = true;
    player->name = "Local";
    player->characterId = kLocalCharacter;
    player->stats = {{PlayerData::CharacterStatEnum::Power, 50},
                     {PlayerData::CharacterStatEnum::Accuracy, 50},
                     {PlayerData::CharacterStatEnum::Curvature, 50}};
    if (challenge && challenge->requirements) {
        const Models::Requirements& needs = *challenge->requirements;
        // Only the tested stat moves: a power tier that asks for 70 gives power 70, accuracy 50
        // and curvature 50. Without requirements all three stay at 50.
        const std::int32_t need = mode == Mode::Power   ? needs.powerReq
                                  : mode == Mode::Curve ? needs.curveReq
                                                        : needs.accuracyReq;
        player->stats[TestedStat(mode)] = need;
    }
    model->LoadFakePlayer(player);
    // Without a configured tier the play still has an end: 10 shots.
    model->totalAllowedShotCount = challenge ? challenge->allowedShots : 10;
    model->targetScore = challenge ? challenge->targetScore : -1;
    return model;
}

// Counts the targets that come on the board while it lives.
class SpawnCount {
public:
    // Sees only what is on the board at this moment, so it must be called throughout the play; a
    // target that comes and goes between two looks is not counted. Each element counts once
    // however long it stays. Without a level or spawner it does nothing.
    void Look() {
        const MinigameTargetsLevel* level = KickControllerMinigameTargets::SceneLevel();
        const MinigameTargetsSpawner* spawner = level ? level->targetSpawner.Get() : nullptr;
        if (spawner == nullptr) return;
        for (const engine::Ref<TargetElement>& target : spawner->activeTargetElements) {
            const TargetElement* t = target.Get();
            if (t == nullptr || std::find(seen_.begin(), seen_.end(), t) != seen_.end()) continue;
            seen_.push_back(t);
            ++byKind[t->definition.type];
        }
    }
    std::map<TargetType, int> byKind;

private:
    std::vector<const TargetElement*> seen_;
};

inline MinigameTally PlayMinigame(const MinigamePlan& plan) {
    MinigameTally tally;
    test_support::MinigameWorld world(plan.mode, plan.seed);
    // Kept here as well as handed to the world: both share one model, so the score and shot count
    // can be read from it after the play.
    std::shared_ptr<MinigameGameModeData> model = ChallengeModel(plan.mode, plan.tier);
    tally.targetScore = model->targetScore;
    if (!world.Start(model)) return tally;
    engine::GameObject* holder = engine::GameObject::Create("PlaytestPlayer");
    // Inactive until configured, for the same reason as in PlayMatch: Awake seeds the draws.
    holder->SetActive(false);
    auto* player = holder->AddComponent<MinigamePlayer>();
    player->profile = *plan.profile;
    player->seed = plan.seed;
    player->aimOff = plan.aimOff;
    holder->SetActive(true);
    SpawnCount spawns;
    // Holds a reference to the local tally, so it must be unregistered before this function
    // returns. The early return above comes before the registration.
    const auto fastest =
        GameplayCallbacks::KickEvent::Callback::Keyed(&tally, [&tally](std::shared_ptr<KickEventData> kick) {
            // Metres per second to km/h: a power of 25 counts as 90. The fastest kick is kept.
            if (kick) tally.fastestKmh = std::max(tally.fastestKmh, kick->Power * 3.6f);
        });
    GameplayCallbacks::OnTrajectoryCreated.Register(fastest);
    // The limit is 20 minutes of game time: 1200 s / 0.02 s = 60000 steps. A play that reaches it
    // has `finished` false and, with no end screen, `won` false.
    tally.finished = world.harness.StepUntil(
        [&] {
            // Looks before testing for the end, so targets present on the last step are counted
            // too.
            spawns.Look();
            return world.EndScreen() != nullptr;
        },
        static_cast<int>(60.0f * 20.0f / test_support::MinigameWorld::kStep));
    GameplayCallbacks::OnTrajectoryCreated.Unregister(fastest);
    tally.spawned = spawns.byKind;
    tally.score = model->score;
    tally.shots = model->currentShotCount;
    if (const auto end = world.EndScreen()) tally.won = end->isWin;
    return tally;
}

inline const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::Targets:
            return "Targets";
        case Mode::Power:
            return "Power";
        case Mode::Curve:
            return "Curve";
        case Mode::JustShooting:
            return "JustShooting";
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators will point here when a mode is added.
    return "";
}

inline const char* TierName(Tier tier) {
    switch (tier) {
        case Tier::Tier1:
            return "Tier1";
        case Tier::Tier2:
            return "Tier2";
        case Tier::Tier3:
            return "Tier3";
        case Tier::Tier4:
            return "Tier4";
        case Tier::Tier5:
            return "Tier5";
    }
    return "";
}

// The tiers the configuration offers for a mode, in order.
inline std::vector<Tier> TiersOf(Mode mode) {
    std::vector<Tier> tiers;
    // Asks for each tier in turn and keeps those found, so gaps are fine: a mode with only tiers 1
    // and 3 gives those two.
    for (Tier tier : {Tier::Tier1, Tier::Tier2, Tier::Tier3, Tier::Tier4, Tier::Tier5})
        if (ChallengeTier(mode, tier)) tiers.push_back(tier);
    return tiers;
}

// JustShooting is left out, so a loop over these modes does not play it.
inline constexpr Mode kChallengeModes[] = {Mode::Targets, Mode::Power, Mode::Curve};

// ---- Figures ----

// Rates over several plays.
struct Rate {
    int hits = 0;
    int of = 0;
    void Add(bool hit) {
        hits += hit ? 1 : 0;
        ++of;
    }
    // Pools the counts instead of averaging rates: 3 of 10 and then 1 of 2 give 4/12 = 0.33, not
    // the mean 0.4. Plays with more shots weigh more.
    void Add(int h, int n) {
        hits += h;
        of += n;
    }
    // Nothing counted gives 0, not a division by zero; look at `of` to tell that from a true zero.
    double Value() const { return of > 0 ? static_cast<double>(hits) / of : 0.0; }
};

// The rates have different bases: misses, frame hits and local goals are per local shot, bot goals
// per bot shot, and `won` and `finished` per match. Unfinished matches are included in all of
// them.
struct MatchFigures {
    Rate miss;
    Rate frame;
    Rate localGoal;
    Rate botGoal;
    Rate won;
    Rate finished;
    double gameSeconds = 0.0;
    std::map<ShotResult, int> localResults;
    std::map<ShotResult, int> botResults;
    void Add(const MatchTally& t) {
        for (const auto& [result, n] : t.localResults) localResults[result] += n;
        for (const auto& [result, n] : t.botResults) botResults[result] += n;
        miss.Add(t.misses, t.localShots);
        frame.Add(t.frameHits, t.localShots);
        localGoal.Add(t.localGoals, t.localShots);
        botGoal.Add(t.botGoals, t.botShots);
        won.Add(t.won);
        finished.Add(t.finished);
        // A sum over the matches; divide by `finished.of` for the mean length.
        gameSeconds += t.gameSeconds;
    }
};

// `count` matches with seeds first, first + 1, ...
inline MatchFigures PlayMatches(MatchPlan plan, int count, std::uint32_t first = 1) {
    MatchFigures figures;
    for (int i = 0; i < count; ++i) {
        // The plan is a copy, so the caller's seed is untouched. With `first` 10 and `count` 3 the
        // seeds are 10, 11 and 12, and any one match can be replayed alone by giving PlayMatch its
        // seed.
        plan.seed = first + static_cast<std::uint32_t>(i);
        figures.Add(PlayMatch(plan));
    }
    return figures;
}

struct MinigameFigures {
    Rate won;
    Rate finished;
    std::map<TargetType, int> spawned;
    float fastestKmh = 0.0f;
    // One entry per play in playing order, so after PlayMinigames the entry at i belongs to seed
    // `first` + i.
    std::vector<int> scores;
    void Add(const MinigameTally& t) {
        scores.push_back(t.score);
        won.Add(t.won);
        finished.Add(t.finished);
        for (const auto& [kind, count] : t.spawned) spawned[kind] += count;
        // The maximum over all plays, while the spawned targets above are summed.
        fastestKmh = std::max(fastestKmh, t.fastestKmh);
    }
};

inline MinigameFigures PlayMinigames(MinigamePlan plan, int count, std::uint32_t first = 1) {
    MinigameFigures figures;
    for (int i = 0; i < count; ++i) {
        plan.seed = first + static_cast<std::uint32_t>(i);
        // Each play's world is destroyed before the next one is built, which resets the seed
        // source, templates and device that the worlds share.
        figures.Add(PlayMinigame(plan));
    }
    return figures;
}

}  // namespace playtest
