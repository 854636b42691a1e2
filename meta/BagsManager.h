#pragma once

#include <memory>
#include <utility>

#include "meta/BagData.h"

// Stand-in until the bags manager lands; it replaces this file with the real manager of the hub.
// The bags: here only the bag whose unlock is being paid for.
//
// The session owner (online, built before this folder) reads BagBeingBought, which must stay inline: the
// online library cannot link against code of this one.
class BagsManager {
public:
    // The bag whose unlock is being paid for, or null.
    BagData* BagBeingBought() const { return bagBeingBought_.get(); }
    void SetBagBeingBought(std::shared_ptr<BagData> bag) { bagBeingBought_ = std::move(bag); }

private:
    std::shared_ptr<BagData> bagBeingBought_;
};
