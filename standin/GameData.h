#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "online/models/GameConfigRecords.h"
#include "online/models/RequestRecords.h"

namespace standin {

// The configuration and the shop the stand-in plays by: the fixture documents parsed as the game's own
// records, read again when a file changes. A missing or unreadable document gives an empty record (logged),
// so every rule that needs a section refuses the request instead of failing. Thread-safe.
class GameData {
public:
    explicit GameData(std::string contentDirectory);

    std::shared_ptr<const Online::Server::Models::PublicGameConfig> Config();
    std::shared_ptr<const Online::Server::Models::GetShopResult> Shop();

private:
    std::string contentDirectory_;
    std::mutex mutex_;
    std::filesystem::file_time_type configWritten_{};
    std::filesystem::file_time_type shopWritten_{};
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> config_;
    std::shared_ptr<const Online::Server::Models::GetShopResult> shop_;
};

}  // namespace standin
