#pragma once

#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "frame/services/IAttributionSource.h"
#include "frame/spine/PersistentSingleton.h"

// The attribution service's glue. Once analytics has the device id, a player is logged in and the privacy
// checks are done, it starts the kit (once per process) with the account id and the player's consent, takes
// the install's conversion data, reports them as "conversion_data", and derives the attribution source the
// user properties carry. It is also a channel of the one-shot events. The kit calls back on the main thread;
// what it says is kept for the whole process, so a soft reboot neither starts the kit again nor loses it.
// The account id reaches the kit only while the player's choices allow ad measurement, and a change of the
// choices reaches the kit's consent data at once.
class AttributionManager : public PersistentSingleton<AttributionManager>, public IAttributionSource {
public:
    // The kit has answered the conversion-data request, with data or with a failure.
    static inline bool CheckedConversionData = false;

    bool HasCheckedConversionData() const override { return CheckedConversionData; }
    // The text of the first present (not null) key of "campaign", "campaign_id", "media_source",
    // "adgroup_id", "adset", "adset_id"; none before the answer, without data or without any of them.
    std::optional<std::string> GetAttributionSource() const override;

    // The one-shot event to the attribution service, with {"af_content_type": "unique"}.
    static void TrackAttributionEvent(const std::string& name);

    // The kit's conversion callbacks.
    static void onConversionDataSuccess(const std::string& conversionData);
    static void onConversionDataFail(const std::string& error);
    static void onAppOpenAttribution(const std::string& attributionData);
    static void onAppOpenAttributionFailure(const std::string& error);

    // The kit has been started in this process.
    static bool SdkInitialized() { return sdkInitialized_; }
    // Forgets the process-wide state, as a new process would.
    static void ResetProcessStateForTesting();
    // The player's current choices to the started kit.
    void ApplyConsent();

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();
    static void SetConsentData();
    static void SetCustomerUserIdIfAllowed();

    static inline bool sdkInitialized_ = false;
    static inline bool customerUserIdSet_ = false;
    static inline std::optional<std::string> sessionConversionData_;
};
