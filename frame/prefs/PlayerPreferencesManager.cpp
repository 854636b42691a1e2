/*
 * Maps each named setting to an integer key in the engine's store through GetBoolKey and
 * SetBoolKey, so nothing is cached here and a read reflects the last write. OnAwake fills in
 * defaults and is the one place that calls Save; the setters only write to the store.
 */
#include "frame/prefs/PlayerPreferencesManager.h"

#include "engine/platform/Preferences.h"
#include "frame/spine/GlobalCallbacks.h"

bool PlayerPreferencesManager::GetBoolKey(std::string_view key) {
    return engine::Preferences::GetInt(key, 0) == 1;
}

void PlayerPreferencesManager::SetBoolKey(std::string_view key, bool value) {
    engine::Preferences::SetInt(key, value ? 1 : 0);
}

bool PlayerPreferencesManager::FirstRun() const {
    return GetBoolKey(FirstRunKey);
}
void PlayerPreferencesManager::SetFirstRun(bool value) {
    SetBoolKey(FirstRunKey, value);
}

bool PlayerPreferencesManager::SoundOn() const {
    return GetBoolKey(SoundOnKey);
}
void PlayerPreferencesManager::SetSoundOn(bool value) {
    SetBoolKey(SoundOnKey, value);
    // Raised after the write, so a listener that calls SoundOn already sees the new value. It is
    // raised even when the value did not change.
    GlobalCallbacks::SoundSettingChanged.NotifyAction(value);
}

bool PlayerPreferencesManager::MusicOn() const {
    return GetBoolKey(MusicOnKey);
}
void PlayerPreferencesManager::SetMusicOn(bool value) {
    SetBoolKey(MusicOnKey, value);
    GlobalCallbacks::MusicSettingChanged.NotifyAction(value);
}

bool PlayerPreferencesManager::FirstFreebagClaimed() const {
    return GetBoolKey(FirstFreebagKey);
}
void PlayerPreferencesManager::SetFirstFreebagClaimed(bool value) {
    SetBoolKey(FirstFreebagKey, value);
}

bool PlayerPreferencesManager::BagNotificationsOn() const {
    return GetBoolKey(BagNotificationsKey);
}
void PlayerPreferencesManager::SetBagNotificationsOn(bool value) {
    SetBoolKey(BagNotificationsKey, value);
}

bool PlayerPreferencesManager::TournamentsNotificationsOn() const {
    return GetBoolKey(TournamentsNotificationsKey);
}
void PlayerPreferencesManager::SetTournamentsNotificationsOn(bool value) {
    SetBoolKey(TournamentsNotificationsKey, value);
}

bool PlayerPreferencesManager::MetricSystemOn() const {
    return GetBoolKey(MetricSystemKey);
}
void PlayerPreferencesManager::SetMetricSystemOn(bool value) {
    SetBoolKey(MetricSystemKey, value);
}

bool PlayerPreferencesManager::FirstRunPnPermissionRequested() const {
    return GetBoolKey(FirstRunPnPermissionKey);
}
void PlayerPreferencesManager::SetFirstRunPnPermissionRequested(bool value) {
    SetBoolKey(FirstRunPnPermissionKey, value);
}

void PlayerPreferencesManager::OnAwake() {
    // The flag reads the other way round from its name: true means the defaults were already
    // written, and an absent key means this is the first start.
    if (!FirstRun()) {
        SetFirstRun(true);
        // Going through the setters also raises the sound and music events during waking.
        SetSoundOn(true);
        SetMusicOn(true);
        SetFirstFreebagClaimed(false);
        SetBagNotificationsOn(false);
        SetTournamentsNotificationsOn(false);
        SetMetricSystemOn(true);
    } else if (!engine::Preferences::HasKey(MetricSystemKey)) {
        // The defaults were written earlier but this key is absent, which would read as false and
        // select imperial units. Testing for the key instead of its value keeps a stored 0, the
        // player's own choice of imperial.
        SetMetricSystemOn(true);
    } else {
        return;
    }
    // The defaults must outlive a crash before the first orderly save.
    engine::Preferences::Save();
}
