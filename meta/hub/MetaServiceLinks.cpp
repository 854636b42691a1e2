/*
 * Keeps the one installed set of service links and, while none is installed, answers with a plain
 * base object whose methods do nothing.
 */
#include "meta/hub/MetaServiceLinks.h"

#include <utility>

namespace {

// The static inside the function is created on first use, so it is ready however early it is
// called.
std::shared_ptr<MetaServiceLinks>& Installed() {
    static std::shared_ptr<MetaServiceLinks> links;
    return links;
}

}  // namespace

MetaServiceLinks& MetaServiceLinks::Current() {
    static MetaServiceLinks empty;
    std::shared_ptr<MetaServiceLinks>& links = Installed();
    return links ? *links : empty;
}

void MetaServiceLinks::Install(std::shared_ptr<MetaServiceLinks> links) {
    Installed() = std::move(links);
}
