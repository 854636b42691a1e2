#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"

// A currency id and the template of its fly-in icon.
struct CurrencyIconRef {
    std::string currencyId;
    std::string iconPrefab;  // registered template name
};

// The fly-in icon template of every currency.
class CurrencyAnimationIcons : public engine::Behaviour {
public:
    // Scene data.
    std::vector<CurrencyIconRef> iconPrefabs;
    std::string defaultCurrencyId = "Currency_Gold";

    // Built from iconPrefabs when the component is created; the first entry of an id wins.
    std::unordered_map<std::string, std::string> currencyIconPrefabDict;

    // The template of the id; for an empty or unlisted id, the default currency's; empty when neither has
    // one.
    std::string GetIconPrefab(const std::string& currencyId) const;

protected:
    void Awake() override;
};
