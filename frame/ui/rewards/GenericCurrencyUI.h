#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// A pile of gold or gems for a currency reward.
class GenericCurrencyUI : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> gemsPile;
    engine::Ref<engine::GameObject> goldPile;

    // The gems pile for "Currency_Gems", the gold pile for "Currency_Gold", neither for any other id.
    void LoadCurrency(const std::string& currencyId);
};
