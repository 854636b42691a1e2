/*
 * Reads the allow-list into finding entries and stuck steps, then sorts a run's findings against
 * them. Parse splits the text into lines and the lines into trimmed fields, and gives up at the
 * first line it cannot read. Sort adds to the entries' match counts and Stale reads them, so Stale
 * means something only after the run's findings have been through Sort on the same object.
 * Screens, paths, routes and steps go through the wildcard matcher, while a finding's kind must be
 * equal.
 */
#include "app/eye/AllowList.h"

#include "engine/platform/Files.h"

namespace {

std::string Trimmed(std::string_view text) {
    // Carriage returns count as blanks, so a file with CRLF line ends parses like one with LF.
    // Text of nothing but blanks gives an empty string.
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(start, end - start + 1));
}

std::vector<std::string> Fields(std::string_view line) {
    // Empty fields are kept, so the count is the number of bars plus one: "a | b |" gives "a", "b"
    // and "". Parse relies on this to tell the line forms apart and to notice a blank field.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(Trimmed(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// "*" matches any run of characters, anything else itself.
bool Matches(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip)
            if (Matches(pattern.substr(1), text.substr(skip))) return true;
        return false;
    }
    return !text.empty() && pattern.front() == text.front() && Matches(pattern.substr(1), text.substr(1));
}

}  // namespace

std::optional<AllowList> AllowList::Parse(std::string_view text, std::string* error) {
    AllowList list;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        // Stepping one past the size ends the loop after a last line without a newline. Text that
        // ends in a newline yields one more, empty line, which is skipped below.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank and comment lines are skipped, so the number in messages is the
        // line's place in the file.
        ++number;
        // The cut is made wherever the sign stands, so a field cannot contain "#".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (Trimmed(line).empty()) continue;
        const std::vector<std::string> fields = Fields(line);
        const auto fail = [&](const std::string& why) -> std::optional<AllowList> {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // Both the count and the first word decide. "stuck | first-launch | step" has three
        // fields, so it is read as a finding and refused for its unknown kind "step".
        if (fields.size() == 4 && fields[0] == "stuck") {
            if (fields[1].empty() || fields[2].empty() || fields[3].empty())
                return fail("a stuck step needs a route, a step and a reason");
            list.stuck_.push_back({fields[1], fields[2], fields[3], number});
            continue;
        }
        if (fields.size() != 3)
            return fail("want \"screen | path | kind\" or \"stuck | route | step | reason\"");
        const std::optional<FindingKind> kind = ParseFindingKind(fields[2]);
        if (!kind) return fail("unknown finding kind \"" + fields[2] + "\"");
        if (fields[0].empty() || fields[1].empty()) return fail("a finding needs a screen and a path");
        list.entries_.push_back({fields[0], fields[1], *kind, number, 0});
    }
    return list;
}

std::optional<AllowList> AllowList::Load(const std::string& path, std::string* error) {
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::string why;
    std::optional<AllowList> list = Parse(*text, &why);
    if (!list && error) *error = path + ", " + why;
    return list;
}

AllowList::Split AllowList::Sort(const std::vector<Finding>& findings) {
    Split split;
    for (const Finding& finding : findings) {
        bool allowed = false;
        for (Entry& entry : entries_)
            if (entry.kind == finding.kind && Matches(entry.screen, finding.screen) &&
                Matches(entry.path, finding.path)) {
                // The search goes on after a match, so each line that covers the finding is
                // credited and overlapping lines do not look stale. Counts add up over repeated
                // calls.
                ++entry.matches;
                allowed = true;
            }
        (allowed ? split.allowed : split.fresh).push_back(finding);
    }
    return split;
}

const AllowList::StuckStep* AllowList::Excuses(std::string_view route, std::string_view step,
                                               StepEnd end) const {
    // The first matching line in file order wins. The pointer leads into this list's own storage,
    // so it must not outlive the list.
    if (end != StepEnd::TimedOut) return nullptr;
    for (const StuckStep& stuck : stuck_)
        if (Matches(stuck.route, route) && Matches(stuck.step, step)) return &stuck;
    return nullptr;
}

std::vector<std::string> AllowList::Stale(const std::set<std::string>& screensSeen) const {
    std::vector<std::string> stale;
    for (const Entry& entry : entries_) {
        if (entry.matches > 0) continue;
        bool seen = false;
        for (const std::string& screen : screensSeen) seen = seen || Matches(entry.screen, screen);
        // An unmatched line is reported only if its screen was visited; a run that did not go
        // there says nothing about the fault. Stuck steps are not judged here.
        if (seen)
            stale.push_back("line " + std::to_string(entry.line) + ": " + entry.screen + " | " + entry.path +
                            " | " + FindingKindName(entry.kind) + " matches nothing");
    }
    return stale;
}
