#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "frame/ui/widgets/AssetReferenceSprite.h"
#include "frame/ui/widgets/RewardVisualStateEnum.h"
#include "frame/ui/widgets/UiGenericData.h"

// An image whose sprite comes from the asset catalogue. Until a sprite is there it shows a turning
// spinner; a load that fails, or a reference that names nothing, stops the spinner and shows the default
// look instead. The loaded sprite stays loaded for as long as the image shows it.
class AssetReferenceSpriteLoader : public engine::Behaviour {
public:
    static constexpr float loadingSpinnerSpeed = 180.0f;  // degrees per second

    // Scene data.
    engine::Ref<engine::GameObject> loadingContainer;  // the spinner
    engine::Ref<engine::GameObject> defaultContainer;  // shown when not loading
    engine::Ref<engine::Image> image;                  // the element's own when absent
    bool preserveAspect = true;
    engine::Image::Type imageType = engine::Image::Type::Simple;
    std::shared_ptr<UiGenericData> uiGenericData;

    // Runtime.
    bool loading = false;

    bool IsLoading() const { return loading; }

    // Loads the sprite, only while the element is active and the image shows no sprite yet; otherwise
    // nothing happens. A new load replaces one still in flight.
    void SetSprite(const AssetReferenceSprite& assetReference);
    void SetRewardVisualState(RewardVisualStateEnum visualState);
    // No sprite, no loading look, and the sprite it showed is given back.
    void ResetState();

    // The sprite a data asset describes; nullopt when the data is not such a description.
    static std::optional<engine::Sprite> ReadSprite(const nlohmann::json& data);

protected:
    void Awake() override;
    // A load cut short by the element going away gives its handle back.
    void OnDisable() override;
    void OnDestroy() override { ResetState(); }

private:
    engine::Routine LoadSprite(AssetReferenceSprite reference);
    void ShowLoading();
    void HideLoading();
    void CancelLoad();

    engine::RoutineHandle loadRoutine_;
    engine::AssetHandle<nlohmann::json> pending_;  // a load in flight
    engine::AssetHandle<nlohmann::json> shown_;    // what keeps the shown sprite loaded
};
