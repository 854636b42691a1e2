#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "frame/spine/PersistentSingleton.h"

// Stand-in until the attribution glue lands; it replaces this file with the real attribution manager.
// What the attribution service said about where the player came from. This platform has no attribution
// service, so the manager reports a failed look-up as soon as it wakes, unless conversion data arrived first.
//
// The session owner (online, built before this folder) calls the members defined here in the header, so
// they must stay inline: the online library cannot link against code of this one.
class AttributionManager : public PersistentSingleton<AttributionManager> {
public:
    // False until the attribution service has answered, with data or with a failure; true from then on.
    static inline bool CheckedConversionData = false;

    // The conversion data's first present key of the list below, as text; empty before the answer, without
    // data, without any of the keys, or when the data are not a JSON object.
    std::string GetAttributionSource() const {
        if (!CheckedConversionData || !conversionData_) return {};
        static constexpr std::array<std::string_view, 6> keys{"campaign",   "campaign_id", "media_source",
                                                              "adgroup_id", "adset",       "adset_id"};
        const nlohmann::json data = nlohmann::json::parse(*conversionData_, nullptr, false);
        if (!data.is_object()) return {};
        for (std::string_view key : keys) {
            auto it = data.find(key);
            if (it == data.end() || it->is_null()) continue;
            return it->is_string() ? it->get<std::string>() : it->dump();
        }
        return {};
    }

    // The attribution service's two answers.
    void OnConversionDataSuccess(std::string conversionData) {
        conversionData_ = std::move(conversionData);
        CheckedConversionData = true;
    }
    void OnConversionDataFail(const std::string& error);

protected:
    void OnAwake() override;
    void ResetInstance() override {}

private:
    std::optional<std::string> conversionData_;
};
