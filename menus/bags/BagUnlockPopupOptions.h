#pragma once

#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "meta/economy/BagData.h"

// Opens the bag unlock popup on one bag of the bags manager.
class BagUnlockPopupOptions : public UIPanelOptions {
public:
    std::shared_ptr<BagData> bagData;
};
