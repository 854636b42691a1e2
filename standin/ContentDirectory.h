#pragma once

#include <optional>
#include <string>

namespace standin {

// Where the shipped content files are: $GAME_CONTENT_DIR when set, else the source tree's content folder
// as it was at build time.
class ContentDirectory {
public:
    static std::string Resolve();
    // The text of a file below the content folder ("fixtures/config.json"); nullopt when it is absent.
    static std::optional<std::string> ReadText(const std::string& contentDirectory,
                                               const std::string& relative);
};

}  // namespace standin
