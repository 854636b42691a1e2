#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One downloadable bundle as the catalogue lists it.
struct CatalogueBundle {
    std::string name;
    std::string file;  // a plain file name, checked by RemoteCatalogue::IsSafeFileName
    std::int64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
    std::vector<std::string> addresses;

    friend bool operator==(const CatalogueBundle&, const CatalogueBundle&) = default;
};

// The catalogue of downloadable content served beside the static configuration:
// {"version": n, "bundles": [{"name", "file", "size", "sha256", "addresses": [...]}]}.
// It comes from outside, so Parse takes all of it or none: a single bad entry rejects the whole document.
class RemoteCatalogue {
public:
    std::int64_t version = 0;
    std::vector<CatalogueBundle> bundles;

    // Nullopt with the reason in `error` for anything that is not a well-formed catalogue: wrong types, a
    // negative size, a hash that is not 64 hex digits, an unsafe file name, an empty or control-character
    // address, or a name, file or address listed twice. Hex digits are accepted in either case.
    static std::optional<RemoteCatalogue> Parse(std::string_view text, std::string& error);
    std::string ToJson() const;

    // A bundle's file name becomes a path in the cache folder: one segment of [A-Za-z0-9._-], and not "."
    // or "..".
    static bool IsSafeFileName(std::string_view name);

    const CatalogueBundle* FindByAddress(std::string_view address) const;

    friend bool operator==(const RemoteCatalogue&, const RemoteCatalogue&) = default;
};

}  // namespace engine
