#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "frame/spine/SceneSingleton.h"
#include "frame/ui/currency/CurrencyAnimationIcons.h"
#include "online/models/CommonRecords.h"

// The fly-in of claimed currencies: up to 20 icons pop up around the place where a reward was claimed and
// fly to the counter of their currency. Screens that hand out currencies set the source, then animate the
// amounts received; counters register their destinations. Runs on game time.
class CurrencyAnimationsManager : public SceneSingleton<CurrencyAnimationsManager> {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;

    static constexpr int defaultParticleCount = 20;
    static constexpr float particleSpawnDelay = 0.075f;
    static constexpr float growDuration = 0.15f;
    static constexpr float moveDelay = 0.15f;
    static constexpr float animationDuration = 0.5f;
    static constexpr float shrinkDuration = 0.1f;
    static constexpr float maxRandomOffset = 50.0f;  // canvas units

    // Scene data.
    engine::Ref<engine::RectTransform> animationContainer;
    engine::Ref<CurrencyAnimationIcons> icons;

    // Points in animationContainer.
    std::map<std::string, engine::Vector2> animationDestinations;
    std::optional<engine::Vector2> animationSource;
    // The running animations' container objects.
    std::vector<engine::Ref<engine::GameObject>> activeAnimations;

    // A world position, or none to clear the source. The source stays set for later animations.
    void SetAnimationSource(std::optional<engine::Vector3> globalPosition);
    // A world position; replaces the currency's earlier destination.
    void SetAnimationDestination(const std::string& currencyId, engine::Vector3 globalPosition);
    // Every value at once, in order.
    void AnimateCurrencies(const std::vector<CurrencyValue>& currencies);
    // Nothing without a source, without a destination for the currency, or for an amount below 1.
    void AnimateCurrency(const CurrencyValue& value);
    // min(value, 20), and 0 for amounts below 1.
    static int GetParticleCount(const CurrencyValue& value);
    void StopAnimations();

protected:
    void OnAwake() override {}
    void OnDestroy() override;

private:
    engine::Vector2 ToContainerPoint(engine::Vector3 globalPosition) const;
    void Finish(const engine::Ref<engine::GameObject>& container);
};
