/*
 * Converts a side's stats and drawing time into the numbers a shot uses. Init stores the match and
 * player records and settles the kicking foot, which later selects the model's offsets. Shot speed
 * combines the subclass's GetCurrentPower with a draw speed, while DrawingSpeedFromDuration and
 * CurvatureRemap are shared helpers for subclasses. The stat methods need a player record and the
 * others a config, neither of which is checked here.
 */
#include "match/field/AttackerBehaviourBase.h"

#include <algorithm>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/text/Ascii.h"
#include "match/config/ConfigMain.h"
#include "online/IOnlineSession.h"
#include "online/models/CharacterRecords.h"
#include "online/models/GameConfigRecords.h"

namespace {

// 1 / 3.6 as the shot speed has always been converted (slightly above the exact factor).
constexpr float kKmhToMetresPerSecond = 0.2778f;

// Right-footed unless the configuration's character table names another foot for the character.
bool IsRightFootedCharacter(const std::string& characterId) {
    const IOnlineSession* session = IOnlineSession::Instance();
    if (session == nullptr) return true;
    const auto config = session->GameConfig();
    if (!config || !config->charactersConfig) return true;
    const auto& models = config->charactersConfig->characterModelsDict;
    const auto found = models.find(characterId);
    if (found == models.end()) return true;
    // A listed character without details gets an empty foot, which does not equal "right" and so
    // makes it left-footed, unlike an unlisted one.
    const std::string foot = found->second.details ? found->second.details->foot : std::string();
    return engine::Ascii::EqualsIgnoreCase(foot, "right");
}

}  // namespace

void AttackerBehaviourBase::Init(std::shared_ptr<GameModeData> model, std::shared_ptr<PlayerData> player) {
    matchModel = std::move(model);
    playerModel = std::move(player);
    rightFooted = playerModel ? IsRightFootedCharacter(playerModel->characterId) : true;
    // Runs last so that an override can already use both models and the foot.
    OnInit();
}

void AttackerBehaviourBase::OnReadyToStartKick(engine::Ref<BallController>, std::shared_ptr<KickEventData>) {}

float AttackerBehaviourBase::GetRawStatValue(CharacterStatEnum statType) const {
    return static_cast<float>(playerModel->GetStatValue(statType)) * 0.01f;
}

float AttackerBehaviourBase::GetCharacterPowerStat() const {
    return static_cast<float>(playerModel->Power());
}

engine::Vector3 AttackerBehaviourBase::PlayerPositionOffset() const {
    return rightFooted ? config->rightFootOffset : config->leftFootOffset;
}

engine::Vector3 AttackerBehaviourBase::PlayerRotationOffset() const {
    return rightFooted ? config->rightFootRotation : config->leftFootRotation;
}

float AttackerBehaviourBase::GetCurrentShotPowerValue(float drawSpeedNormalized) {
    // Clamped after multiplying. Power 0.8 at draw speed 0.5 gives p = 0.4; in a range of 60 to
    // 120 km/h that is 84 km/h, about 23.3 m/s.
    const float p = engine::Mathf::Clamp01(GetCurrentPower() * drawSpeedNormalized);
    const engine::Vector2 range = config->Kick().SpeedRange();
    return (range.x + p * (range.y - range.x)) * kKmhToMetresPerSecond;
}

void AttackerBehaviourBase::OverrideStat(PlayerData::StatsMap stats) {
    // The record is held through a shared pointer, so its other holders see the new stats too.
    playerModel->SetStatsValue(std::move(stats));
}

float AttackerBehaviourBase::DrawingSpeedFromDuration(float drawSeconds) const {
    const ConfigBallKick& kick = config->Kick();
    const float span = kick.maxDrawTime - kick.MinDrawTime;
    // Times below the minimum count as the minimum. With a range of 0.5 to 2.5 s, a 1.5 s line
    // gives u = 0.5. An empty or reversed range gives 0 instead of dividing by it.
    const float u =
        span > 0.0f
            ? engine::Mathf::Clamp01((std::max(drawSeconds, kick.MinDrawTime) - kick.MinDrawTime) / span)
            : 0.0f;
    const float c = kick.drawingSpeedConversion.Evaluate(u);
    // The curve yields slowness: 0.3 becomes speed 0.7, 1 or more becomes 0, and a negative value
    // counts as the fastest.
    return c < 0.0f ? 1.0f : 1.0f - std::min(c, 1.0f);
}

float AttackerBehaviourBase::CurvatureRemap() const {
    const engine::Vector2 remap = config->Curve().curveStatReMap;
    const float curvature = engine::Mathf::Clamp(GetRawStatValue(CharacterStatEnum::Curvature), 0.0f, 1.0f);
    return remap.x + curvature * (remap.y - remap.x);
}
