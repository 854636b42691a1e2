#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks/Task.h"

// The game's own local files: one text per save name, stored as folder + "/" + save name + ".dat", either
// plain UTF-8 or enciphered with the caller's pass phrase (see StringCipher and EncryptSaveJob). The files
// are caches: whatever cannot be read back is deleted and reported as absent, so the caller rebuilds it. A
// save name may hold "/" for sub-folders; names that could leave the folder (empty, ".", ".." or absolute
// segments, backslashes, control characters) are refused. No pass phrase or an empty one selects the plain
// form on both sides.
class LocalFilePathAssistant {
public:
    enum class FilePath {
        SaveFolder = 0,     // the persistent data folder
        ContentFolder = 1,  // the persistent data folder
        CacheFolder = 2,    // the temporary cache folder
    };

    using OnSaveCompleted = std::function<void()>;
    using PassPhrase = std::optional<std::string_view>;

    static std::string GetFilePath(FilePath filePath);

    // Returns at once; the write runs on a thread-pool worker and onSaveCompleted (may be empty) runs on that
    // worker afterwards, whether the write succeeded or not. A refused name writes nothing and still runs
    // onSaveCompleted on a worker.
    static void SaveFile(std::string_view saveName, std::string_view text, FilePath filePath,
                         PassPhrase passPhrase = std::nullopt, OnSaveCompleted onSaveCompleted = {});

    // The text, or nullopt when the file is absent, unreadable in the enciphered form (then deleted) or empty
    // in the plain form (then deleted). Runs on the calling thread.
    static std::optional<std::string> LoadFile(std::string_view saveName, FilePath filePath,
                                               PassPhrase passPhrase = std::nullopt);

    // The same load on a thread-pool worker; continuations of the task come back on the main thread.
    static engine::Task<std::optional<std::string>> LoadFileThreaded(std::string_view saveName,
                                                                     FilePath filePath,
                                                                     PassPhrase passPhrase = std::nullopt);

    // Does nothing when the file is absent or the name is refused.
    static void DeleteFile(std::string_view saveName, FilePath filePath);

    // The shared body of both loads, on a full path that the caller has already checked.
    static std::optional<std::string> LoadFileInternal(const std::string& fullPath, PassPhrase passPhrase);

private:
    // The full path of a save name, or nullopt (and a log line) when the name is refused.
    static std::optional<std::string> FullPathFor(std::string_view saveName, FilePath filePath,
                                                  std::string_view operation);
};
