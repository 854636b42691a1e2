#pragma once

#include <optional>
#include <string>

// The shop screen's current opening, as the analytics fan-out reads it for the shop's purchase events: the
// screen begins a visit with its opening id when it opens and ends it when it closes. The fan-out sits below
// the screens, so the id passes through here. Main thread only.
class ShopVisit {
public:
    static void Begin(std::string openingId);
    // Ends the visit only while it is still that opening's.
    static void End(const std::string& openingId);
    // None while the shop is closed.
    static const std::optional<std::string>& CurrentId();
};
