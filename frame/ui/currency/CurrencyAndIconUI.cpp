/*
 * Shows one thing at a time: the amount container of a currency, the text container, or the
 * spinner. The setters that show a value first stop the spinner, then fill a label and switch the
 * containers through ShowOnly. Empty texts and ids lead to ShowSpinner instead. LoadItemCost only
 * translates a shop item into one of these calls. The text label is shared by plain and localised
 * texts, so each setter that writes it also settles whether its LocalizedText works by id.
 */
#include "frame/ui/currency/CurrencyAndIconUI.h"

#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/rewards/IRewardDataSource.h"

namespace {

using Online::Server::Models::CurrencyValue;

void Switch(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go ? go->transform() : nullptr;
}

}  // namespace

void CurrencyAndIconUI::UseTextIds(bool useTextId) {
    engine::Label* label = textCost.Get();
    if (label == nullptr) return;
    if (auto* localized = label->GetComponent<LocalizedText>()) localized->useTextId = useTextId;
}

// Passing null hides all four containers: no set container equals null, and an unset one is
// skipped by Switch. The loader container is not in the list and is switched separately.
void CurrencyAndIconUI::ShowOnly(engine::GameObject* shown) {
    for (const auto* container :
         {&textCostContainer, &gemsCostContainer, &coinsCostContainer, &ticketCostContainer})
        Switch(*container, container->Get() == shown);
}

void CurrencyAndIconUI::HideSpinner() {
    // The rotation loops without end, so it has to be stopped and not merely hidden.
    if (engine::Transform* spinner = loaderSpinner.Get()) engine::Tweens::Kill(spinner);
    Switch(loaderContainer, false);
}

void CurrencyAndIconUI::SetText(const std::string& text) {
    // Set before the test for an empty text, so an animation also has a target while the spinner
    // shows.
    iconPosition = TransformOf(textCostContainer);
    if (text.empty()) {
        ShowSpinner();
        return;
    }
    // A plain text must not be replaced later by an id shown before it, nor sit beside a spinner.
    UseTextIds(false);
    HideSpinner();
    if (engine::Label* label = textCost.Get()) label->SetText(text);
    ShowOnly(textCostContainer.Get());
}

void CurrencyAndIconUI::SetTextId(const std::string& textId) {
    iconPosition = TransformOf(textCostContainer);
    if (textId.empty()) {
        ShowSpinner();
        return;
    }
    HideSpinner();
    if (engine::Label* label = textCost.Get()) {
        if (auto* localized = label->GetComponent<LocalizedText>()) {
            // The id and the flag are both set before the refresh, so that the new text is the one
            // shown. A label without a LocalizedText keeps its old text.
            localized->textId = textId;
            localized->useTextId = true;
            localized->UpdateString();
        }
    }
    ShowOnly(textCostContainer.Get());
}

void CurrencyAndIconUI::SetText(const CurrencyValue& currencyValue) {
    // Needed for an id without an icon, whose amount goes into the shared text label below.
    UseTextIds(false);
    HideSpinner();

    std::string text = std::to_string(currencyValue.value);
    // With showPlusSign, 5 becomes "+5"; 0 stays "0" and a negative amount keeps its own minus
    // sign.
    if (showPlusSign && currencyValue.value > 0) text = "+" + text;

    const engine::Ref<engine::GameObject>* container = nullptr;
    const engine::Ref<engine::Label>* label = nullptr;
    if (currencyValue.id == "Currency_Gold") {
        container = &coinsCostContainer;
        label = &textCoinsCost;
    } else if (currencyValue.id == "Currency_Gems") {
        container = &gemsCostContainer;
        label = &textGemsCost;
    } else if (currencyValue.id == "Currency_Tournament_Ticket") {
        container = &ticketCostContainer;
        label = &textTicketCost;
    }

    if (container == nullptr) {
        if (engine::Label* plain = textCost.Get()) plain->SetText(text);
        ShowOnly(textCostContainer.Get());
        iconPosition = TransformOf(textCostContainer);
        return;
    }
    if (engine::Label* target = label->Get()) target->SetText(text);
    ShowOnly(container->Get());
    // Cleared first, so that an unset container does not leave the previous icon as the target.
    iconPosition = nullptr;
    if (engine::GameObject* shown = container->Get()) {
        // The icon is the first image of the container; a container without one stands in for it.
        auto* icon = shown->GetComponentInChildren<engine::Image>(true);
        iconPosition = icon ? icon->transform() : shown->transform();
    }
}

void CurrencyAndIconUI::ShowSpinner() {
    Switch(loaderContainer, true);
    ShowOnly(nullptr);
    engine::Transform* spinner = loaderSpinner.Get();
    if (spinner == nullptr) return;
    // Stops a rotation left from an earlier call, so repeated calls do not stack loops on one
    // spinner.
    engine::Tweens::Kill(spinner);
    // Speed-based: one turn every 360 / 250 s, each turn continuing from where the last one ended.
    engine::Tweens::LocalRotate(spinner, engine::Vector3(0.0f, 0.0f, -360.0f),
                                360.0f / spinnerDegreesPerSecond)
        .SetRelative()
        .SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void CurrencyAndIconUI::LoadItemCost(const BaseShopItemModel* item) {
    using PurchaseType = BaseShopItemModel::PurchaseType;
    if (item == nullptr) {
        SetText(std::string());
        return;
    }
    switch (item->purchaseType) {
        case PurchaseType::Free:
            SetTextId("BAG_CLAIM");
            return;
        case PurchaseType::Ingame:
        case PurchaseType::CoinsGemsConversion: {
            // This value stays when there is no data source. Its id matches no icon, so the label
            // then reads "0" as plain text.
            CurrencyValue cost{"Currency_None", 0};
            if (const IRewardDataSource* data = IRewardDataSource::Instance())
                cost = data->GetCostBundleCurrencyValue(item->inGameCostBundle.get());
            SetText(cost);
            return;
        }
        case PurchaseType::Ads:
            SetTextId("SHOP_BUTTON_WATCH_AD");
            return;
        // Any other purchase type has no price to show here, so the empty text brings up the
        // spinner.
        default:
            SetText(std::string());
            return;
    }
}

// The endless rotation would not finish by itself, so it is ended together with the label.
void CurrencyAndIconUI::OnDestroy() {
    if (engine::Transform* spinner = loaderSpinner.Get()) engine::Tweens::Kill(spinner);
}
