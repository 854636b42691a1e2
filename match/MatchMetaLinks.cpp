/*
 * Holds one shared set of installed links, with a default object behind it so that Current can
 * return a reference before any Install.
 */
#include "match/MatchMetaLinks.h"

#include <utility>

namespace {

std::shared_ptr<MatchMetaLinks>& Installed() {
    static std::shared_ptr<MatchMetaLinks> links;
    return links;
}

}  // namespace

MatchMetaLinks& MatchMetaLinks::Current() {
    static MatchMetaLinks empty;
    std::shared_ptr<MatchMetaLinks>& links = Installed();
    return links ? *links : empty;
}

void MatchMetaLinks::Install(std::shared_ptr<MatchMetaLinks> links) {
    Installed() = std::move(links);
}
