#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/tween/AnimationCurve.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"

// The curves the match configuration names (stroke time to drawing speed, accuracy gain, drop with
// distance), shipped as content/curves/match_curves.json in the curve file format:
// {"curves": [{"name": "...", "keys": [{"time", "value", "inTangent", "outTangent"}, ...]}, ...]}.
class MatchCurves {
public:
    static constexpr std::string_view DefaultPath = "curves/match_curves.json";

    // The whole file or nothing: an entry without a name or keys, a malformed key or a name given twice
    // rejects it, with the reason in `error`. `source` names the file in later messages.
    static std::optional<MatchCurves> FromJson(const std::string& text, std::string source,
                                               std::string& error);
    static std::optional<MatchCurves> Load(const std::string& path, std::string& error);
    // A shipped asset whose reader also takes the shipped curves: `fromJson` (document, curves, error). A
    // refusal of either file is logged as "<name> refused: <reason>".
    template <class T, class Reader>
    static std::optional<T> LoadShippedWithCurves(std::string_view relative, const char* name,
                                                  std::string& error, Reader&& fromJson);

    // Null for an unknown name.
    const engine::AnimationCurve* Find(const std::string& name) const;
    const std::string& source() const { return source_; }

private:
    std::map<std::string, engine::AnimationCurve, std::less<>> curves_;
    std::string source_;
};

template <class T, class Reader>
std::optional<T> MatchCurves::LoadShippedWithCurves(std::string_view relative, const char* name,
                                                    std::string& error, Reader&& fromJson) {
    const std::optional<MatchCurves> curves = Load(ContentPaths::Resolve(DefaultPath), error);
    if (!curves) {
        engine::Log::Error(std::string(name) + " refused: " + error);
        return std::nullopt;
    }
    return ConfigReader::LoadShippedAsset<T>(relative, name, error,
                                             [&](const nlohmann::json& document, std::string& reason) {
                                                 return fromJson(document, *curves, reason);
                                             });
}
