#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "frame/save/LocalFilePathAssistant.h"

extern char** environ;

using FilePath = LocalFilePathAssistant::FilePath;
using save_test::ReadRaw;
using save_test::SaveAndWait;
using save_test::SaveFolders;
using save_test::WriteRaw;
namespace fs = std::filesystem;

// The save format is checked against tests/tools/savefile.py, a separate implementation of it written from
// the format alone (its own Rijndael, the standard library's PBKDF2 and gzip).

namespace {

const std::string kFixturePass = "fixture pass phrase";
const std::string kFixtureText =
    R"({"cohort":"fixture","timeStamp":638400000000000000,"names":["Currency_Gold","Currency_Gems"],)"
    R"("label":"Café ✓ ü"})";

fs::path SourceDir() {
    return fs::path(GAME_SOURCE_DIR);
}

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Runs the tool directly (no shell) and returns its exit status, or -1 when it could not run.
int RunTool(const std::string& python, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {python, (SourceDir() / "tests/tools/savefile.py").string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LongText() {
    std::string text = "[";
    for (int i = 0; i < 120; ++i) {
        if (i) text += ",";
        text +=
            R"({"id":"item_)" + std::to_string(i) + R"(","name":"Äpfel — ✓ )" + std::to_string(i * 7) + "\"}";
    }
    return text + "]";
}

}  // namespace

TEST(SaveFileInterop, ReadsTheCommittedFileWrittenByTheIndependentTool) {
    SaveFolders folders;
    fs::copy_file(SourceDir() / "tests/frame/save/fixtures/python_written.dat",
                  folders.Cache() / "from_tool.dat");
    EXPECT_EQ(LocalFilePathAssistant::LoadFile("from_tool", FilePath::CacheFolder, kFixturePass),
              kFixtureText);
}

TEST(SaveFileInterop, TheIndependentToolReadsOurFilesAndWeReadItsFiles) {
    const std::optional<std::string> python = FindOnPath("python3");
    if (!python) GTEST_SKIP() << "python3 is not on PATH";
    SaveFolders folders;
    const std::string text = LongText();
    const std::string pass = "p@ss wörd";

    // Ours -> the tool.
    ASSERT_TRUE(SaveAndWait("to_tool", text, FilePath::CacheFolder, pass));
    const fs::path decrypted = folders.Root() / "decrypted.txt";
    ASSERT_EQ(
        RunTool(*python, {"decrypt", pass, (folders.Cache() / "to_tool.dat").string(), decrypted.string()}),
        0);
    EXPECT_EQ(ReadRaw(decrypted), text);
    // The tool agrees that another pass phrase does not open it.
    EXPECT_EQ(RunTool(*python, {"decrypt", "wrong", (folders.Cache() / "to_tool.dat").string(),
                                (folders.Root() / "wrong.txt").string()}),
              1);

    // The tool -> ours.
    const fs::path plain = folders.Root() / "plain.txt";
    WriteRaw(plain, text);
    ASSERT_EQ(
        RunTool(*python, {"encrypt", pass, plain.string(), (folders.Cache() / "from_tool.dat").string()}), 0);
    EXPECT_EQ(LocalFilePathAssistant::LoadFile("from_tool", FilePath::CacheFolder, pass), text);
}

// Both readers decide the format by deciphering, so a save whose random salt begins with the gzip signature
// reads on either side, while a bare gzip file is refused by both.
TEST(SaveFileInterop, BothSidesReadASaltThatBeginsLikeGzip) {
    const std::optional<std::string> python = FindOnPath("python3");
    if (!python) GTEST_SKIP() << "python3 is not on PATH";
    SaveFolders folders;
    const std::string text = LongText();
    const std::string pass = "p@ss wörd";

    // Ours -> the tool.
    const fs::path ours = folders.Root() / "ours.dat";
    WriteRaw(ours, save_test::EncipheredWithSalt(save_test::GzipLookingSalt(), text, pass));
    const fs::path decrypted = folders.Root() / "decrypted.txt";
    ASSERT_EQ(RunTool(*python, {"decrypt", pass, ours.string(), decrypted.string()}), 0);
    EXPECT_EQ(ReadRaw(decrypted), text);

    // The tool -> ours.
    const fs::path plain = folders.Root() / "plain.txt";
    WriteRaw(plain, text);
    const std::string salt = "1f8b08" + std::string(58, '5');
    ASSERT_EQ(RunTool(*python,
                      {"encrypt", pass, plain.string(), (folders.Cache() / "from_tool.dat").string(), salt}),
              0);
    ASSERT_EQ(ReadRaw(folders.Cache() / "from_tool.dat").substr(0, 3), "\x1f\x8b\x08");
    EXPECT_EQ(LocalFilePathAssistant::LoadFile("from_tool", FilePath::CacheFolder, pass), text);

    // A file that only starts like gzip and does not decipher is refused by the tool too.
    const fs::path bare = folders.Root() / "bare.dat";
    WriteRaw(bare, std::string("\x1f\x8b\x08\x00", 4) + std::string(124, '\0'));
    EXPECT_EQ(RunTool(*python, {"decrypt", pass, bare.string(), decrypted.string()}), 1);
}
