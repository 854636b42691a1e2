/*
 * Turns catalogue text into checked bundle records, writes them back as JSON and finds the bundle
 * that holds an address. Parse checks the version first, then fills one CatalogueBundle at a time
 * and keeps it only once its fields and its uniqueness against earlier bundles have passed. The
 * small readers report failure by their return value, and Parse turns that into a message naming
 * the bundle. ToJson and FindByAddress work on whatever the public fields hold and check nothing
 * again.
 */
#include "engine/assets/RemoteCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/SafePath.h"
#include "engine/text/Ascii.h"

namespace engine {
namespace {

using nlohmann::json;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Outside text quoted in an error message: control characters would break the log line.
std::string Shown(std::string_view text) {
    return Ascii::Printable(text, 80);
}

// The JSON library stores a parsed non-negative integer as unsigned, so the signed branch is what
// meets negatives. 9223372036854775808 is one above INT64_MAX and is refused before the cast could
// wrap it; 3.0 is a float and is refused too. Use out only after a true result, as a negative
// value is written before being rejected.
bool ReadWholeNumber(const json& value, std::int64_t& out) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(n);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return out >= 0;
    }
    return false;
}

// Leaves out untouched when the key is absent or holds another type, so a caller's empty default
// survives.
bool ReadText(const json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

bool RemoteCatalogue::IsSafeFileName(std::string_view name) {
    // The loop below allows dots, so the two folder names made only of dots must be refused here.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return SafePath::IsValid(name);
}

std::optional<RemoteCatalogue> RemoteCatalogue::Parse(std::string_view text, std::string& error) {
    // The false turns exceptions off: broken text comes back as a discarded value instead of
    // throwing.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the catalogue is not a JSON object";
        return std::nullopt;
    }
    RemoteCatalogue catalogue;
    auto version = document.find("version");
    if (version == document.end() || !ReadWholeNumber(*version, catalogue.version)) {
        error = "\"version\" is not a whole number of 0 or more";
        return std::nullopt;
    }
    auto bundles = document.find("bundles");
    if (bundles == document.end() || !bundles->is_array()) {
        error = "\"bundles\" is not a list";
        return std::nullopt;
    }
    // These live across the whole loop, so a repeat is caught between bundles as well as within
    // one. Unique addresses leave FindByAddress a single possible answer.
    std::set<std::string> names, files, addresses;
    std::size_t index = 0;
    for (const json& item : *bundles) {
        // Counts from 0 in list order: the second entry is reported as "bundle 1".
        const std::string where = "bundle " + std::to_string(index++);
        if (!item.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        CatalogueBundle bundle;
        if (!ReadText(item, "name", bundle.name) || bundle.name.empty() || Ascii::HasControl(bundle.name)) {
            error = where + ": \"name\" is missing or not a plain text";
            return std::nullopt;
        }
        if (!ReadText(item, "file", bundle.file) || !IsSafeFileName(bundle.file)) {
            error = where + ": unsafe or missing file name \"" + Shown(bundle.file) + "\"";
            return std::nullopt;
        }
        auto size = item.find("size");
        if (size == item.end() || !ReadWholeNumber(*size, bundle.size)) {
            error = where + ": \"size\" is not a whole number of 0 or more";
            return std::nullopt;
        }
        if (!ReadText(item, "sha256", bundle.sha256) || bundle.sha256.size() != 64) {
            error = where + ": \"sha256\" is not 64 hexadecimal digits";
            return std::nullopt;
        }
        // Digits are lowered in place, so "AB" and "ab" give equal records and later comparisons
        // need not care about case.
        for (char& c : bundle.sha256) {
            if (!IsHexDigit(c)) {
                error = where + ": \"sha256\" is not 64 hexadecimal digits";
                return std::nullopt;
            }
            c = Ascii::ToLower(c);
        }
        auto list = item.find("addresses");
        if (list == item.end() || !list->is_array()) {
            error = where + ": \"addresses\" is not a list";
            return std::nullopt;
        }
        for (const json& address : *list) {
            // The type test must come first, because get<std::string> throws on a value that is
            // not a string.
            if (!address.is_string() || address.get<std::string>().empty() ||
                Ascii::HasControl(address.get<std::string>())) {
                error = where + ": an address is empty or not a plain text";
                return std::nullopt;
            }
            const std::string value = address.get<std::string>();
            if (!addresses.insert(value).second) {
                error = "address \"" + Shown(value) + "\" is listed twice";
                return std::nullopt;
            }
            bundle.addresses.push_back(value);
        }
        if (!names.insert(bundle.name).second) {
            error = "bundle name \"" + Shown(bundle.name) + "\" is listed twice";
            return std::nullopt;
        }
        if (!files.insert(bundle.file).second) {
            // Needs no Shown, unlike the name above: IsSafeFileName has already limited it to
            // plain characters.
            error = "bundle file \"" + bundle.file + "\" is listed twice";
            return std::nullopt;
        }
        // The sets hold their own copies, so the bundle can be moved out once its last check is
        // done.
        catalogue.bundles.push_back(std::move(bundle));
    }
    return catalogue;
}

// Indented by two spaces. The library throws when a string is not valid UTF-8, which can only
// concern fields filled in by hand, since parsing already rejects such text.
std::string RemoteCatalogue::ToJson() const {
    json list = json::array();
    for (const CatalogueBundle& bundle : bundles) {
        list.push_back({{"name", bundle.name},
                        {"file", bundle.file},
                        {"size", bundle.size},
                        {"sha256", bundle.sha256},
                        {"addresses", bundle.addresses}});
    }
    return json{{"version", version}, {"bundles", std::move(list)}}.dump(2);
}

// A linear search by exact, case-sensitive match. The pointer leads into bundles, so it dies with
// the catalogue or when that vector is changed.
const CatalogueBundle* RemoteCatalogue::FindByAddress(std::string_view address) const {
    for (const CatalogueBundle& bundle : bundles)
        for (const std::string& a : bundle.addresses)
            if (a == address) return &bundle;
    return nullptr;
}

}  // namespace engine
