/*
 * Reduces the engine's region and language texts to two characters in a fixed case; a language
 * text "EN-us" would come out as "en".
 */
#include "frame/prefs/DeviceLocaleHelper.h"

#include "engine/platform/Device.h"

namespace {

// ASCII only: locale-dependent case mapping would change codes on some systems.
std::string TwoLetters(std::string code, bool upper) {
    // Shorter codes are not padded: an empty text stays empty.
    if (code.size() > 2) code.resize(2);
    for (char& c : code) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return code;
}

}  // namespace

std::string DeviceLocaleHelper::GetLocation() {
    return TwoLetters(engine::Device::Region(), true);
}

std::string DeviceLocaleHelper::GetLocale() {
    return TwoLetters(engine::Device::SystemLanguage(), false);
}
