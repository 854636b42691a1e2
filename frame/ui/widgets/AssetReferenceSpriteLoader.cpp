/*
 * Loads a sprite description from the catalogue, puts the sprite in an image and swaps a spinner
 * for the default look. SetSprite starts the LoadSprite routine, which waits on pending_, parses
 * the data with ReadSprite and on success moves the handle to shown_. So pending_ belongs to the
 * load in flight and shown_ to the sprite on display. CancelLoad and OnDisable stop the routine
 * before they release pending_, because the routine reads it.
 */
#include "frame/ui/widgets/AssetReferenceSpriteLoader.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/ui/widgets/AnimateSpinner.h"

namespace {

// Leaves the caller's handle empty, so a second call on it does nothing.
void Release(engine::AssetHandle<nlohmann::json>& handle) {
    if (handle.IsValid()) engine::AssetCatalogue::Current().Release(handle);
    handle = {};
}

void Switch(const engine::Ref<engine::GameObject>& target, bool active) {
    if (engine::GameObject* go = target.Get()) SceneObjectExtensions::SetActiveFast(go, active);
}

}  // namespace

std::optional<engine::Sprite> AssetReferenceSpriteLoader::ReadSprite(const nlohmann::json& data) {
    if (!data.is_object() || !data.contains("id") || !data["id"].is_string()) return std::nullopt;
    engine::Sprite sprite;
    sprite.id = data["id"].get<std::string>();
    if (sprite.id.empty()) return std::nullopt;
    // A missing key passes and keeps the sprite's default; a value that is not a number fails the
    // whole read, so {"id": "a", "width": "64"} gives nullopt.
    auto number = [&data](const char* key, float& out) {
        if (!data.contains(key)) return true;
        if (!data[key].is_number()) return false;
        out = data[key].get<float>();
        return true;
    };
    if (!number("width", sprite.width) || !number("height", sprite.height)) return std::nullopt;
    if (data.contains("pivot")) {
        const nlohmann::json& pivot = data["pivot"];
        if (!pivot.is_object() || !pivot.contains("x") || !pivot.contains("y") || !pivot["x"].is_number() ||
            !pivot["y"].is_number())
            return std::nullopt;
        sprite.pivot = {pivot["x"].get<float>(), pivot["y"].get<float>()};
    }
    return sprite;
}

void AssetReferenceSpriteLoader::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (engine::Image* target = image.Get()) {
        target->SetPreserveAspect(preserveAspect);
        target->SetType(imageType);
    } else {
        engine::Log::Error("AssetReferenceSpriteLoader: no image to show the sprite in");
    }
    // The spinner turns from here on, before a sprite is asked for, until HideLoading stops it.
    ShowLoading();
}

void AssetReferenceSpriteLoader::ShowLoading() {
    // LoadSprite calls this again after Awake; the early return keeps the spinner turning instead
    // of restarting it from no rotation.
    if (loading) return;
    loading = true;
    if (engine::GameObject* spinner = loadingContainer.Get())
        AnimateSpinner::Spin(spinner->transform(), loadingSpinnerSpeed, engine::Ease::Linear);
    Switch(loadingContainer, true);
    Switch(defaultContainer, false);
}

void AssetReferenceSpriteLoader::HideLoading() {
    if (!loading) return;
    loading = false;
    if (engine::GameObject* spinner = loadingContainer.Get()) engine::Tweens::Kill(spinner->transform());
    Switch(loadingContainer, false);
    Switch(defaultContainer, true);
}

void AssetReferenceSpriteLoader::SetSprite(const AssetReferenceSprite& assetReference) {
    if (!gameObject()->activeInHierarchy()) return;
    engine::Image* target = image.Get();
    if (target == nullptr || target->hasSprite()) return;
    CancelLoad();
    loadRoutine_ = StartRoutine(LoadSprite(assetReference));
}

// The reference is taken by value because the routine outlives the SetSprite call whose argument
// it came from.
engine::Routine AssetReferenceSpriteLoader::LoadSprite(AssetReferenceSprite reference) {
    if (!gameObject()->activeInHierarchy()) co_return;
    if (!reference.RuntimeKeyIsValid()) {
        // Nothing will ever arrive: the default look instead of a spinner that never stops.
        engine::Log::Warning(
            "AssetReferenceSpriteLoader: an empty sprite reference; showing the default look");
        HideLoading();
        co_return;
    }
    ShowLoading();
    pending_ = engine::AssetCatalogue::Current().LoadDataAsync(reference.address);
    co_await engine::WaitUntil{[this] { return pending_.IsDone(); }};
    std::optional<engine::Sprite> sprite;
    if (pending_.HasResult()) sprite = ReadSprite(pending_.Result());
    engine::Image* target = image.Get();
    if (!sprite || target == nullptr) {
        engine::Log::Warning(
            "AssetReferenceSpriteLoader: the sprite \"" + reference.address + "\" did not load" +
            (pending_.Error().empty() ? std::string(" (not a sprite)") : ": " + pending_.Error()) +
            "; showing the default look");
        // Released after the warning is built, since that reads the error from the handle.
        Release(pending_);
        HideLoading();
        co_return;
    }
    // The image takes the new sprite before the old handle goes, so it does not show one already
    // released. pending_ is then emptied, so a later cancel cannot release the handle that shown_
    // now owns.
    target->SetSprite(*sprite);
    Release(shown_);
    shown_ = std::move(pending_);
    pending_ = {};
    HideLoading();
}

// Active clears the material and works without uiGenericData; a state other than the three handled
// here leaves the material as it is.
void AssetReferenceSpriteLoader::SetRewardVisualState(RewardVisualStateEnum visualState) {
    engine::Image* target = image.Get();
    if (target == nullptr) {
        engine::Log::Error("AssetReferenceSpriteLoader: no image for the reward look");
        return;
    }
    if (visualState == RewardVisualStateEnum::Active) {
        target->SetMaterial("");
        return;
    }
    if (visualState != RewardVisualStateEnum::Preview && visualState != RewardVisualStateEnum::Claimed)
        return;
    if (!uiGenericData) {
        engine::Log::Error("AssetReferenceSpriteLoader: no uiGenericData for the reward looks");
        return;
    }
    target->SetMaterial(visualState == RewardVisualStateEnum::Preview
                            ? uiGenericData->previewRewardStateData.iconMaterial
                            : uiGenericData->claimedRewardStateData.iconMaterial);
}

void AssetReferenceSpriteLoader::CancelLoad() {
    if (loadRoutine_) StopRoutine(loadRoutine_);
    loadRoutine_ = {};
    Release(pending_);
}

// With no load in flight there is nothing to give back; shown_ is kept, so the sprite stays loaded
// while the element is off.
void AssetReferenceSpriteLoader::OnDisable() {
    if (pending_.IsValid()) {
        if (loadRoutine_) StopRoutine(loadRoutine_);
        loadRoutine_ = {};
        Release(pending_);
    }
}

// The image is emptied before shown_ is released. That also lets the next SetSprite through, which
// refuses while the image has a sprite.
void AssetReferenceSpriteLoader::ResetState() {
    CancelLoad();
    if (engine::Image* target = image.Get()) target->SetSprite(engine::Sprite{});
    HideLoading();
    Release(shown_);
}
