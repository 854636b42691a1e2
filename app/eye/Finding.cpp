/*
 * Converts finding kinds to their names and back, and joins a finding into one line for the logs.
 */
#include "app/eye/Finding.h"

const char* FindingKindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::RawText:
            return "raw-text";
        case FindingKind::TextFit:
            return "text-fit";
        case FindingKind::Unreachable:
            return "unreachable";
        case FindingKind::LabelOverlap:
            return "label-overlap";
        case FindingKind::WorldHidden:
            return "world-hidden";
        case FindingKind::Sprite:
            return "sprite";
        case FindingKind::EmptyContent:
            return "empty-content";
    }
    return "unknown";
}

// Compares against FindingKindName for the kinds in kAllFindingKinds, so a new kind has to be
// added to both before it can be parsed. The match is exact and case-sensitive; an unknown name
// gives nullopt.
std::optional<FindingKind> ParseFindingKind(std::string_view name) {
    for (FindingKind kind : kAllFindingKinds)
        if (name == FindingKindName(kind)) return kind;
    return std::nullopt;
}

std::string Finding::Line() const {
    return screen + " | " + path + " | " + FindingKindName(kind) + " | " + reason;
}
