/*
 * Makes the bot's decisions for a kick: how long to wait, where to aim, and how the simulated
 * swipe bends and how fast it is. ChooseKick is the centre: it takes either the rating tables or
 * the recorded playstyle, and the playstyle path falls back to the tables separately for aim and
 * for swipe. On the tables' path a side comes from SideFlag and a rating from
 * CalculateBotScoreRating, and Candidates turns both into goal positions. The random draws share
 * one stream, so adding, dropping or reordering a draw changes the results of later ones.
 */
#include "match/field/BotShotTargetting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "frame/spine/Utils.h"
#include "match/config/ConfigCurve.h"
#include "match/field/AccuracyDataHelper.h"
#include "match/field/GatesController.h"
#include "match/field/ShotPositionIdentifierHelper.h"
#include "match/field/WallController.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/KickEventData.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

namespace {

using GameModeType = Online::Server::Models::GameModeType;
using Quadrant = AnchorType::Quadrant;

constexpr float kSideDeadZone = 0.05f;    // metres either side of the middle
constexpr float kKeepSideChance = 0.35f;  // near the goal without a wall
constexpr float kWallCurveWidth = 1.7f;
constexpr float kSwipeJitter = 0.15f;
constexpr float kOpenCurveJitter = 0.1f;
constexpr float kMinSwipeSpeed = 0.15f;
constexpr float kMinCurveWidth = 0.01f;

// Last resort for an aim point; without a goal it is the world origin, so callers need no null
// check.
engine::Vector3 GoalCenterPosition() {
    const GatesController* gates = GatesController::instance();
    const engine::Transform* center = gates != nullptr ? gates->Center() : nullptr;
    return center != nullptr ? center->position() : engine::Vector3::Zero();
}

}  // namespace

BotShotTargetting::BotShotTargetting(std::shared_ptr<FreeKicksGameModeData> matchModel,
                                     engine::Ref<WallController> wallController, std::int64_t careerRating)
    : matchModel(std::move(matchModel)), wallController(wallController), careerRating_(careerRating) {}

// Without a match model the draws come from a member with a fixed seed, so each new object then
// repeats the same sequence.
engine::RandomSource& BotShotTargetting::Random() {
    return matchModel ? matchModel->Random().Stream(MatchRandomStream::Bot) : fallbackBot_;
}

bool BotShotTargetting::IsIntroMatch() const {
    return matchModel && matchModel->GameMode() == GameModeType::IntroMatch;
}

int BotShotTargetting::CurrentRound() const {
    return matchModel ? matchModel->CurrentRound() : 1;
}

// Reads the profile on each call, so the ratings can shift during a match, whereas
// UsesRatingTables compares the value stored at construction.
std::int64_t BotShotTargetting::CareerPoints() const {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session != nullptr ? session->GameProfile() : nullptr;
    return profile ? profile->arenaProfile.careerPoints : careerRating_;
}

bool BotShotTargetting::IsWallRound() const {
    const WallController* wall = wallController.Get();
    return wall != nullptr && wall->IsWallRound(CurrentRound());
}

bool BotShotTargetting::SideFlag(float x) {
    // A ball at x = -0.3 gives true without a draw; one at x = -0.04 lies inside the dead zone and
    // goes on to the wall or the coin toss.
    if (std::fabs(x) > kSideDeadZone) return x < 0.0f;
    if (IsWallRound()) return wallController->GetWallPosX() < 0.0f;
    return Random().value() < 0.5f;
}

// ---------------------------------------------------------------- the turn

float BotShotTargetting::DrawKickDelaySeconds() {
    // The integer range leaves out its upper end, so the wait runs from 1.5 to 2.799 seconds.
    return static_cast<float>(Random().Range(minDelayMs, maxDelayMs)) / 1000.0f;
}

bool BotShotTargetting::UsesRatingTables() const {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session != nullptr ? session->GameConfig() : nullptr;
    // Without a configuration the threshold is 0, so a player with 0 career points still meets the
    // rating tables.
    const std::int64_t dumbBefore = config ? config->generalConfig.botsAreDumbBeforeCareerRating : 0;
    const bool tournament = matchModel && matchModel->GameMode() == GameModeType::Tournament;
    return careerRating_ <= dumbBefore && !tournament;
}

BotShotTargetting::BotKick BotShotTargetting::ChooseKick(engine::Vector3 ballPosition,
                                                         const KickEventData& kickEventData) {
    BotKick kick;
    if (UsesRatingTables()) {
        kick.target = GetBotKickTargetPosition(ballPosition);
        kick.input = GetBotFakeInputData(kickEventData);
        return kick;
    }
    const auto profile =
        matchModel ? matchModel->OpponentPlaystyle() : std::make_shared<const CharacterPlaystyleProfile>();
    // The aim and the swipe are judged apart: an entry without anchors gives no target but keeps
    // its recorded swipe, so a kick can pair a table aim with a recorded curve.
    auto [input, target] = TryGetPositionFromPlaystyleProfile(kickEventData, *profile);
    kick.target = target ? *target : GetBotKickTargetPosition(ballPosition);
    // Both values must be small for the swipe to be replaced. Speed 0.1 with width 0 goes to the
    // tables, but speed 0.1 with width 0.5 is kept as a slow, curved swipe.
    const bool noSwipe = input.swipeSpeed < kMinSwipeSpeed && std::fabs(input.curveWidth) < kMinCurveWidth;
    kick.input = noSwipe ? GetBotFakeInputData(kickEventData) : input;
    return kick;
}

engine::Vector3 BotShotTargetting::GetBotKickTargetPosition(engine::Vector3 ballPosition) {
    if (!IsIntroMatch()) return GetKickTargetPosition(ballPosition);
    const GatesController* gates = GatesController::instance();
    return gates != nullptr ? gates->GetAnchorPos(IntroAnchor(CurrentRound()), Random())
                            : GoalCenterPosition();
}

FakeInputData BotShotTargetting::GetBotFakeInputData(const KickEventData& kickEventData) {
    return IsIntroMatch() ? IntroFakeInput(CurrentRound()) : GetFakeInputDataForBots(kickEventData);
}

BotShotTargetting::AnchorData BotShotTargetting::IntroAnchor(int round) {
    AnchorData anchor;
    anchor.Row = 2;
    anchor.Column = round == 1 ? -2 : round == 2 ? 25 : round == 3 ? 15 : 2;
    return anchor;
}

FakeInputData BotShotTargetting::IntroFakeInput(int round) {
    if (round == 1 || round == 2) return {0.0f, 1.0f};
    if (round == 3) return {2.0f, 1.0f};
    // Both 0: the kick controller draws a speed of its own.
    return {0.0f, 0.0f};
}

float BotShotTargetting::GetDrawingSpeed() {
    // From the intro's fourth round on, no fixed speed matches and the draw below applies.
    if (IsIntroMatch()) {
        const int round = CurrentRound();
        if (round == 1) return 0.9f;
        if (round == 2) return 0.8f;
        if (round == 3) return 0.3f;
    }
    return IsWallRound() ? Random().Range(0.25f, 0.6f) : Random().Range(0.85f, 1.0f);
}

std::vector<engine::Vector3> BotShotTargetting::GetSimulatedBezierCurve(const KickEventData& kickEventData,
                                                                        float currentCurve,
                                                                        const ConfigCurve& config) {
    // The absolute value keeps the lower bound under the upper one, which std::clamp requires,
    // even when the curve or the factor is negative.
    const float limit = std::fabs(currentCurve * config.maxCalculatedCurveWidthFactor);
    const float width = std::clamp(kickEventData.curveWidth.value_or(0.0f), -limit, limit);
    // The fraction is cut off: 18.7 metres give 18 segments and 19 points, both ends included.
    int segments = static_cast<int>(kickEventData.distance);
    // A kick from under a metre would have no segment at all.
    if (segments < 1) segments = 2;
    const engine::Vector3 start{kickEventData.kickPosition.x, 0.0f, kickEventData.kickPosition.z};
    const engine::Vector3 end{kickEventData.initialTargetPosition.x, 0.0f,
                              kickEventData.initialTargetPosition.z};
    const engine::Vector3 chord = end - start;
    const float length = chord.magnitude();
    const engine::Vector3 direction = length > 0.00001f ? chord / length : engine::Vector3::Zero();
    // The chord turned a quarter on the ground: for a kick toward +z this is +x, so a positive
    // width bends the path to +x and a negative one to -x. With start and end on the same spot it
    // is zero and all points coincide.
    const engine::Vector3 side{direction.z, 0.0f, -direction.x};
    const float quarter = length * 0.25f;
    // Both inner control points get the same shift, and together they weigh 3/4 at the middle of
    // the curve. A width of 1 therefore moves the midpoint by 0.75 x 1.15 = 0.8625, not by the
    // full 1.15.
    const engine::Vector3 bend = side * (1.15f * width);
    const engine::Vector3 p1 = start + direction * quarter + bend;
    const engine::Vector3 p2 = end - direction * quarter + bend;
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back(
            Utils::CubicBezier(start, p1, p2, end, static_cast<float>(i) / static_cast<float>(segments)));
    return points;
}

// ---------------------------------------------------------------- ratings

int BotShotTargetting::CalculateBotScoreRating() {
    // The bands are tested in rising order, so each limit belongs to the lower band: 10 points
    // still give the low tables, 11 the middle one. Difficulty does not rise steadily, as 31 to 35
    // points return to the middle table after the high one.
    const std::int64_t c = CareerPoints();
    if (c <= 10)
        return GetScoreRatingBasedOnBotStats(BotSkill::AverageBadPlayer,
                                             BotRules::TryToFail_AllowPlayerAhead);
    if (c <= 20) return GetMidSkillBotScoreRating();
    if (c <= 30)
        return GetScoreRatingBasedOnBotStats(BotSkill::AverageGoodPlayer, BotRules::TryToScore_KeepTie);
    if (c <= 35) return GetMidSkillBotScoreRating();
    if (c <= 50) return GetPerfectScoreRating();
    // Past 50 points the score decides: at 2:2 the bot draws only 9 or 10, while leading 3:2 it
    // uses the high tables, where 8 is possible too. Without a match model it counts as ahead.
    const bool botNotAhead = matchModel && matchModel->OpponentScore() <= matchModel->LocalPlayerScore();
    return GetScoreRatingBasedOnBotStats(botNotAhead ? BotSkill::RiskyButDeadly : BotSkill::AverageGoodPlayer,
                                         BotRules::TryToScore_KeepAhead);
}

int BotShotTargetting::GetScoreRatingBasedOnBotStats(BotSkill skill, BotRules rule) {
    // Only the group of the rule matters, 0 to 2 for scoring and 3 to 5 for failing; rules within
    // a group give the same tables. The grouping rests on the enum's numeric values, so
    // renumbering BotRules would change the ratings.
    const int family = static_cast<int>(rule);
    if (family >= 0 && family <= 2) {
        switch (skill) {
            case BotSkill::RiskyButDeadly:
                return GetPerfectScoreRating();
            case BotSkill::AverageGoodPlayer:
                return Random().value() < 0.5f ? GetHighSkill_Template2_BotScoreRating()
                                               : GetHighSkill_Template1_BotScoreRating();
            case BotSkill::AverageBadPlayer:
                return GetMidSkillBotScoreRating();
        }
    }
    if (family >= 3 && family <= 5) {
        switch (skill) {
            case BotSkill::AverageBadPlayer:
            case BotSkill::AverageGoodPlayer:
                return Random().value() < 0.5f ? GetLowSkill_Template1_BotScoreRating()
                                               : GetLowSkill_Template2_BotScoreRating();
            case BotSkill::RiskyButDeadly:
                return GetMidSkillBotScoreRating();
        }
    }
    return GetMidSkillBotScoreRating();
}

int BotShotTargetting::GetPerfectScoreRating() {
    return Random().value() < 0.4f ? 10 : 9;
}

int BotShotTargetting::GetHighSkill_Template1_BotScoreRating() {
    // The limits are cumulative, so a rating's chance is the gap to the limit before it: 10 at
    // 25%, 9 at 50% and 8 at 25%, averaging 9. The second template averages 8.8.
    const float u = Random().value();
    return u < 0.25f ? 10 : u < 0.75f ? 9 : 8;
}

int BotShotTargetting::GetHighSkill_Template2_BotScoreRating() {
    const float u = Random().value();
    return u < 0.2f ? 10 : u < 0.6f ? 9 : 8;
}

int BotShotTargetting::GetMidSkillBotScoreRating() {
    const float u = Random().value();
    return u < 0.1f ? 10 : u < 0.15f ? 9 : u < 0.6f ? 8 : 7;
}

int BotShotTargetting::GetLowSkill_Template1_BotScoreRating() {
    // The ratings are not in order here, only the limits must rise: 0 at 5%, 4 at 10%, 7 at 30%, 5
    // at 25% and 6 at 30%. That averages 5.55, against 4.6 for the second template.
    const float u = Random().value();
    return u < 0.05f ? 0 : u < 0.15f ? 4 : u < 0.45f ? 7 : u < 0.7f ? 5 : 6;
}

int BotShotTargetting::GetLowSkill_Template2_BotScoreRating() {
    const float u = Random().value();
    return u < 0.1f ? 0 : u < 0.2f ? 7 : u < 0.4f ? 6 : u < 0.7f ? 5 : 4;
}

// ---------------------------------------------------------------- aim and swipe

std::vector<engine::Vector3> BotShotTargetting::Candidates(int rating, Quadrant quadrant,
                                                           bool withWall) const {
    const GatesController* gates = GatesController::instance();
    if (gates == nullptr) return {};
    std::vector<engine::Vector3> found =
        withWall ? gates->GetMatchingBotShootingPositionsWithWall(rating, quadrant)
                 : gates->GetMatchingBotShootingPositions(rating, quadrant);
    if (!found.empty()) return found;
    // No anchor of that rating on the side: the nearest rating there is on it.
    int nearest = INT_MAX;
    // The first pass finds the smallest gap and the second collects every anchor that has it.
    // Asked for 8 with only 7s and 9s on the side, it returns both kinds.
    for (const engine::Ref<AnchorType>& type : gates->anchorTypesList)
        if (type && type->quadrant == quadrant)
            nearest = std::min(nearest, std::abs((withWall ? type->wallRating : type->scoreRating) - rating));
    for (const engine::Ref<AnchorType>& type : gates->anchorTypesList)
        if (type && type->quadrant == quadrant &&
            std::abs((withWall ? type->wallRating : type->scoreRating) - rating) == nearest)
            found.push_back(type->transform()->position());
    if (found.empty())
        for (const GatesController::Anchor& anchor : gates->anchors)
            if (anchor.AnchorTransform) found.push_back(anchor.AnchorTransform->position());
    engine::Log::Warning(
        "BotShotTargetting: no anchor rated " + std::to_string(rating) + " on the side; aiming at " +
        (found.empty() ? std::string("the goal centre") : std::string("the nearest rating")));
    return found;
}

engine::Vector3 BotShotTargetting::GetKickTargetPosition(engine::Vector3 ballPosition) {
    bool flag = SideFlag(ballPosition.x);
    const int rating = CalculateBotScoreRating();
    std::vector<engine::Vector3> candidates;
    // With a wall the flag picks the quadrant of the same name; without one the mapping is
    // reversed. A ball at x = -2 aims at Left in a wall round. In an open round it aims at Right
    // from beyond 18 metres, and nearer in it keeps Right with chance 0.35 and otherwise takes
    // Left.
    if (IsWallRound()) {
        candidates = Candidates(rating, flag ? Quadrant::Left : Quadrant::Right, true);
    } else {
        if (engine::Vector3::Distance(ballPosition, GoalCenterPosition()) <= sideSwitchDistance &&
            !(Random().value() < kKeepSideChance))
            flag = !flag;
        candidates = Candidates(rating, flag ? Quadrant::Right : Quadrant::Left, false);
    }
    if (candidates.empty()) return GoalCenterPosition();
    // The upper end is left out, so the index stays inside the list; the list must not be empty
    // here, which the line above ensures.
    return candidates[static_cast<std::size_t>(Random().Range(0, static_cast<int>(candidates.size())))];
}

FakeInputData BotShotTargetting::GetFakeInputDataForBots(const KickEventData& kickEventData) {
    const bool flag = SideFlag(kickEventData.kickPosition.x);
    // This is a new rating draw, independent of the one behind the aim. For a rating of 8, c is
    // 0.8: a left-side wall kick gets width -1.36, and the speed falls between 0.65 and 0.95.
    const float c = static_cast<float>(CalculateBotScoreRating()) / 10.0f;
    const float jitter = Random().Range(-kSwipeJitter, kSwipeJitter);
    FakeInputData input;
    if (IsWallRound())
        input.curveWidth = flag ? -kWallCurveWidth * c : kWallCurveWidth * c;
    else
        input.curveWidth = Random().Range(-kOpenCurveJitter, kOpenCurveJitter);
    // The floor matters for a rating of 0, where c + jitter could be negative; the cap matters for
    // 9 and 10.
    input.swipeSpeed = std::clamp(jitter + c, kMinSwipeSpeed, 1.0f);
    return input;
}

std::pair<FakeInputData, std::optional<engine::Vector3>>
BotShotTargetting::TryGetPositionFromPlaystyleProfile(const KickEventData& kickEventData,
                                                      const CharacterPlaystyleProfile& profile) {
    ShotPositionIdentifierHelper::ShotPositionIdentifier id =
        ShotPositionIdentifierHelper::CreateShotIdentifier(kickEventData);
    auto data = ShotPositionIdentifierHelper::FindNearestShotDataInPlaystyleProfile(id, profile);
    bool mirrored = false;
    // Angle 0 is its own mirror image, so a second search would only repeat the first.
    if (!data && id.Angle != 0) {
        id.Angle = -id.Angle;
        data = ShotPositionIdentifierHelper::FindNearestShotDataInPlaystyleProfile(id, profile);
        mirrored = data != nullptr;
    }
    if (!data) return {FakeInputData{}, std::nullopt};
    std::optional<AnchorData> anchor = AccuracyDataHelper::GetAnchorData(data->anchors, Random());
    FakeInputData input;
    input.curveWidth = mirrored ? -data->swipeCurvetureAverageFactor : data->swipeCurvetureAverageFactor;
    input.swipeSpeed = data->swipeAverageSpeed;
    // An entry without anchors still lends its swipe; the aim then comes from the tables.
    if (!anchor) return {input, std::nullopt};
    // The column must flip together with the curve sign above. A recorded column 3 with curve 0.4
    // becomes column -3 with curve -0.4; flipping just one would bend the ball the wrong way for
    // its target.
    if (mirrored) anchor->Column = -anchor->Column;
    const GatesController* gates = GatesController::instance();
    if (gates == nullptr) return {input, std::nullopt};
    return {input, gates->GetAnchorPos(*anchor, Random())};
}
