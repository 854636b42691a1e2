#pragma once

#include <string>

#include "frame/ui/UIPanelOptions.h"

// Opens panel BundleDetailsPopup on the contents of one bundle.
class BundleDetailsPopupOptions : public UIPanelOptions {
public:
    std::string bundleId;
};
