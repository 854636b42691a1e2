/*
 * Turns configured easing curves into a table that is looked up by id. OnAwake fills the template
 * list from the JSON file if it is empty, RegisterTemplates wraps the usable entries into the
 * dictionary, and GetCurve reads from there. A bad entry costs that entry and a warning, not the
 * whole load, and its id then resolves to the fallback ease. A lookup made before OnAwake has run
 * gets the fallback too.
 */
#include "frame/coroutines/AnimationCurveHolder.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/ContentPaths.h"

namespace {

// Ties an id to its spelling in the curve file. NameOf and TryParseName scan the same table, so
// the two directions cannot disagree.
struct NamedCurve {
    CurveTemplates value;
    const char* name;
};

// A new enumerator needs a row here. Without one NameOf gives "Unknown" and file entries of that
// name are skipped.
constexpr NamedCurve kNames[] = {
    {CurveTemplates::BasicConvex, "BasicConvex"},
    {CurveTemplates::BasicConcave, "BasicConcave"},
    {CurveTemplates::BasicJello, "BasicJello"},
    {CurveTemplates::BasicBAM, "BasicBAM"},
    {CurveTemplates::BasicSmallerBAM, "BasicSmallerBAM"},
    {CurveTemplates::BasicPulse, "BasicPulse"},
    {CurveTemplates::PopupAnimation, "PopupAnimation"},
    {CurveTemplates::SlightBounce, "SlightBounce"},
    {CurveTemplates::EventSmallerBounce, "EventSmallerBounce"},
    {CurveTemplates::PopupRelease, "PopupRelease"},
};

constexpr const char* kCurveFile = "curves/curves.json";

// A number member of a key, 0 when absent; false when present but not a number.
bool ReadNumber(const nlohmann::json& key, const char* member, float& out) {
    auto it = key.find(member);
    if (it == key.end()) {
        out = 0.0f;
        return true;
    }
    // A member that is present with the wrong type, such as "time": "0.5", rejects the key instead
    // of turning into 0.
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}

}  // namespace

// The parameter hides the member of the same name and is moved from here; ComputeTimeLength reads
// the member.
AnimationCurveWrapper::AnimationCurveWrapper(engine::AnimationCurve curve) : curve(std::move(curve)) {
    ComputeTimeLength();
}

void AnimationCurveWrapper::ComputeTimeLength() {
    // front() and back() on an empty key list are undefined, so this test has to come first.
    if (curve.length() == 0) throw std::invalid_argument("AnimationCurveWrapper needs a curve with keys");
    const engine::Keyframe& first = curve.keys().front();
    const engine::Keyframe& last = curve.keys().back();
    startTime = first.time;
    startValue = first.value;
    endTime = last.time;
    endValue = last.value;
}

const engine::AnimationCurve& AnimationCurveHolder::FallbackCurve() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const engine::AnimationCurve fallback{engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f),
                                                 engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
    return fallback;
}

const engine::AnimationCurve& AnimationCurveHolder::GetCurve(CurveTemplates i_template) {
    if (const AnimationCurveHolder* holder = instance()) {
        auto it = holder->AnimationCurveDictionary.find(i_template);
        if (it != holder->AnimationCurveDictionary.end()) return it->second.Curve();
    }
    return FallbackCurve();
}

const char* AnimationCurveHolder::NameOf(CurveTemplates curve) {
    for (const NamedCurve& n : kNames)
        if (n.value == curve) return n.name;
    return "Unknown";
}

// The match is exact and case-sensitive; out is left untouched when no row fits.
bool AnimationCurveHolder::TryParseName(std::string_view name, CurveTemplates& out) {
    for (const NamedCurve& n : kNames) {
        if (name == n.name) {
            out = n.value;
            return true;
        }
    }
    return false;
}

// Appends to out in file order and returns true even if each entry was skipped.
bool AnimationCurveHolder::ReadCurveFile(const std::string& path, std::vector<AnimationCurveTemplate>& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Error("AnimationCurveHolder: cannot read the curve file " + path);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The false turns exceptions off: broken JSON comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("curves") ||
        !document["curves"].is_array()) {
        engine::Log::Error("AnimationCurveHolder: " + path + " is not a curve file");
        return false;
    }
    for (const nlohmann::json& entry : document["curves"]) {
        const std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                     ? entry["name"].get<std::string>()
                                     : std::string();
        AnimationCurveTemplate curve;
        // An entry that is not an object has no name and is dropped here, so the lookups below
        // work on an object.
        if (!TryParseName(name, curve.Type)) {
            engine::Log::Warning("AnimationCurveHolder: skipped a curve with an unknown name in " + path);
            continue;
        }
        if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty()) {
            engine::Log::Warning("AnimationCurveHolder: curve " + name + " has no keys; skipped");
            continue;
        }
        std::vector<engine::Keyframe> keys;
        if (!ReadCurveKeys(entry["keys"], keys)) {
            engine::Log::Warning("AnimationCurveHolder: curve " + name + " has a malformed key; skipped");
            continue;
        }
        curve.Curve = engine::AnimationCurve(std::move(keys));
        out.push_back(std::move(curve));
    }
    return true;
}

bool AnimationCurveHolder::ReadCurveKeys(const nlohmann::json& keys, std::vector<engine::Keyframe>& out) {
    if (!keys.is_array() || keys.empty()) return false;
    // Keys are collected aside and moved out at the end, so a bad key halfway leaves out
    // unchanged.
    std::vector<engine::Keyframe> read;
    for (const nlohmann::json& key : keys) {
        engine::Keyframe k;
        if (!key.is_object() || !ReadNumber(key, "time", k.time) || !ReadNumber(key, "value", k.value) ||
            !ReadNumber(key, "inTangent", k.inTangent) || !ReadNumber(key, "outTangent", k.outTangent))
            return false;
        read.push_back(k);
    }
    out = std::move(read);
    return true;
}

void AnimationCurveHolder::OnAwake() {
    if (AnimationCurveTemplates.empty()) {
        const std::string path = ContentPaths::Resolve(kCurveFile);
        // The result is not needed: a failed read has been logged and leaves the list empty, so
        // lookups give the fallback.
        if (!path.empty()) ReadCurveFile(path, AnimationCurveTemplates);
    }
    RegisterTemplates();
}

void AnimationCurveHolder::RegisterTemplates() {
    for (const AnimationCurveTemplate& entry : AnimationCurveTemplates) {
        // The wrapper's constructor throws on a curve without keys, so such an entry must be
        // dropped before it gets there.
        if (entry.Curve.length() == 0) {
            engine::Log::Warning(std::string("AnimationCurveHolder: curve ") + NameOf(entry.Type) +
                                 " has no keys; it falls back to the default ease");
            continue;
        }
        // A name given twice keeps its first curve; the later entries still register.
        if (AnimationCurveDictionary.count(entry.Type) != 0) {
            engine::Log::Warning(std::string("AnimationCurveHolder: curve ") + NameOf(entry.Type) +
                                 " is configured twice; the first one is kept");
            continue;
        }
        AnimationCurveDictionary.emplace(entry.Type, AnimationCurveWrapper(entry.Curve));
    }
}
