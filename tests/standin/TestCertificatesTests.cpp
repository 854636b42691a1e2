/*
 * Checks the certificate files on disk: which are written, who may read the key, and when
 * LoadOrCreate keeps a set or makes a new one. Sets are told apart by the text of their CA file.
 */
#include <sys/stat.h>

#include "StandinTestSupport.h"

using namespace standin_test;

namespace {

TEST(TestCertificatesTest, TheKeyIsOwnerOnlyAndNoCaKeyIsLeftBehind) {
    TempFolder folder;
    auto paths = standin::TestCertificates::Create(folder / "certs");
    ASSERT_TRUE(paths);
    struct stat info {};
    ASSERT_EQ(::stat(paths->serverKeyFile.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "certs")) {
        ++files;
        // Holds both ways: the server key file must contain a private key, and no other file may.
        EXPECT_EQ(ReadFile(entry.path().string()).find("PRIVATE KEY") != std::string::npos,
                  entry.path().string() == paths->serverKeyFile)
            << entry.path();
    }
    EXPECT_EQ(files, 3u);
}

TEST(TestCertificatesTest, LoadOrCreateKeepsUsableFilesAndReplacesBrokenOnes) {
    TempFolder folder;
    const std::string dir = folder / "certs";
    auto first = standin::TestCertificates::LoadOrCreate(dir);
    ASSERT_TRUE(first);
    const std::string ca = ReadFile(first->caCertificateFile);
    auto reused = standin::TestCertificates::LoadOrCreate(dir);
    ASSERT_TRUE(reused);
    EXPECT_EQ(ReadFile(reused->caCertificateFile), ca) << "clients holding the CA file keep working";

    // One broken file is enough to renew the whole set, so the CA changes too.
    WriteFile(first->serverKeyFile, "garbage");
    auto remade = standin::TestCertificates::LoadOrCreate(dir);
    ASSERT_TRUE(remade);
    EXPECT_NE(ReadFile(remade->caCertificateFile), ca);

    // A server certificate from another CA does not pass either.
    TempFolder other;
    auto foreign = standin::TestCertificates::Create(other.Path());
    ASSERT_TRUE(foreign);
    const std::string current = ReadFile(remade->caCertificateFile);
    // The swapped-in CA is well formed but did not sign the server certificate beside it.
    WriteFile(remade->caCertificateFile, ReadFile(foreign->caCertificateFile));
    auto replaced = standin::TestCertificates::LoadOrCreate(dir);
    ASSERT_TRUE(replaced);
    EXPECT_NE(ReadFile(replaced->caCertificateFile), ReadFile(foreign->caCertificateFile));
    // Differing from both CAs shows that a new set was made, not the earlier one restored.
    EXPECT_NE(ReadFile(replaced->caCertificateFile), current);
}

}  // namespace
