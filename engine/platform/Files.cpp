/*
 * Reads, writes, deletes and lists files, reporting failures to the log and through the return
 * value. Writes go to a temporary file in the target's folder, which is synced and then renamed
 * over the target, so readers see either the old content or the new. Text reading builds on byte
 * reading and uses a leading byte-order mark to convert UTF-16 and UTF-32 to UTF-8. A missing file
 * or folder is an ordinary outcome when reading, deleting or listing and is not logged.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

std::string ErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns the message, which may or may not be in the buffer.
    return strerror_r(error, buffer, sizeof(buffer));
}

// A NUL byte must be refused because system calls stop at it: "a.txt", NUL, "b" would act on
// "a.txt".
bool UsablePath(const std::string& path, const char* action) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        Log::Error(std::string("Files: cannot ") + action + ": the path is empty or holds a NUL byte");
        return false;
    }
    return true;
}

// Takes the error number as an argument because cleanup calls, such as close, may change errno
// before the message is built.
void LogFailure(const char* action, const std::string& path, int error) {
    Log::Error(std::string("Files: cannot ") + action + " \"" + path + "\": " + ErrorText(error));
}

// One write may take only part of the data: if 4 of 10 bytes are taken, the next call starts at
// byte 4 with 6 left. The error is set only on failure, and empty data succeeds without a write.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string TemporaryNameFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The temporary file must share the target's folder, since rename cannot cross file systems.
    // "saves/slot1" becomes "saves/.slot1.tmp-" and twelve hex digits. With the name cut to 200
    // bytes the file name is at most 1 + 200 + 5 + 12 = 218 bytes long.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Keep the temporary name under the file-name limit whatever the target's length.
    if (name.size() > 200) name.resize(200);
    std::uint8_t random[6];
    SecureRandom::Fill(random);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix;
    for (std::uint8_t b : random) {
        suffix += kDigits[b >> 4];
        suffix += kDigits[b & 0x0f];
    }
    return folder + "." + name + ".tmp-" + suffix;
}

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a/b" gives "a", "b" gives the current folder and "/b" gives the root, which would be an
    // empty string if simply cut at the slash.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Makes the rename itself durable; the data already is, so a failure here is not a failed write.
    ::fsync(fd);
    ::close(fd);
}

constexpr char32_t kReplacement = 0xfffd;

std::string FromUtf16(const std::uint8_t* p, std::size_t size, bool bigEndian) {
    std::string out;
    out.reserve(size);
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? static_cast<char32_t>((p[i] << 8) | p[i + 1])
                         : static_cast<char32_t>(p[i] | (p[i + 1] << 8));
    };
    std::size_t i = 0;
    // Runs only while both bytes of a unit are there, so an odd last byte is left for the check
    // after the loop.
    for (; i + 1 < size; i += 2) {
        const char32_t u = unit(i);
        // A high surrogate needs a complete unit after it. If that unit is not a low surrogate,
        // only the high one is replaced and the next round decodes the other unit by itself.
        if (u >= 0xd800 && u <= 0xdbff && i + 3 < size) {
            const char32_t low = unit(i + 2);
            if (low >= 0xdc00 && low <= 0xdfff) {
                // For the pair d83d de00 this is 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
                Utf8::Append(out, 0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00));
                // Skips the low half; continue still runs the loop's own step past the high half.
                i += 2;
                continue;
            }
        }
        Utf8::Append(out, (u >= 0xd800 && u <= 0xdfff) ? kReplacement : u);
    }
    if (i < size) Utf8::Append(out, kReplacement);
    return out;
}

std::string FromUtf32(const std::uint8_t* p, std::size_t size, bool bigEndian) {
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    for (; i + 3 < size; i += 4) {
        // The bytes are widened to char32_t first, as shifting a promoted int by 24 could reach
        // its sign bit.
        const char32_t c = bigEndian ? (char32_t{p[i]} << 24) | (char32_t{p[i + 1]} << 16) |
                                           (char32_t{p[i + 2]} << 8) | char32_t{p[i + 3]}
                                     : char32_t{p[i]} | (char32_t{p[i + 1]} << 8) |
                                           (char32_t{p[i + 2]} << 16) | (char32_t{p[i + 3]} << 24);
        Utf8::Append(out, (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) ? kReplacement : c);
    }
    // One to three leftover bytes become a single replacement character.
    if (i < size) Utf8::Append(out, kReplacement);
    return out;
}

}  // namespace

bool Files::CreateDirectories(const std::string& path) {
    if (!UsablePath(path, "create a folder")) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Success is judged by the result, so a folder that was already there, or that another process
    // made meanwhile, counts as created.
    if (std::filesystem::is_directory(path)) return true;
    Log::Error("Files: cannot create folder \"" + path +
               "\": " + (error ? error.message() : std::string("a file is in the way")));
    return false;
}

bool Files::Exists(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    struct stat info {};
    // stat follows symbolic links, so a link to nothing does not exist here, while a folder does.
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path) {
    if (!UsablePath(path, "read a file")) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) LogFailure("read", path, errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    // Only a first guess at the buffer size; it stays 0 for pipes and for files that report no
    // size, and the buffer then grows from one byte.
    std::size_t expected = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        expected = static_cast<std::size_t>(info.st_size);
    // Read to the end rather than trusting the size: the file may change while we read.
    bytes.resize(expected + 1);
    std::size_t size = 0;
    while (true) {
        // There must be room before each read, because a read of zero bytes returns 0 and would
        // look like the end. A 100-byte file gets 101 bytes, so the read that finds the end needs
        // no growth.
        if (size == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            LogFailure("read", path, error);
            return std::nullopt;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    ::close(fd);
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    const std::uint8_t* p = bytes->data();
    const std::size_t n = bytes->size();
    // Has to come before the UTF-16 test: the little-endian UTF-32 mark ff fe 00 00 starts with
    // the UTF-16 mark ff fe.
    if (n >= 4 && p[0] == 0xff && p[1] == 0xfe && p[2] == 0 && p[3] == 0)
        return FromUtf32(p + 4, n - 4, false);
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xfe && p[3] == 0xff)
        return FromUtf32(p + 4, n - 4, true);
    if (n >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        return std::string(reinterpret_cast<const char*>(p + 3), n - 3);
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) return FromUtf16(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xfe && p[1] == 0xff) return FromUtf16(p + 2, n - 2, true);
    // Without a mark the bytes are returned as they are, with no check that they are valid UTF-8.
    return std::string(reinterpret_cast<const char*>(p), n);
}

bool Files::WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (!UsablePath(path, "write a file")) return false;
    const std::string temporary = TemporaryNameFor(path);
    // O_EXCL makes the open fail rather than reuse a file that already has this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        LogFailure("write", path, errno);
        return false;
    }
    int error = 0;
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // Closes in every case, but keeps the first error if an earlier step failed.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // The target is first touched here, so any earlier failure leaves its old content in place.
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        LogFailure("write", path, error);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
    return WriteAllBytesAtomic(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Files::Delete(const std::string& path) {
    if (!UsablePath(path, "delete a file")) return false;
    // A file that is already gone counts as deleted.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    LogFailure("delete", path, errno);
    return false;
}

std::vector<std::string> Files::ListFiles(const std::string& directory) {
    std::vector<std::string> files;
    if (directory.empty() || directory.find('\0') != std::string::npos) return files;
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory)
            Log::Error("Files: cannot list \"" + directory + "\": " + error.message());
        return files;
    }
    const std::string prefix = directory.back() == '/' ? directory : directory + "/";
    // When increment fails it sets the error and turns the iterator into the end iterator, so the
    // loop stops and the names found so far are still returned.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        // A separate error code, so an entry whose type cannot be read is skipped without being
        // reported as a broken listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(prefix + it->path().filename().string());
    }
    if (error) Log::Error("Files: listing \"" + directory + "\" stopped early: " + error.message());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace engine
