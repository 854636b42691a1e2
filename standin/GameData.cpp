/*
 * Caches three parsed fixtures and loads one again when its file's modification time differs from
 * the remembered one. The accessors check and reload under one mutex, then hand out a shared
 * pointer to a const record. A reload replaces the pointer, not the record, so a caller holding
 * the older one keeps a consistent view.
 */
#include "standin/GameData.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "online/json/Json.h"
#include "standin/Fixtures.h"

namespace standin {
namespace {

using Online::Server::Models::CharacterPlaystyleProfile;
using Online::Server::Models::GetShopResult;
using Online::Server::Models::PublicGameConfig;

// A missing file gets the default time point, so a file that appears or disappears later also
// counts as changed.
std::filesystem::file_time_type WrittenAt(const std::string& contentDirectory, const char* file) {
    std::error_code error;
    const auto written =
        std::filesystem::last_write_time(std::filesystem::path(contentDirectory) / file, error);
    return error ? std::filesystem::file_time_type{} : written;
}

// Never returns null: text that does not parse is logged and gives a default-constructed record.
template <class T>
std::shared_ptr<const T> ParseOrEmpty(const std::string& text, const char* what) {
    std::string error;
    std::optional<T> parsed = json::Parse<T>(text, &error);
    if (!parsed) {
        engine::Log::Error(std::string("Stand-in: the ") + what + " fixture does not parse (" + error +
                           "); playing with an empty one");
        return std::make_shared<const T>();
    }
    return std::make_shared<const T>(std::move(*parsed));
}

}  // namespace

GameData::GameData(std::string contentDirectory) : contentDirectory_(std::move(contentDirectory)) {}

std::shared_ptr<const PublicGameConfig> GameData::Config() {
    std::lock_guard lock(mutex_);
    // The time is taken before the file is read. If the file changes in between, the older time is
    // remembered and the next call reloads; taken afterwards, the new time could be stored with
    // the old text.
    const auto written = WrittenAt(contentDirectory_, "fixtures/config.json");
    // The null test forces the first load: when the file is missing, the time equals the initial
    // configWritten_ and would not trigger one.
    if (!config_ || written != configWritten_) {
        config_ =
            ParseOrEmpty<PublicGameConfig>(Fixtures::GameConfigText(contentDirectory_), "configuration");
        configWritten_ = written;
    }
    return config_;
}

std::shared_ptr<const GetShopResult> GameData::Shop() {
    std::lock_guard lock(mutex_);
    const auto written = WrittenAt(contentDirectory_, "fixtures/shop.json");
    if (!shop_ || written != shopWritten_) {
        const nlohmann::json document = Fixtures::ShopTemplate(contentDirectory_);
        // ParseOrEmpty takes text, so the checked document is written out again. A null document
        // skips the parse and gives an empty record without a parse error in the log.
        shop_ = document.is_object() ? ParseOrEmpty<GetShopResult>(document.dump(), "shop")
                                     : std::make_shared<const GetShopResult>();
        shopWritten_ = written;
    }
    return shop_;
}

std::shared_ptr<const CharacterPlaystyleProfile> GameData::Playstyle() {
    std::lock_guard lock(mutex_);
    const auto written = WrittenAt(contentDirectory_, "fixtures/playstyle.json");
    if (!playstyle_ || written != playstyleWritten_) {
        const nlohmann::json document = Fixtures::PlaystyleTemplate(contentDirectory_);
        playstyle_ = document.is_object()
                         ? ParseOrEmpty<CharacterPlaystyleProfile>(document.dump(), "playstyle")
                         : std::make_shared<const CharacterPlaystyleProfile>();
        // Remembered even when the empty record was used, so a bad file is parsed and logged once
        // per change, not on each call.
        playstyleWritten_ = written;
    }
    return playstyle_;
}

}  // namespace standin
