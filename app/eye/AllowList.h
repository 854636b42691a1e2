#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/eye/Finding.h"

// The faults the screen audit is known to find today, and the route steps known to be stuck, each waiting
// for the issue that fixes it to remove its line. One file (tests/eye/allow-list.txt), one line each, "#"
// starting a comment (whole line or trailing), blank lines ignored:
//
//   MainMenu/ShopMenu | MenuUI/Panels/ShopMenu/.../Tag/Text | raw-text      a finding: screen | path | kind
//   stuck | first-launch | tutorial step 11 | waits for an action nothing offers
//                                                    a route step: stuck | route | step | reason
//
// A field may hold "*", any run of characters (a path through list rows). Order: Parse or Load, then
// Split the findings of a run (counting which lines matched), then Stale() for the lines that matched
// nothing on the screens the run saw, so they can go. A stuck line excuses a route that timed out waiting at
// that step, never one that crashed there: a crash is no finding and no line hides it.
class AllowList {
public:
    struct Entry {
        std::string screen;
        std::string path;
        FindingKind kind = FindingKind::RawText;
        int line = 0;
        int matches = 0;
    };
    struct StuckStep {
        std::string route;
        std::string step;
        std::string reason;
        int line = 0;
    };
    struct Split {
        std::vector<Finding> allowed;
        std::vector<Finding> fresh;  // not on the list: new faults
    };
    // How a route's step ended without finishing.
    enum class StepEnd { TimedOut, Crashed };

    // Nullopt, with "line N: why", for a line that reads neither way or names an unknown kind.
    static std::optional<AllowList> Parse(std::string_view text, std::string* error);
    static std::optional<AllowList> Load(const std::string& path, std::string* error);

    Split Sort(const std::vector<Finding>& findings);
    // The stuck line that excuses the route ending so at that step, or null.
    const StuckStep* Excuses(std::string_view route, std::string_view step, StepEnd end) const;
    // "line N: screen | path | kind matches nothing": the finding lines of the screens seen that matched
    // no finding since Parse.
    std::vector<std::string> Stale(const std::set<std::string>& screensSeen) const;

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<StuckStep>& stuckSteps() const { return stuck_; }

private:
    std::vector<Entry> entries_;
    std::vector<StuckStep> stuck_;
};
