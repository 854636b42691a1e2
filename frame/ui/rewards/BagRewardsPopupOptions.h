#pragma once

#include <functional>
#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "frame/ui/rewards/BundleProvenience.h"
#include "online/models/BagRecords.h"
#include "online/models/RequestRecords.h"

// What the rewards reveal shows: rewards the server has granted already, and where they come from.
class BagRewardsPopupOptions : public UIPanelOptions {
public:
    std::shared_ptr<Online::Server::Models::BagModel> bagModel;  // the bag that was opened, or none
    std::shared_ptr<Online::Server::Models::CurrencyRewards> multipleRewards;  // one item per opened bundle
    BundleProvenience provenience = BundleProvenience::Unknown;
    std::function<void()> endCallback;  // may be empty
};
