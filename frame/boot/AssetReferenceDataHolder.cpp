/*
 * Turns a parsed JSON document into an ordered name-to-address map, checking the shape at each
 * level and stopping at the first mistake with a message in error.
 */
#include "frame/boot/AssetReferenceDataHolder.h"

#include <nlohmann/json.hpp>

std::optional<AssetReferenceDataHolder> AssetReferenceDataHolder::FromJson(const nlohmann::json& document,
                                                                           std::string& error) {
    if (!document.is_object()) {
        error = "a template set is not an object";
        return std::nullopt;
    }
    const auto list = document.find("assetReferenceDictionary");
    if (list == document.end() || !list->is_array()) {
        error = "a template set has no \"assetReferenceDictionary\" list";
        return std::nullopt;
    }
    AssetReferenceDataHolder holder;
    for (const nlohmann::json& entry : *list) {
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        const auto address = entry.is_object() ? entry.find("address") : entry.end();
        // The order of the tests matters: the iterators are dereferenced only once both keys are
        // known to exist, and get_ref throws unless the value is a string.
        if (!entry.is_object() || name == entry.end() || address == entry.end() || !name->is_string() ||
            !address->is_string() || name->get_ref<const std::string&>().empty() ||
            address->get_ref<const std::string&>().empty()) {
            error = "a template set entry needs a name and an address";
            // The entries read so far are discarded with the local holder, so the caller gets no
            // partial set.
            return std::nullopt;
        }
        holder.assetReferenceDictionary.insert({name->get<std::string>(), address->get<std::string>()});
    }
    return holder;
}
