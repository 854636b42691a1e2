/*
 * Keeps the id of the shop's current opening in one process-wide optional.
 */
#include "frame/tracking/ShopVisit.h"

#include <utility>

namespace {

std::optional<std::string>& Current() {
    static std::optional<std::string> current;
    return current;
}

}  // namespace

void ShopVisit::Begin(std::string openingId) {
    Current() = std::move(openingId);
}

void ShopVisit::End(const std::string& openingId) {
    // After Begin("a") and Begin("b"), a late End("a") leaves "b" in place.
    if (Current() == openingId) Current().reset();
}

const std::optional<std::string>& ShopVisit::CurrentId() {
    return Current();
}
