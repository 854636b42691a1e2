/*
 * Settles the installation id once and stores it, so later calls return the stored text.
 * GetAndroidDeviceId gives nullopt here, so a first call ends with a random GUID.
 */
#include "frame/prefs/DeviceIdHelper.h"

#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"

std::string DeviceIdHelper::GetDeviceId() {
    // An empty stored id would log in as nobody: treat it as absent.
    std::string stored = engine::Preferences::GetString(DeviceIdKey);
    if (!stored.empty()) return stored;

    std::optional<std::string> id = GetAndroidDeviceId();
    // Covers both nullopt and empty text, so the dereferences below have a value.
    if (!id || id->empty()) id = GetRandomID();
    engine::Preferences::SetString(DeviceIdKey, *id);
    engine::Preferences::Save();
    return *id;
}

std::optional<std::string> DeviceIdHelper::GetAndroidDeviceId() {
    return std::nullopt;
}

std::optional<std::string> DeviceIdHelper::GetIosDeviceId() {
    return engine::Device::PlatformDeviceId();
}

std::string DeviceIdHelper::GetRandomID() {
    return engine::Guid::NewGuid().ToString();
}
