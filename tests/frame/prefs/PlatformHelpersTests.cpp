/*
 * Exercises small helpers around the platform: device id, locale, store address, build version,
 * scene objects, screenshots, logging and folder copying. Tests that touch the disk create a
 * PrefsFolder first, which gives them a temporary folder and points the preferences file into it.
 * Several helpers keep static state, so tests that change the region, the content root or the
 * store settings put them back at the end, or later tests would see the changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "PrefsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "frame/helpers/CameraScreenshot.h"
#include "frame/helpers/CopyDir.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/helpers/ScreenshotOnTap.h"
#include "frame/helpers/StoreURLHelper.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/prefs/DeviceLocaleHelper.h"
#include "frame/spine/BuildConfig.h"
#include "frame/spine/Debug.h"

using engine::Preferences;
using prefs_test::PrefsFolder;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, since ofstream does not, and replaces any earlier content. The
// stream is a temporary, so the file is closed when the statement ends and can be read straight
// away.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A missing file gives an empty string, so comparing the result with real text also proves that
// the file exists.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ---- Device id ----

TEST(DeviceIdHelper, MakesAnIdOnceStoresItAndKeepsReturningIt) {
    PrefsFolder folder;
    const std::string id = DeviceIdHelper::GetDeviceId();
    // A GUID in this form has 32 hex digits and 4 hyphens, which makes 36 characters.
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(engine::Guid::TryParse(id).has_value());
    // Parsing and printing again gives the canonical form, so equality shows that the id was
    // already written that way.
    EXPECT_EQ(engine::Guid::TryParse(id)->ToString(), id) << "lower-case 8-4-4-4-12";

    // Stored under "prod" + "-local_uid" and on disk at once: the login identity must survive a crash.
    PrefsFolder::Relaunch();
    EXPECT_EQ(Preferences::GetString("prod-local_uid"), id);
    EXPECT_EQ(DeviceIdHelper::GetDeviceId(), id);
    EXPECT_EQ(DeviceIdHelper::GetDeviceId(), id);
}

TEST(DeviceIdHelper, AStoredIdWinsAndAnEmptyOneIsReplaced) {
    PrefsFolder folder;
    Preferences::SetString("prod-local_uid", "id-from-an-older-install");
    // The stored text is returned as it is. It need not be a GUID, so players with an id of
    // another form keep it.
    EXPECT_EQ(DeviceIdHelper::GetDeviceId(), "id-from-an-older-install");

    Preferences::SetString("prod-local_uid", "");
    const std::string fresh = DeviceIdHelper::GetDeviceId();
    EXPECT_TRUE(engine::Guid::TryParse(fresh).has_value());
    EXPECT_EQ(Preferences::GetString("prod-local_uid"), fresh);
}

TEST(DeviceIdHelper, ThisPlatformHasNoPlatformIdsAndRandomIdsDiffer) {
    EXPECT_EQ(DeviceIdHelper::GetAndroidDeviceId(), std::nullopt);
    EXPECT_EQ(DeviceIdHelper::GetIosDeviceId(), engine::Device::PlatformDeviceId());
    EXPECT_NE(DeviceIdHelper::GetRandomID(), DeviceIdHelper::GetRandomID());
}

// ---- Locale ----

TEST(DeviceLocaleHelper, GivesTwoLetterCodesInTheirOwnCase) {
    // Both values are set in the opposite case to the expected one, so the checks prove a
    // conversion: the region goes to upper case and the language to lower case.
    engine::Device::SetRegion("br");
    engine::Device::SetSystemLanguage("PT");
    EXPECT_EQ(DeviceLocaleHelper::GetLocation(), "BR");
    EXPECT_EQ(DeviceLocaleHelper::GetLocale(), "pt");
    // The region and language belong to the whole process and would otherwise carry over to later
    // tests.
    engine::Device::ResetForTesting();
}

// ---- Store page ----

TEST(StoreURLHelper, BuildsTheDetailsPageAndRefusesUnsafeSettings) {
    EXPECT_EQ(StoreURLHelper::GetStoreUrl(),
              "https://play.google.com/store/apps/details?id=com.example.freekick");
    engine::LogCapture log;
    // Each host breaks the expected form in its own way: plain http, no host name, a path and
    // query after the host, a space, and a scheme other than https.
    for (const char* host : {"http://play.google.com", "https://", "https://evil.example/x?y=", "https://a b",
                             "javascript:alert(1)"}) {
        EXPECT_FALSE(StoreURLHelper::SetStoreHost(host)) << host;
    }
    for (const char* id : {"com.example&x=1", "a/b", "a b"})
        EXPECT_FALSE(StoreURLHelper::SetApplicationIdentifier(id));
    // Refused values must leave the earlier settings in place, so the address is still the default
    // one.
    EXPECT_EQ(StoreURLHelper::GetStoreUrl(),
              "https://play.google.com/store/apps/details?id=com.example.freekick");

    // A port after the host is allowed, and so are digits and underscores in the identifier below.
    EXPECT_TRUE(StoreURLHelper::SetStoreHost("https://store.example:8443"));
    EXPECT_TRUE(StoreURLHelper::SetApplicationIdentifier("org.test.game_2"));
    EXPECT_EQ(StoreURLHelper::GetStoreUrl(),
              "https://store.example:8443/store/apps/details?id=org.test.game_2");
    // The host and identifier outlive the test, so both go back to their defaults, which the last
    // check confirms.
    EXPECT_TRUE(StoreURLHelper::SetStoreHost(""));
    EXPECT_TRUE(StoreURLHelper::SetApplicationIdentifier(""));
    EXPECT_EQ(StoreURLHelper::GetStoreUrl(),
              "https://play.google.com/store/apps/details?id=com.example.freekick");
}

// ---- Build configuration ----

TEST(BuildConfig, VersionCodeIsZeroWhenTheFileIsMissingOrUnreadable) {
    PrefsFolder folder;  // only for its temporary folder
    const fs::path root = folder.Root() / "content";
    BuildConfig::SetContentRoot(root.string());
    EXPECT_EQ(BuildConfig::VersionCode(), 0);

    // In order: text that is not JSON, an array in place of an object, a missing key, a string, a
    // fraction, and 2^32, which is one more than 32 bits can hold.
    for (const char* text : {"not json", "[]", "{}", R"({"VersionCode":"7"})", R"({"VersionCode":1.5})",
                             R"({"VersionCode":4294967296})"}) {
        SCOPED_TRACE(text);
        Write(root / "build/BuildConfig.json", text);
        // Setting the root also drops the remembered version code. Without this call after each
        // write, the value read earlier would be returned and the new file never looked at.
        BuildConfig::SetContentRoot(root.string());
        EXPECT_EQ(BuildConfig::VersionCode(), 0);
    }

    Write(root / "build/BuildConfig.json", R"({"VersionCode": 57})");
    BuildConfig::SetContentRoot(root.string());
    EXPECT_EQ(BuildConfig::VersionCode(), 57);
    // Read once and kept.
    Write(root / "build/BuildConfig.json", R"({"VersionCode": 58})");
    // The file now says 58, but the root was not set again, so the remembered 57 is returned.
    EXPECT_EQ(BuildConfig::VersionCode(), 57);
    BuildConfig::SetContentRoot("");
}

TEST(BuildConfig, TheShippedFileHoldsAVersionCode) {
    // Reads the real content folder of the source tree, so this fails if the shipped file loses
    // its version code or the code is not positive.
    BuildConfig::SetContentRoot(std::string(GAME_SOURCE_DIR) + "/content");
    EXPECT_GT(BuildConfig::VersionCode(), 0);
    BuildConfig::SetContentRoot("");
}

// ---- Scene-object helpers and the behaviourless hooks ----

namespace {

// Counts the enable and disable callbacks, which reveals a repeated activation that activeSelf()
// alone could not show.
class EnableCounter : public engine::Behaviour {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

}  // namespace

TEST(SceneObjectExtensions, SetActiveFastOnlyActsOnAChange) {
    engine::testing::Harness harness;
    engine::GameObject* go = engine::GameObject::Create("panel");
    auto* counter = go->AddComponent<EnableCounter>();
    // Adding the component to an active object already fires OnEnable once, so the later checks
    // count from 1 and not from 0.
    ASSERT_EQ(counter->enables, 1);
    SceneObjectExtensions::SetActiveFast(go, true);
    EXPECT_EQ(counter->enables, 1);
    EXPECT_EQ(counter->disables, 0);
    SceneObjectExtensions::SetActiveFast(go, false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(counter->disables, 1);
    // The object is already inactive, so this second call must not raise OnDisable again.
    SceneObjectExtensions::SetActiveFast(go, false);
    EXPECT_EQ(counter->disables, 1);
}

TEST(SceneObjectExtensions, ResetTransformClearsTheLocalPlacement) {
    engine::testing::Harness harness;
    engine::GameObject* parent = engine::GameObject::Create("parent");
    // The parent is moved away from the origin so that local and world placement differ: once the
    // child is reset, its world position must be the parent's (5, 0, 0).
    parent->transform()->SetLocalPosition({5, 0, 0});
    engine::GameObject* child = engine::GameObject::Create("child", parent->transform());
    engine::Transform* t = child->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({10, 20, 30});
    t->SetLocalScale({2, 2, 2});
    SceneObjectExtensions::ResetTransform(t);
    EXPECT_EQ(t->localPosition(), engine::Vector3::Zero());
    EXPECT_EQ(t->localRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(t->localScale(), engine::Vector3::One());
    EXPECT_EQ(t->position(), engine::Vector3(5, 0, 0)) << "the parent is not touched";
}

TEST(Hooks, ScreenshotOnTapRemovesItsObjectAndCameraScreenshotKeepsItsDefaults) {
    engine::testing::Harness harness;
    // A Ref turns false once its object is destroyed, so it can be tested after the step, where a
    // raw pointer would dangle.
    engine::Ref<engine::GameObject> tap(engine::GameObject::Create("tap"));
    tap->AddComponent<ScreenshotOnTap>();
    harness.Step();
    EXPECT_FALSE(tap);

    auto* shot = engine::GameObject::Create("shot")->AddComponent<CameraScreenshot>();
    EXPECT_EQ(CameraScreenshot::instance(), shot);
    EXPECT_EQ(shot->resWidth, 2550);
    EXPECT_EQ(shot->resHeight, 3300);
    // Global callbacks are shared by the whole process, so registrations are dropped here before
    // another test runs.
    GlobalCallbacks::UnregisterAll();
}

TEST(Debug, PassesMessagesThroughAndAssertThrows) {
    engine::LogCapture log;
    Debug::Log("plain message");
    Debug::LogWarning(2.5);
    Debug::LogError(std::string("broken"));
    Debug::LogException(std::runtime_error("thrown"));
    Debug::LogFormat("{0} of {1:F1}", 3, 4.25);
    // 4.25 lies exactly between 4.2 and 4.3. F1 must round the half away from zero, while rounding
    // to even, as printf commonly does, would give 4.2.
    EXPECT_TRUE(log.Contains("3 of 4.3"));
    EXPECT_TRUE(log.Contains("plain message"));
    EXPECT_TRUE(log.Contains("2.5"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // LogError and LogException both count as errors, which makes two.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_NO_THROW(Debug::Assert(true));
    EXPECT_THROW(Debug::Assert(false), std::logic_error);
}

TEST(CopyDir, CopiesATreeOverwritingFilesAndStaysInsideTheSource) {
    PrefsFolder folder;  // only for its temporary folder
    const fs::path source = folder.Root() / "source";
    const fs::path target = folder.Root() / "target";
    Write(source / "a.txt", "A");
    Write(source / "sub/deeper/b.txt", "B");
    // This file exists before the copy, so finding "A" in it later proves that files are
    // overwritten.
    Write(target / "a.txt", "old");
    Write(folder.Root() / "outside/secret.txt", "S");
    // The link sits inside the source but leads to a folder beside it. Following it would bring
    // secret.txt into the target.
    fs::create_directory_symlink(folder.Root() / "outside", source / "link");

    EXPECT_TRUE(CopyDir::Copy(source.string(), target.string()));
    EXPECT_EQ(Read(target / "a.txt"), "A");
    EXPECT_EQ(Read(target / "sub/deeper/b.txt"), "B");
    EXPECT_FALSE(fs::exists(target / "link")) << "a link out of the source was followed";

    engine::LogCapture log;
    // The target lies inside the source, where a copy could run into its own output. The refusal
    // has to come before the folder is created, as the next check shows.
    EXPECT_FALSE(CopyDir::Copy(source.string(), (source / "sub/copy").string()));
    EXPECT_FALSE(fs::exists(source / "sub/copy"));
    EXPECT_FALSE(CopyDir::Copy((folder.Root() / "missing").string(), target.string()));
}
