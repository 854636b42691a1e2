/*
 * Keeps a label showing the player's amount of one currency and tells the animations manager where
 * that label is. While enabled it listens for real updates, which read the current amount again,
 * and for requests to display a made-up amount. Both end in UpdateValue, which sets the text or
 * counts up to it. The position is registered by a routine, since the manager may not exist yet
 * when the holder is enabled.
 */
#include "frame/ui/currency/CurrencyHolder.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"

void CurrencyHolder::OnEnable() {
    // Shown at once, since nothing is known to have changed on screen; it also sets lastValue,
    // where the next count-up starts.
    UpdateValue(GetValue(), false, animationDuration, animationDelay);
    GlobalCallbacks::OnCurrenciesUpdated.Register<&CurrencyHolder::OnCurrenciesUpdated>(this);
    GlobalCallbacks::RequestFakeCurrencyDisplay.Register<&CurrencyHolder::OnFakeCurrencyUpdate>(this);
    destinationRoutine_ = StartRoutine(RegisterDestinationWhenReady());
}

void CurrencyHolder::OnDisable() {
    GlobalCallbacks::OnCurrenciesUpdated.Unregister<&CurrencyHolder::OnCurrenciesUpdated>(this);
    GlobalCallbacks::RequestFakeCurrencyDisplay.Unregister<&CurrencyHolder::OnFakeCurrencyUpdate>(this);
    // The routine may still be waiting for the manager.
    if (destinationRoutine_) StopRoutine(destinationRoutine_);
    destinationRoutine_ = {};
}

std::int64_t CurrencyHolder::GetValue() const {
    if (currencyId.empty()) return 0;
    return IRewardDataSource::CurrentAmountOf(currencyId);
}

void CurrencyHolder::UpdateValue(std::int64_t value, bool animated, float customAnimDuration,
                                 float animDelay) {
    const std::int64_t from = lastValue;
    // Stored before the count-up has run, and even without a label. If 100 to 150 is still
    // counting when 180 arrives, the new count goes from 150 to 180, not from the number on
    // screen.
    lastValue = value;
    engine::Label* label = valueLabel.Get();
    if (label == nullptr) return;
    // Also when the value is shown at once: a count-up still running would overwrite it.
    engine::Tweens::Kill(label);
    if (!animated) {
        label->SetText(std::to_string(value));
        return;
    }
    engine::Ref<engine::Label> target = label;
    engine::Tweens::Counter(label, from, value, customAnimDuration, [target](std::int64_t step) {
        if (engine::Label* l = target.Get()) l->SetText(std::to_string(step));
    }).SetDelay(animDelay);
}

// The differences only tell whether this currency changed; the number shown comes from GetValue.
void CurrencyHolder::OnCurrenciesUpdated(const std::vector<CurrencyValue>& differences) {
    if (currencyId.empty()) return;
    for (const CurrencyValue& difference : differences) {
        if (difference.id != currencyId) continue;
        // One count-up per announcement, even if the list named the currency twice.
        UpdateValue(GetValue(), true, animationDuration, animationDelay);
        return;
    }
}

void CurrencyHolder::OnFakeCurrencyUpdate(CurrencyValue* value, float animDuration) {
    if (value == nullptr || currencyId.empty() || value->id != currencyId) return;
    // Durations up to the minimum set the text at once. The value also becomes lastValue, so after
    // a display of 80 a real update to 120 counts from 80.
    UpdateValue(value->value, animDuration > minimumFakeAnimationDuration, animDuration, 0.0f);
}

void CurrencyHolder::ForceUpdateAnimationDestination() {
    // A disabled holder needs nothing here, because OnEnable starts the registration again.
    if (!isActiveAndEnabled()) return;
    if (destinationRoutine_) StopRoutine(destinationRoutine_);
    destinationRoutine_ = StartRoutine(RegisterDestinationWhenReady());
}

engine::Routine CurrencyHolder::RegisterDestinationWhenReady() {
    engine::WaitUntil managerExists{[] { return CurrencyAnimationsManager::exists(); }};
    co_await managerExists;
    RegisterDestination();
}

void CurrencyHolder::RegisterDestination() {
    CurrencyAnimationsManager* manager = CurrencyAnimationsManager::instance();
    if (manager == nullptr || currencyId.empty()) return;
    // Brings the layout up to date first, so that the position read next is the current one.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->ForceUpdateRectTransforms();
    // Destinations are kept per currency, so of two holders for the same id the last to register
    // receives the icons.
    manager->SetAnimationDestination(currencyId, transform()->position());
}
