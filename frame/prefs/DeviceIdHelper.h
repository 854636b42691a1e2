#pragma once

#include <optional>
#include <string>

// The id the login presents for this installation. Read once, it never changes: it is kept in the
// preferences under "prod" + "-local_uid".
class DeviceIdHelper {
public:
    // The environment name followed by the id suffix.
    static constexpr const char* DeviceIdKey =
        "prod"
        "-local_uid";

    // The stored id; without one, the platform's id, or a new random id where the platform has none. The
    // new id is stored and the store saved at once: losing it would lose the player's account.
    static std::string GetDeviceId();

    // The Android secure id; this platform has no such setting, so always nullopt.
    static std::optional<std::string> GetAndroidDeviceId();
    // The engine's device unique identifier, where the platform has one.
    static std::optional<std::string> GetIosDeviceId();
    // A new random GUID as text: 32 lower-case hex digits in groups 8-4-4-4-12.
    static std::string GetRandomID();
};
