#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "online/models/CommonRecords.h"
#include "online/models/ShopRecords.h"

// A price or amount label: a value beside the icon of its currency (gold, gems, tournament tickets), a plain
// or localised text, or a small loading spinner. Shop tiles, purchase confirmations, cards and result panels
// use it. iconPosition tells animations where the shown icon is.
class CurrencyAndIconUI : public engine::Behaviour {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;

    static constexpr float spinnerDegreesPerSecond = 250.0f;

    // Scene data. textCost carries a LocalizedText beside its label.
    engine::Ref<engine::GameObject> textCostContainer;
    engine::Ref<engine::Label> textCost;
    engine::Ref<engine::GameObject> gemsCostContainer;
    engine::Ref<engine::Label> textGemsCost;
    engine::Ref<engine::GameObject> coinsCostContainer;
    engine::Ref<engine::Label> textCoinsCost;
    engine::Ref<engine::GameObject> ticketCostContainer;
    engine::Ref<engine::Label> textTicketCost;
    engine::Ref<engine::GameObject> loaderContainer;
    engine::Ref<engine::Transform> loaderSpinner;
    bool showPlusSign = false;

    // Set by the operations: where an animation should aim at.
    engine::Ref<engine::Transform> iconPosition;

    // A plain text; the empty text shows the spinner instead.
    void SetText(const std::string& text);
    // A localised text by id; the empty id shows the spinner instead.
    void SetTextId(const std::string& textId);
    // An amount beside its currency's icon; an id without an icon shows the amount as text.
    void SetText(const CurrencyValue& currencyValue);
    void ShowSpinner();
    // The price label of a shop item, by its purchase type; an item without a price shows the spinner.
    void LoadItemCost(const BaseShopItemModel* item);

protected:
    void OnDestroy() override;

private:
    void ShowOnly(engine::GameObject* shown);
    void HideSpinner();
    void UseTextIds(bool useTextId);
};
