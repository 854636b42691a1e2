/*
 * Builds a ConfigMain from JSON and refuses it as a whole if reading or checking fails.
 * LoadShipped resolves the paths and loads the curves first, because the kick and curve parts look
 * their curves up by key in them. Load then passes the parsed document to FromJson, which reads
 * the fields and calls Validate. A failure travels back as an empty optional with its reason in
 * error, and LoadShipped logs it.
 */
#include "match/config/ConfigMain.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"
#include "match/config/IntroMatchTimings.h"
#include "match/config/MatchCurves.h"

namespace {

// Shared by the default and the alternative variation, so both have the same keys.
void ReadVariation(ConfigReader& reader, KickSpeedData::Variation& variation) {
    reader.Int("repeatRate", variation.repeatRate)
        .Int("animationVariant", variation.animationVariant)
        .Float("syncDuration", variation.syncDuration);
}

// Fills the kick part in place through one chained reader. Curve entries also need the loaded
// curves, unlike the plain numbers.
void ReadKick(ConfigReader& reader, const MatchCurves& curves, ConfigBallKick& kick) {
    reader.Float("m_timeToDrawLine", kick.m_timeToDrawLine)
        .Float("maxDrawTime", kick.maxDrawTime)
        .Float("MinDrawTime", kick.MinDrawTime)
        .Curve("drawingSpeedConversion", curves, kick.drawingSpeedConversion)
        .Float("m_LineFadeOutDuration", kick.m_LineFadeOutDuration)
        .Float("m_LineFadeOutDelay", kick.m_LineFadeOutDelay)
        .Float("lineThickness", kick.lineThickness)
        .Float("overviewTime", kick.overviewTime)
        .Float("ftueOverTime", kick.ftueOverTime)
        .Float("kickTimerGracePeriod", kick.kickTimerGracePeriod)
        .Float("kickTimer", kick.kickTimer)
        .Vector2("m_speedRange", kick.m_speedRange)
        .List<KickSpeedData>(
            "m_kickSpeeds", kick.m_kickSpeeds,
            [](ConfigReader& entry, KickSpeedData& speed) {
                // Runs for an entry of the list; the nested objects write straight into that
                // entry's two variations.
                entry.Float("maxPower", speed.maxPower)
                    .Object("defaultVariation",
                            [&speed](ConfigReader& r) { ReadVariation(r, speed.defaultVariation); })
                    .Object("altVariation",
                            [&speed](ConfigReader& r) { ReadVariation(r, speed.altVariation); });
            })
        .Float("accuracyDeflectionMultiplier", kick.accuracyDeflectionMultiplier)
        .Curve("accuracyIncreaseCurve", curves, kick.accuracyIncreaseCurve)
        .Float("minSimulationDtFactorAtLowSpeeds", kick.minSimulationDtFactorAtLowSpeeds)
        .Float("maxSimulationDtFactorAtHighSpeeds", kick.maxSimulationDtFactorAtHighSpeeds);
}

// The keys are spelled like the members, "Compesation" included. They must match the document, so
// respelling one means changing the document as well.
void ReadCurve(ConfigReader& reader, const MatchCurves& curves, ConfigCurve& curve) {
    reader.Float("maxInputCurveWidthFactor", curve.maxInputCurveWidthFactor)
        .Float("maxCalculatedCurveWidthFactor", curve.maxCalculatedCurveWidthFactor)
        .Vector2("curveStatReMap", curve.curveStatReMap)
        .Float("minGravityCompesationY", curve.minGravityCompesationY)
        .Float("maxGravityCompesationY", curve.maxGravityCompesationY)
        .Curve("gravityCurveFactorWithDistance", curves, curve.gravityCurveFactorWithDistance);
}

}  // namespace

// Decided at each call, so the answer follows the intro match's state instead of being fixed at
// loading.
float ConfigMain::DelayBetweenRounds() const {
    return IntroMatchTimings::InEffect() ? ftueDelayBetweenRounds : delayBetweenRounds;
}

// Returns a config only when both reading and validation succeed, and error is then empty. The
// curves must already be loaded.
std::optional<ConfigMain> ConfigMain::FromJson(const nlohmann::json& document, const MatchCurves& curves,
                                               std::string& error) {
    error.clear();
    // Starts from the member defaults; the reader then writes over them.
    ConfigMain config;
    ConfigReader reader(document, "ConfigMain", error);
    // The two parts are required: their curves have no default.
    for (const char* part : {"configKick", "configCurve"}) {
        // The ok() test comes first so that a missing part does not replace an error the reader
        // already holds.
        if (reader.ok() && !document.contains(part)) error = std::string("ConfigMain.") + part + ": missing";
    }
    reader.Object("configKick", [&](ConfigReader& kick) { ReadKick(kick, curves, config.configKick); })
        .Object("configCurve", [&](ConfigReader& curve) { ReadCurve(curve, curves, config.configCurve); })
        .Vector3("leftFootOffset", config.leftFootOffset)
        .Vector3("leftFootRotation", config.leftFootRotation)
        .Vector3("leftFootAltOffset", config.leftFootAltOffset)
        .Vector3("leftFootAltRotation", config.leftFootAltRotation)
        .Vector3("rightFootOffset", config.rightFootOffset)
        .Vector3("rightFootRotation", config.rightFootRotation)
        .Vector3("rightFootAltOffset", config.rightFootAltOffset)
        .Vector3("rightFootAltRotation", config.rightFootAltRotation)
        .Float("delayBetweenRounds", config.delayBetweenRounds)
        .Float("ftueDelayBetweenRounds", config.ftueDelayBetweenRounds)
        .Float("delayUntilShotStartsSeconds", config.delayUntilShotStartsSeconds)
        .Float("accuracyIndicatorDurationSeconds", config.accuracyIndicatorDurationSeconds)
        .Float("goalkeeperMinigamePreview", config.goalkeeperMinigamePreview)
        .Float("goalkeeperMinigameDuration", config.goalkeeperMinigameDuration)
        .Float("goalkeeperMinigamePreviewFTUE", config.goalkeeperMinigamePreviewFTUE)
        .Float("goalkeeperMinigameDurationFTUE", config.goalkeeperMinigameDurationFTUE);
    // Reading must have succeeded before validation, otherwise Validate would judge half-read
    // values and its result would overwrite the reader's reason.
    if (!reader.Finish()) return std::nullopt;
    // An empty string means accepted, so this assignment also leaves error empty on success.
    error = config.Validate();
    if (!error.empty()) return std::nullopt;
    return config;
}

// Returns the first broken rule as text, or an empty string. The comparisons are written as
// negated conditions so that a NaN, which fails any comparison, is refused too.
std::string ConfigMain::Validate() const {
    const ConfigBallKick& kick = configKick;
    // Equal ends are refused as well: 60 to 60 would make the range in NormalizedSpeed zero, and
    // each speed would then map to 0.
    if (!(kick.m_speedRange.y > kick.m_speedRange.x))
        return "ConfigMain.configKick.m_speedRange: the maximum must be above the minimum";
    if (!(kick.maxDrawTime > kick.MinDrawTime))
        return "ConfigMain.configKick: maxDrawTime must be above MinDrawTime";
    // GetAnimationVariant throws on an empty table, so it is refused here, before a match can ask
    // for a variant.
    if (kick.m_kickSpeeds.empty()) return "ConfigMain.configKick.m_kickSpeeds: no kick speeds";
    if (!(kick.minSimulationDtFactorAtLowSpeeds > 0.0f) || !(kick.maxSimulationDtFactorAtHighSpeeds > 0.0f))
        return "ConfigMain.configKick: the simulation step factors must be above 0";
    if (!(goalkeeperMinigameDuration > 0.0f)) return "ConfigMain.goalkeeperMinigameDuration: must be above 0";
    if (!(goalkeeperMinigameDurationFTUE > 0.0f))
        return "ConfigMain.goalkeeperMinigameDurationFTUE: must be above 0";
    // The limit itself is accepted. The message spells out 0.5 s, so it has to be changed together
    // with the constant.
    if (!(delayUntilShotStartsSeconds >= MinDelayUntilShotStartsSeconds))
        return "ConfigMain.delayUntilShotStartsSeconds: must be at least 0.5 s (the save minigame starts 0.5 "
               "s "
               "after the trajectory)";
    return {};
}

std::optional<ConfigMain> ConfigMain::Load(const std::string& path, const MatchCurves& curves,
                                           std::string& error) {
    // Parsing goes through FromJson, so a config loaded from a path meets the same checks as one
    // given as a document.
    return ConfigReader::LoadAsset<ConfigMain>(
        path, error, [&curves](const nlohmann::json& document, std::string& reason) {
            return FromJson(document, curves, reason);
        });
}

std::optional<ConfigMain> ConfigMain::LoadShipped(std::string& error) {
    const std::string curvesPath = ContentPaths::Resolve(MatchCurves::DefaultPath);
    const std::string path = ContentPaths::Resolve(DefaultPath);
    std::optional<ConfigMain> config;
    // The curves exist just inside this statement, so config is declared outside it. If the curves
    // fail to load, the config itself is not tried and error keeps the curves' reason.
    if (std::optional<MatchCurves> curves = MatchCurves::Load(curvesPath, error))
        config = Load(path, *curves, error);
    // Covers both failures: the text after the prefix may concern the curves and not ConfigMain's
    // own document. The caller still gets the empty optional and must handle it.
    if (!config) engine::Log::Error("ConfigMain refused: " + error);
    return config;
}
