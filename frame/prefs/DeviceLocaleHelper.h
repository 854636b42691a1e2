#pragma once

#include <string>

// The device's region and language as sent with the login and the user properties.
class DeviceLocaleHelper {
public:
    // Two-letter ISO 3166 region code, upper case (for example "US").
    static std::string GetLocation();
    // Two-letter ISO 639-1 language code, lower case (for example "en").
    static std::string GetLocale();
};
