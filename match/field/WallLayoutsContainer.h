#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/field/WallLayoutData.h"

// The wall layouts of one league (or of one spot set): the standing patterns of every wall size, indexed
// by size. A league's configuration names its container (`wallLayoutName`). Shipped together in
// content/match/WallLayouts.json.
class WallLayoutsContainer {
public:
    using List = std::vector<std::shared_ptr<const WallLayoutsContainer>>;

    static constexpr std::string_view DefaultPath = "match/WallLayouts.json";

    std::string name;
    std::vector<WallLayoutData> wallLayoutData;

    const std::vector<WallLayoutData>& LayoutData() const { return wallLayoutData; }

    // {"containers": [{"name": "...", "sizes": [{"patterns": [{"active": bool, "stand": "xx.x"}]}]}]}, a
    // pattern's elements in order, "x" standing and "." stepped aside: every container in file order, or
    // nothing with the reason in `error` (unknown keys, wrong types, an empty or repeated name, a
    // container without sizes, another letter in a pattern).
    static std::optional<List> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<List> LoadShipped(std::string& error);
    // The first container of that name, else null.
    static std::shared_ptr<const WallLayoutsContainer> Find(const List& containers, std::string_view name);
};
