#pragma once

#include <optional>
#include <string>

#include "frame/spine/InstalledInterface.h"

// Where the player came from, as the attribution service said, for the user properties. The attribution
// glue installs it while it lives.
class IAttributionSource : public InstalledInterface<IAttributionSource> {
public:
    virtual ~IAttributionSource() = default;

    // The attribution service has answered the conversion-data request, with data or with a failure.
    virtual bool HasCheckedConversionData() const = 0;
    // The campaign, ad group or media source of the conversion data; none without an answer or data.
    virtual std::optional<std::string> GetAttributionSource() const = 0;
};
