#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "frame/spine/PersistentSingleton.h"

// The game's named easing curves. The numbers are stable ids; the gaps are not names.
enum class CurveTemplates : std::int32_t {
    BasicConvex = 100,
    BasicConcave = 110,
    BasicJello = 120,
    BasicBAM = 130,
    BasicSmallerBAM = 140,
    BasicPulse = 150,
    PopupAnimation = 200,
    SlightBounce = 210,
    EventSmallerBounce = 220,
    PopupRelease = 300,
};

// One configured curve: its name and its keys.
struct AnimationCurveTemplate {
    CurveTemplates Type = CurveTemplates::BasicConvex;
    engine::AnimationCurve Curve;
};

// A registered curve with the time and value of its first and last keys.
class AnimationCurveWrapper {
public:
    // The curve needs at least one key; without one this throws std::invalid_argument.
    explicit AnimationCurveWrapper(engine::AnimationCurve curve);

    const engine::AnimationCurve& Curve() const { return curve; }
    float StartTime() const { return startTime; }
    float EndTime() const { return endTime; }
    float EndValue() const { return endValue; }
    float StartValue() const { return startValue; }

private:
    void ComputeTimeLength();

    engine::AnimationCurve curve;
    float startTime = 0.0f;
    float endTime = 0.0f;
    float endValue = 0.0f;
    float startValue = 0.0f;
};

// Owns the named curves for the whole run. On its start hook it takes the configured templates (the
// scene's, or when the scene gives none, those of "curves/curves.json" in the content folder) and registers
// them by name; a soft reboot leaves them alone.
class AnimationCurveHolder : public PersistentSingleton<AnimationCurveHolder> {
public:
    // Scene data.
    std::vector<AnimationCurveTemplate> AnimationCurveTemplates;
    // Filled on the start hook; a map, so the curves handed out never move.
    std::map<CurveTemplates, AnimationCurveWrapper> AnimationCurveDictionary;

    // The curve registered under the name: the same object for every caller, so callers must not change it.
    // An unregistered name (or no holder at all) gives the fallback: keys (0, 0) and (1, 1) with flat
    // tangents, 3u^2 - 2u^3 between them, 0 before and 1 after.
    static const engine::AnimationCurve& GetCurve(CurveTemplates i_template);
    static const engine::AnimationCurve& FallbackCurve();

    // Reads a curve file: {"curves": [{"name": "BasicConvex", "keys": [{"time": 0, "value": 0,
    // "inTangent": 0, "outTangent": 2}, ...]}, ...]}. Entries with an unknown name or without keys are
    // skipped with a warning. False (logged) when the file cannot be read or is not such a document.
    static bool ReadCurveFile(const std::string& path, std::vector<AnimationCurveTemplate>& out);
    // The "keys" list of one curve entry: objects with "time", "value", "inTangent", "outTangent" (absent
    // members are 0). False for anything else or for no keys at all.
    static bool ReadCurveKeys(const nlohmann::json& keys, std::vector<engine::Keyframe>& out);
    static const char* NameOf(CurveTemplates curve);
    static bool TryParseName(std::string_view name, CurveTemplates& out);

protected:
    void OnAwake() override;
    void ResetInstance() override {}

private:
    void RegisterTemplates();
};
