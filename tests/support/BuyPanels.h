#pragma once

#include <vector>

#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"

namespace test_support {

// The two not-enough-currency buy panels, recording the amounts they were started with.
class CoinsPanel : public NotEnoughCurrencyBuyUIPanel {
public:
    void BareInit(int amountNeeded) override { calls.push_back(amountNeeded); }
    std::vector<int> calls;
};
class GemsPanel : public NotEnoughGemsBuyUIPanel {
public:
    void BareInit(int amountNeeded) override { calls.push_back(amountNeeded); }
    std::vector<int> calls;
};

}  // namespace test_support
