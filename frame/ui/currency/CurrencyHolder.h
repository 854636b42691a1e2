#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "online/models/CommonRecords.h"

// A counter of one currency in the top bar. It shows the inventory's amount, counts up to the new amount
// when the profile's currencies change, can show an amount the server has not confirmed yet, and registers
// its position as the landing point of that currency's fly-in icons.
class CurrencyHolder : public engine::Behaviour {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;

    static constexpr float animationDuration = 1.0f;
    static constexpr float animationDelay = 0.25f;
    // A fake display this short or shorter is shown at once.
    static constexpr float minimumFakeAnimationDuration = 0.05f;

    // Scene data.
    std::string currencyId;
    engine::Ref<engine::Label> valueLabel;

    // The value last asked for; a count-up that is cut short starts the next one from here.
    std::int64_t lastValue = 0;

    // Animated: counts from lastValue to value over duration after delay; otherwise shows value at once.
    void UpdateValue(std::int64_t value, bool animated, float customAnimDuration, float animDelay);
    // The inventory's amount of the counter's currency; 0 without a currency id.
    std::int64_t GetValue() const;
    // The top bar calls this once its in-animation has put the counter in its final place.
    void ForceUpdateAnimationDestination();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCurrenciesUpdated(const std::vector<CurrencyValue>& differences);
    void OnFakeCurrencyUpdate(CurrencyValue* value, float animDuration);
    engine::Routine RegisterDestinationWhenReady();
    void RegisterDestination();

    engine::RoutineHandle destinationRoutine_;
};
