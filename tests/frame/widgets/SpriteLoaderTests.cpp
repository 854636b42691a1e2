/*
 * Tests a widget that loads a sprite description from JSON and shows a spinner until it arrives.
 * The fixture writes small description files to a temporary content folder, registers that folder
 * with the asset catalogue and builds an image with its loader, spinner and default container. A
 * request is read on a worker thread and its result appears on a later frame, so tests wait
 * through Settle or hold the workers back to fix the order of events. The last test calls the JSON
 * reader directly, with no scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "frame/ui/widgets/AssetReferenceSpriteLoader.h"
#include "frame/ui/widgets/UiGenericData.h"
#include "support/WorkersHeld.h"

using namespace engine;
using widgettest::BuildScope;
using widgettest::Element;

namespace {

// Sprite descriptions shipped in a content folder of the test's own; frames of 0.25 s.
class SpriteLoaderTest : public ::testing::Test {
protected:
    // The new Guid in the folder name keeps runs at the same time from writing into each other's
    // files.
    SpriteLoaderTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("widgets-sprites-" + Guid::NewGuid().ToStringN())) {
        Platform::SetTemporaryCachePath((folder_ / "cache").string());
        Write("sprites/boots.json", R"({"id": "gear_boots_01", "width": 128, "height": 96})");
        Write("sprites/shirt.json",
              R"({"id": "gear_shirt_02", "width": 64, "height": 64, "pivot": {"x": 0, "y": 1}})");
        // Valid JSON with no id, which is what makes it fail as a sprite later on.
        Write("sprites/broken.json", R"({"width": 12})");
        AssetCatalogue::Current().AddContentFolder((folder_ / "content").string());
        // The loader shows its loading look from its creation, so the spinner and default
        // containers must be assigned before the scope closes.
        BuildScope scope;
        GameObject* go = Element("Portrait");
        spinner = Element("Spinner", go->transform());
        fallback = Element("Default", go->transform());
        image = go->AddComponent<Image>();
        loader = go->AddComponent<AssetReferenceSpriteLoader>();
        loader->loadingContainer = spinner;
        loader->defaultContainer = fallback;
        loader->imageType = Image::Type::Filled;
        // Supplies the material names that SetRewardVisualState picks from. Preview and Claimed
        // get different names so that a mix-up would show.
        loader->uiGenericData = std::make_shared<UiGenericData>();
        loader->uiGenericData->previewRewardStateData.iconMaterial = "UI-Greyscale";
        loader->uiGenericData->claimedRewardStateData.iconMaterial = "UI-Dimmed";
    }
    ~SpriteLoaderTest() override {
        Platform::SetTemporaryCachePath("");
        // The overload with an error code does not throw when a file cannot be removed. An
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void Write(const std::string& name, const std::string& text) {
        const auto path = folder_ / "content" / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and complete before a load can open it.
        std::ofstream(path) << text;
    }
    // Frames, letting file reads on workers finish first, until the loader has settled.
    bool Settle() {
        // Each round lets the workers finish first and then steps a frame, on which a finished
        // read can reach the loader. The limit of 50 rounds turns a load that never ends into a
        // false result instead of a hang.
        for (int i = 0; i < 50; ++i) {
            ThreadPool::Shared().WaitIdle();
            harness.Step();
            if (!loader->IsLoading()) return true;
        }
        return false;
    }
    float SpinnerAngle() const { return spinner->transform()->localEulerAngles().z; }

    std::filesystem::path folder_;
    // At 0.25 s a frame, four frames make a second; the spinner test counts on this.
    engine::testing::Harness harness{0.25f};
    GameObject* spinner = nullptr;
    GameObject* fallback = nullptr;
    Image* image = nullptr;
    AssetReferenceSpriteLoader* loader = nullptr;
};

TEST_F(SpriteLoaderTest, SpinsFromItsCreationUntilASpriteArrives) {
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(fallback->activeSelf());
    EXPECT_TRUE(image->preserveAspect());
    EXPECT_EQ(image->type(), Image::Type::Filled);
    harness.StepFrames(2);  // half a second of a two-second linear turn
    // Half a second of two is a quarter turn, 90 degrees. The spinner turns towards negative
    // angles, which read as 360 - 90 = 270.
    EXPECT_NEAR(SpinnerAngle(), 270.0f, 1e-2f);
    loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(image->sprite().id, "gear_boots_01");
    EXPECT_EQ(image->sprite().size(), Vector2(128, 96));
    EXPECT_FALSE(spinner->activeSelf());
    // The default container is hidden during loading and comes back when it ends, with a sprite as
    // here or without one as in the failure tests.
    EXPECT_TRUE(fallback->activeSelf());
    // Compared exactly below: a stopped turn leaves the angle untouched, while one still running
    // would add 90 degrees in two frames.
    const float stopped = SpinnerAngle();
    harness.StepFrames(2);
    EXPECT_EQ(SpinnerAngle(), stopped) << "the spinner's turn was stopped";
}

TEST_F(SpriteLoaderTest, AnImageThatShowsASpriteKeepsIt) {
    loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
    ASSERT_TRUE(Settle());
    loader->SetSprite(AssetReferenceSprite("sprites/shirt.json"));
    // Frames before and after the wait give a wrongly accepted request time to start, be read and
    // arrive, so the unchanged sprite is not just a matter of checking too early.
    harness.StepFrames(4);
    ThreadPool::Shared().WaitIdle();
    harness.StepFrames(2);
    EXPECT_EQ(image->sprite().id, "gear_boots_01");
    EXPECT_FALSE(loader->IsLoading());
}

TEST_F(SpriteLoaderTest, ALaterRequestReplacesOneInFlight) {
    {
        // While the workers are held neither file can be read, so the second request surely comes
        // while the first is still pending. They are let go at the end of the block.
        test_support::WorkersHeld held;
        loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
        loader->SetSprite(AssetReferenceSprite("sprites/shirt.json"));
    }
    ASSERT_TRUE(Settle());
    // Further frames in which a late result of the first request could still overwrite the second.
    harness.StepFrames(3);
    EXPECT_EQ(image->sprite().id, "gear_shirt_02");
    EXPECT_EQ(image->sprite().pivot, Vector2(0, 1));
}

struct FailureCase {
    const char* name;
    const char* address;
};

// Takes only the parameter interface from gtest, since the fixture already derives from Test and
// TestWithParam would bring in that base a second time.
class SpriteLoadFailureTest : public SpriteLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SpriteLoadFailureTest, StopsTheSpinnerAndShowsTheDefaultLook) {
    LogCapture log;
    loader->SetSprite(AssetReferenceSprite(GetParam().address));
    // Settling is success here too: a failed load has to end the loading state just as a finished
    // one does.
    ASSERT_TRUE(Settle()) << "the spinner must not turn for ever";
    EXPECT_FALSE(image->hasSprite());
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_TRUE(fallback->activeSelf());
    EXPECT_TRUE(log.Contains("showing the default look"));
    // Written after the content folder was registered, so the catalogue must find files that were
    // not there at that time.
    Write("sprites/late.json", R"({"id": "late"})");
    {
        test_support::WorkersHeld held;
        loader->SetSprite(AssetReferenceSprite("sprites/late.json"));
        // Checked while the workers are held, as the load could otherwise be over before the
        // question is asked.
        EXPECT_TRUE(loader->IsLoading()) << "a later request loads again";
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(image->sprite().id, "late");
}

// The rows fail for different reasons, among them a file that does not exist, one that lacks an id
// and a path that climbs out of the content folder, yet all must end in the same look.
INSTANTIATE_TEST_SUITE_P(Loads, SpriteLoadFailureTest,
                         ::testing::Values(FailureCase{"Missing", "sprites/none.json"},
                                           FailureCase{"NotASprite", "sprites/broken.json"},
                                           FailureCase{"OutsideTheContent", "../escape.json"},
                                           FailureCase{"EmptyReference", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteLoaderTest, NothingLoadsWhileTheElementIsSwitchedOff) {
    loader->gameObject()->SetActive(false);
    // A request made while the element is off is dropped and not kept for later: switching on
    // again brings back the loading look but no sprite.
    loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
    loader->gameObject()->SetActive(true);
    ThreadPool::Shared().WaitIdle();
    harness.StepFrames(3);
    EXPECT_FALSE(image->hasSprite());
    EXPECT_TRUE(loader->IsLoading()) << "still waiting for a sprite to be asked for";
}

TEST_F(SpriteLoaderTest, ALoadCutShortBySwitchingOffCanBeAskedForAgain) {
    {
        test_support::WorkersHeld held;
        loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
        // Switched off before the workers are released, so the read cannot have delivered anything
        // yet.
        loader->gameObject()->SetActive(false);
    }
    // The abandoned read is given time to finish while the element is still off; its result must
    // not turn up after the element is switched on again.
    ThreadPool::Shared().WaitIdle();
    harness.StepFrames(2);
    loader->gameObject()->SetActive(true);
    harness.StepFrames(2);
    EXPECT_FALSE(image->hasSprite());
    loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(image->sprite().id, "gear_boots_01");
}

TEST_F(SpriteLoaderTest, ResetClearsTheImageAndTheLoadingLook) {
    // Called first on a loader that was never given a request, where it must end the loading look
    // it was created with.
    loader->ResetState();
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(spinner->activeSelf());
    loader->SetSprite(AssetReferenceSprite("sprites/boots.json"));
    ASSERT_TRUE(Settle());
    loader->ResetState();
    EXPECT_FALSE(image->hasSprite());
    EXPECT_TRUE(fallback->activeSelf());
    // Accepted because the reset emptied the image; with the boots still showing, this request
    // would be ignored.
    loader->SetSprite(AssetReferenceSprite("sprites/shirt.json"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(image->sprite().id, "gear_shirt_02") << "an empty image takes a sprite again";
}

TEST_F(SpriteLoaderTest, RewardStatesPickTheirMaterials) {
    loader->SetRewardVisualState(RewardVisualStateEnum::Preview);
    EXPECT_EQ(image->material(), "UI-Greyscale");
    loader->SetRewardVisualState(RewardVisualStateEnum::Claimed);
    EXPECT_EQ(image->material(), "UI-Dimmed");
    // A value with no matching state. Claimed was set just before, so its material staying in
    // place shows that nothing was touched.
    loader->SetRewardVisualState(static_cast<RewardVisualStateEnum>(7));
    EXPECT_EQ(image->material(), "UI-Dimmed") << "an unknown state changes nothing";
    loader->SetRewardVisualState(RewardVisualStateEnum::Active);
    EXPECT_EQ(image->material(), "");
}

TEST(SpriteDescriptionTest, ReadsIdSizeAndPivotAndRefusesAnythingElse) {
    // Pivot and size are optional, as files elsewhere in these tests load without them, but a
    // field that is present must be well formed.
    const auto full = AssetReferenceSpriteLoader::ReadSprite(
        nlohmann::json::parse(R"({"id": "a", "width": 2, "height": 3, "pivot": {"x": 0.25, "y": 1}})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->id, "a");
    EXPECT_EQ(full->size(), Vector2(2, 3));
    EXPECT_EQ(full->pivot, Vector2(0.25f, 1));
    // Each string parses as JSON, so the refusal comes from ReadSprite: not an object, an empty
    // id, a number as id, a width that is text, and a pivot without its y.
    for (const char* bad : {R"([])", R"({"id": ""})", R"({"id": 5})", R"({"id": "a", "width": "wide"})",
                            R"({"id": "a", "pivot": {"x": 1}})"})
        EXPECT_FALSE(AssetReferenceSpriteLoader::ReadSprite(nlohmann::json::parse(bad))) << bad;
}

}  // namespace
