#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "online/models/GameConfigRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/RequestRecords.h"

namespace standin {

// The configuration, the shop and the bots' playstyle the stand-in plays by: the fixture documents parsed as
// the game's own records, read again when a file changes. A missing or unreadable document gives an empty
// record (logged), so every rule that needs a section refuses the request instead of failing. Thread-safe.
class GameData {
public:
    explicit GameData(std::string contentDirectory);

    std::shared_ptr<const Online::Server::Models::PublicGameConfig> Config();
    std::shared_ptr<const Online::Server::Models::GetShopResult> Shop();
    // The recorded playstyle the bots imitate; an empty profile without the fixture.
    std::shared_ptr<const Online::Server::Models::CharacterPlaystyleProfile> Playstyle();

private:
    std::string contentDirectory_;
    std::mutex mutex_;
    std::filesystem::file_time_type configWritten_{};
    std::filesystem::file_time_type shopWritten_{};
    std::filesystem::file_time_type playstyleWritten_{};
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> config_;
    std::shared_ptr<const Online::Server::Models::GetShopResult> shop_;
    std::shared_ptr<const Online::Server::Models::CharacterPlaystyleProfile> playstyle_;
};

}  // namespace standin
