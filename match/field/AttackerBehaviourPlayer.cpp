/*
 * Supplies the local player's shot values from the drawn line and the player's stats. Points,
 * drawing time and curve width are read from the line controller at each call, with empty or zero
 * results when it is gone. Accuracy and power add a boost from GetFtueBonusStat, which fades as
 * career points rise and is 0 while the session, profile or config is unavailable.
 */
#include "match/field/AttackerBehaviourPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "match/config/ConfigMain.h"
#include "match/shot/LineDrawingController.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

std::vector<engine::Vector2> AttackerBehaviourPlayer::GetScreenPoints(const KickEventData&) {
    const LineDrawingController* line = lineDrawingController.Get();
    return line ? line->ScreenPoints() : std::vector<engine::Vector2>{};
}

engine::Vector3 AttackerBehaviourPlayer::GetKickTargetPosition(engine::Vector3) {
    throw std::logic_error("AttackerBehaviourPlayer.GetKickTargetPosition is not implemented");
}

float AttackerBehaviourPlayer::GetCurrentAccuracy() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session ? session->GameConfig() : nullptr;
    const float bonus = config ? GetFtueBonusStat(config->generalConfig.ftueStatBoostForAccuracy) : 0.0f;
    return GetRawStatValue(CharacterStatEnum::Accuracy) + bonus;
}

float AttackerBehaviourPlayer::GetCurrentPower() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session ? session->GameConfig() : nullptr;
    const float bonus = config ? GetFtueBonusStat(config->generalConfig.ftueStatBoostForPower) : 0.0f;
    // The sum may exceed 1, as with a stat of 90 and a boost of 20; GetCurrentShotPowerValue
    // clamps it after multiplying by the draw speed.
    return GetRawStatValue(CharacterStatEnum::Power) + bonus;
}

float AttackerBehaviourPlayer::GetDrawingSpeed() {
    const LineDrawingController* line = lineDrawingController.Get();
    // A missing line gives 0 seconds, which the base class raises to the minimum draw time, so the
    // start of the conversion curve decides the speed.
    return DrawingSpeedFromDuration(line ? line->DrawingSpeed() : 0.0f);
}

void AttackerBehaviourPlayer::OnInit() {
    if (matchModel && playerModel && matchModel->GameMode() == GameModeData::GameModeType::IntroMatch)
        playerModel->SetStatsValue(introStats);
}

float AttackerBehaviourPlayer::GetCurveWidth() {
    const LineDrawingController* line = lineDrawingController.Get();
    return line ? line->curveWidth : 0.0f;
}

float AttackerBehaviourPlayer::GetFtueBonusStat(std::int32_t configStat) {
    if (configStat < 1) return 0.0f;
    const IOnlineSession* session = IOnlineSession::Instance();
    if (session == nullptr) return 0.0f;
    const auto profile = session->GameProfile();
    const auto config = session->GameConfig();
    if (!profile || !config) return 0.0f;
    const std::int64_t points = profile->arenaProfile.maxCareerPoints;
    const std::int64_t start = config->generalConfig.ftueStatBoostStartDecayRating;
    const std::int64_t end = config->generalConfig.ftueStatBoostEndDecayRating;
    if (points > end) return 0.0f;
    const float full = static_cast<float>(configStat);
    // A decay that starts where it ends leaves no span to fade over: the whole boost up to that rating.
    if (end == start) return points <= start ? full * 0.01f : 0.0f;
    // The clamp keeps the full boost below the start rating. For a boost of 20 fading from 100 to
    // 300 points, 200 points give t = 0.5 and a bonus of 0.1; 50 points give 0.2.
    const float t =
        engine::Mathf::Clamp01(static_cast<float>(points - start) / static_cast<float>(end - start));
    return (full + (0.0f - full) * t) * 0.01f;
}
