#pragma once

#include <string_view>

#include "frame/spine/PersistentSingleton.h"

// Typed access to the local settings kept in the engine's key-value store. Flags are stored as integers
// (1 true, 0 false) and read true only when the stored value is exactly 1, so an absent key reads false.
// Writes first-run defaults when it wakes; sound and music switches raise their GlobalCallbacks events.
// Main thread only, like the store itself.
class PlayerPreferencesManager : public PersistentSingleton<PlayerPreferencesManager> {
public:
    static constexpr std::string_view FirstRunKey = "first_run";
    static constexpr std::string_view SoundOnKey = "ppKey_soundOn";
    static constexpr std::string_view MusicOnKey = "ppKey_musicOn";
    static constexpr std::string_view FirstFreebagKey = "first_freebag";
    static constexpr std::string_view BagNotificationsKey = "notif_bags";
    static constexpr std::string_view TournamentsNotificationsKey = "notif_tours";
    static constexpr std::string_view MetricSystemKey = "metric_system";
    static constexpr std::string_view FirstRunPnPermissionKey = "pn_first_run";

    bool FirstRun() const;
    void SetFirstRun(bool value);

    // Writing raises GlobalCallbacks::SoundSettingChanged with the new value.
    bool SoundOn() const;
    void SetSoundOn(bool value);

    // Writing raises GlobalCallbacks::MusicSettingChanged with the new value.
    bool MusicOn() const;
    void SetMusicOn(bool value);

    bool FirstFreebagClaimed() const;
    void SetFirstFreebagClaimed(bool value);

    bool BagNotificationsOn() const;
    void SetBagNotificationsOn(bool value);

    bool TournamentsNotificationsOn() const;
    void SetTournamentsNotificationsOn(bool value);

    // False means imperial units (mph).
    bool MetricSystemOn() const;
    void SetMetricSystemOn(bool value);

    bool FirstRunPnPermissionRequested() const;
    void SetFirstRunPnPermissionRequested(bool value);

    // The drawn aiming line is always shown; the option is kept for the screens but stores nothing.
    bool DrawInputLine() const { return true; }
    void SetDrawInputLine(bool) {}

    // Any key of the store under the flag rule.
    static bool GetBoolKey(std::string_view key);
    static void SetBoolKey(std::string_view key, bool value);

protected:
    void OnAwake() override;
    // The manager keeps no state of its own.
    void ResetInstance() override {}
};
