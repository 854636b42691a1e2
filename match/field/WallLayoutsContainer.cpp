/*
 * Turns the wall layout document into shared, read-only containers in two steps. ConfigReader
 * first fills plain entry structs that mirror the JSON, then FromJson checks those entries and
 * converts them. The first fault ends the load with its reason in error, so a caller gets the
 * complete list or nothing. LoadShipped passes the shipped file through the same FromJson, and
 * Find searches the resulting list by name.
 */
#include "match/field/WallLayoutsContainer.h"

#include <nlohmann/json.hpp>
#include <set>

#include "match/config/ConfigReader.h"

namespace {

struct PatternEntry {
    bool active = true;
    std::string stand;
};
struct SizeEntry {
    std::vector<PatternEntry> patterns;
};
struct ContainerEntry {
    std::string name;
    std::vector<SizeEntry> sizes;
};

// "x" stands, "." steps aside; nullopt for any other letter.
std::optional<std::vector<bool>> ElementsState(const std::string& stand) {
    // "xx.x" becomes true, true, false, true; a pattern without letters gives an empty list, not
    // nullopt.
    std::vector<bool> states;
    for (char c : stand) {
        if (c != 'x' && c != '.') return std::nullopt;
        states.push_back(c == 'x');
    }
    return states;
}

}  // namespace

std::optional<WallLayoutsContainer::List> WallLayoutsContainer::FromJson(const nlohmann::json& document,
                                                                         std::string& error) {
    std::vector<ContainerEntry> entries;
    ConfigReader reader(document, "WallLayouts", error);
    reader.List<ContainerEntry>("containers", entries, [](ConfigReader& container, ContainerEntry& entry) {
        container.Text("name", entry.name);
        container.List<SizeEntry>("sizes", entry.sizes, [](ConfigReader& size, SizeEntry& sizeEntry) {
            size.List<PatternEntry>(
                "patterns", sizeEntry.patterns, [](ConfigReader& pattern, PatternEntry& patternEntry) {
                    pattern.Bool("active", patternEntry.active).Text("stand", patternEntry.stand);
                });
        });
    });
    // No entry is converted until the reader has accepted the document as a whole.
    if (!reader.Finish()) return std::nullopt;

    List containers;
    std::set<std::string> names;
    for (const ContainerEntry& entry : entries) {
        // The set's insert reports false for a name it already holds: with the names A, B, A the
        // third container is refused.
        if (entry.name.empty() || !names.insert(entry.name).second) {
            error =
                "WallLayouts.containers: every container needs a name of its own (\"" + entry.name + "\")";
            return std::nullopt;
        }
        if (entry.sizes.empty()) {
            error = "WallLayouts.containers: " + entry.name + " has no wall sizes";
            return std::nullopt;
        }
        auto container = std::make_shared<WallLayoutsContainer>();
        container->name = entry.name;
        // File order is kept because wallLayoutData is indexed by wall size. A size without
        // patterns still takes its index, and its GetRandomLayout then returns none.
        for (const SizeEntry& size : entry.sizes) {
            WallLayoutData data;
            for (const PatternEntry& pattern : size.patterns) {
                std::optional<std::vector<bool>> states = ElementsState(pattern.stand);
                if (!states) {
                    error = "WallLayouts.containers: " + entry.name + " has the pattern \"" + pattern.stand +
                            "\"; patterns hold x (stands) and . (aside) only";
                    return std::nullopt;
                }
                data.layouts.push_back({pattern.active, std::move(*states)});
            }
            container->wallLayoutData.push_back(std::move(data));
        }
        // From here on the container is reachable only through a pointer to const.
        containers.push_back(std::move(container));
    }
    return containers;
}

std::optional<WallLayoutsContainer::List> WallLayoutsContainer::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<List>(DefaultPath, "WallLayouts", error,
                                                &WallLayoutsContainer::FromJson);
}

std::shared_ptr<const WallLayoutsContainer> WallLayoutsContainer::Find(const List& containers,
                                                                       std::string_view name) {
    // Null entries in the list are skipped rather than dereferenced.
    for (const auto& container : containers)
        if (container && container->name == name) return container;
    return nullptr;
}
