#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "match/field/AnchorType.h"
#include "match/field/FakeInputData.h"
#include "online/models/MatchRecords.h"

class ConfigCurve;
class FreeKicksGameModeData;
class KickEventData;
class WallController;

enum class BotSkill { AverageBadPlayer = 0, AverageGoodPlayer = 1, RiskyButDeadly = 2 };

enum class BotRules {
    TryToScore_Catchup = 0,
    TryToScore_KeepTie = 1,
    TryToScore_KeepAhead = 2,
    TryToFail_AllowPlayerCatchup = 3,
    TryToFail_AllowTie = 4,
    TryToFail_AllowPlayerAhead = 5,
};

// How the opponent bot aims. While the local player is new (few career points, outside tournaments) it
// follows rating tables: a score rating 0..10 is drawn and a goal anchor tagged with it on the chosen side
// is the target. Otherwise it imitates a real player: the aim and swipe recorded for the nearest kick
// position of the opponent's playstyle profile. The intro match uses fixed shots.
//
// The bot attacker keeps one per match and asks it for everything it decides on its turn: the delay, the
// aim and the simulated swipe (ChooseKick), the draw speed and the swipe path. Every draw takes the bot's
// stream of the match. Main thread only.
class BotShotTargetting {
public:
    using AnchorData = Online::Server::Models::AnchorData;
    using CharacterPlaystyleProfile = Online::Server::Models::CharacterPlaystyleProfile;

    // The bot's wait before it kicks, whole milliseconds from minDelayMs to maxDelayMs - 1.
    static constexpr int minDelayMs = 1500;
    static constexpr int maxDelayMs = 2800;
    // Within this distance of the goal centre (metres) the bot may switch sides without a wall.
    static constexpr float sideSwitchDistance = 18.0f;

    // `matchModel` is null when the match is not a free-kick match; `careerRating` the local player's
    // career points when the match began (the ratings read the current ones from the cached profile, and
    // fall back to these without one).
    BotShotTargetting(std::shared_ptr<FreeKicksGameModeData> matchModel,
                      engine::Ref<WallController> wallController, std::int64_t careerRating);

    std::shared_ptr<FreeKicksGameModeData> matchModel;
    engine::Ref<WallController> wallController;

    // ---- the bot attacker's turn ----
    struct BotKick {
        engine::Vector3 target;
        FakeInputData input;
    };
    float DrawKickDelaySeconds();
    // The rating tables serve while the player's career points are at most botsAreDumbBeforeCareerRating,
    // outside tournaments; otherwise the bot imitates the playstyle.
    bool UsesRatingTables() const;
    // The aim point and the swipe when the delay has ended, the ball at `ballPosition`.
    BotKick ChooseKick(engine::Vector3 ballPosition, const KickEventData& kickEventData);
    // The attacker's aim: the intro match's fixed one, else the table target.
    engine::Vector3 GetBotKickTargetPosition(engine::Vector3 ballPosition);
    // The attacker's swipe: the intro match's fixed one, else the table swipe.
    FakeInputData GetBotFakeInputData(const KickEventData& kickEventData);
    // The intro's fixed aim anchor and swipe of a 1-based round.
    static AnchorData IntroAnchor(int round);
    static FakeInputData IntroFakeInput(int round);
    // 0.9, 0.8, 0.3 in the intro's first three rounds; else drawn in 0.25..0.6 in a wall round and
    // 0.85..1 without.
    float GetDrawingSpeed();
    // The swipe path: a cubic Bezier from the kick spot to the aim point on the ground, bent sideways by
    // the kick's curve width (held to currentCurve x maxCalculatedCurveWidthFactor), sampled at one point
    // per whole metre of distance plus one; never fewer than two segments.
    static std::vector<engine::Vector3> GetSimulatedBezierCurve(const KickEventData& kickEventData,
                                                                float currentCurve,
                                                                const ConfigCurve& config);

    // ---- the rating tables ----
    int CalculateBotScoreRating();
    int GetScoreRatingBasedOnBotStats(BotSkill skill, BotRules rule);
    int GetPerfectScoreRating();
    int GetHighSkill_Template1_BotScoreRating();
    int GetHighSkill_Template2_BotScoreRating();
    int GetMidSkillBotScoreRating();
    int GetLowSkill_Template1_BotScoreRating();
    int GetLowSkill_Template2_BotScoreRating();

    // ---- aim and swipe ----
    // A rated anchor on the chosen side. Without one of that rating: the nearest rating on that side, then
    // any rated anchor on it, then any anchor of the goal.
    engine::Vector3 GetKickTargetPosition(engine::Vector3 ballPosition);
    FakeInputData GetFakeInputDataForBots(const KickEventData& kickEventData);
    // The recorded aim and swipe of the nearest position (mirrored from the other side when only that one
    // is recorded); no target when nothing is recorded or the entry has no anchors, and then the input is
    // zero when nothing is recorded.
    std::pair<FakeInputData, std::optional<engine::Vector3>> TryGetPositionFromPlaystyleProfile(
        const KickEventData& kickEventData, const CharacterPlaystyleProfile& profile);

    // The career points the ratings read.
    std::int64_t CareerPoints() const;
    bool IsWallRound() const;
    // True for the left side (the flag of the tables): x below 0, or near the middle the wall's side in a
    // wall round and a coin toss without.
    bool SideFlag(float x);

private:
    engine::RandomSource& Random();
    bool IsIntroMatch() const;
    int CurrentRound() const;
    std::vector<engine::Vector3> Candidates(int rating, AnchorType::Quadrant quadrant, bool withWall) const;

    std::int64_t careerRating_;
    engine::RandomSource fallbackBot_{0xb07u};
};
