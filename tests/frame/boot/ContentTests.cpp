/*
 * Checks content loading by catalogue address, first through DLCManager and then for template sets
 * listed in JSON files. A DLCManager load is a routine that waits for the start-up's catalogue
 * check and reports through completionEvent, an optional shared flag and, on request, a popup. The
 * template-set tests write a temporary content folder, register it with the catalogue and wait for
 * tasks that take turns on one shared semaphore. Work can finish on worker threads, so the tests
 * step frames and settle jobs until a routine or task has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/crypto/Guid.h"
#include "engine/tasks/ThreadPool.h"
#include "frame/boot/AssetReferenceDataHolder.h"
#include "frame/boot/AssetReferenceLoaderUtils.h"
#include "frame/boot/BootTestSupport.h"
#include "frame/boot/DLCManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/DownloaderPopupBehaviour.h"

namespace boot_test {
namespace {

class ContentTest : public BootWorld {
protected:
    void SetUp() override { harness.LoadScene("Start"); }

    // With the texts its catalogue check waits for; without a static-content server the check fails at once,
    // which ends the manager's start-up.
    DLCManager* MakeContentManager() {
        // A test that has already made the localization manager keeps it, so no second one is
        // created.
        if (!LocalizationManager::exists()) Make<LocalizationManager>("LocalizationManager");
        return Make<DLCManager>("DLCManager");
    }

    std::vector<BlockingPopupBehaviour*> BlockingPopups() const {
        return test_support::OpenPopups<BlockingPopupBehaviour>();
    }
};

// The step is relative to the value last shown. After 0.02 the next value must exceed 0.021, so
// 0.0205 is held back and 0.03 is shown. After 0.96 the bar would be 1.008, so even 1.0 stays
// hidden, while after 0.95 it is 0.9975 and 1.0 gets through. With nothing shown yet the bar is 0,
// which 0 itself does not exceed.
TEST(DownloadProgressTest, TheShownProgressMovesOnlyBySteepsOfMoreThanFivePercent) {
    struct Case {
        float fraction;
        float lastShown;
        bool shown;
    };
    const std::vector<Case> cases{
        {0.02f, 0.0f, true},      // the first non-zero value
        {0.0205f, 0.02f, false},  // below 0.02 x 1.05
        {0.03f, 0.02f, true},    {0.0f, 0.0f, false}, {1.0f, 0.96f, false}, {1.0f, 0.95f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DLCManager::ShouldShowProgress(c.fraction, c.lastShown), c.shown)
            << c.fraction << " " << c.lastShown;
}

TEST_F(ContentTest, LocalContentCompletesAtOnceWithoutAPopup) {
    MakeFactory();
    DLCManager* content = MakeContentManager();
    std::vector<bool> completions;
    int progressEvents = 0;
    content->completionEvent.Subscribe([&](bool ok) { completions.push_back(ok); });
    content->progressEvent.Subscribe([&](float) { ++progressEvents; });
    // Shared with the routine, which writes the outcome here in addition to raising
    // completionEvent.
    auto succeeded = std::make_shared<bool>(false);
    const engine::RoutineHandle loading =
        content->StartRoutine(content->LoadAssetWithProgress("arena/Arena_Zero", true, succeeded));
    // The routine may still be running or may have ended inside StartRoutine, and both are fine.
    // What must not happen is a download still being flagged after the routine is over.
    EXPECT_FALSE(content->IsDownloading() && !loading.IsRunning());
    ASSERT_TRUE(StepUntil([&] { return !loading.IsRunning(); }, 20));
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(*succeeded);
    // A popup was allowed by the true argument, but local content has nothing to download, so
    // neither progress nor the downloader popup appears.
    EXPECT_EQ(progressEvents, 0);
    EXPECT_EQ(content->downloaderPopup(), nullptr);
    EXPECT_FALSE(content->IsDownloading());
}

// A load asked for while the start-up's catalogue check has not ended (here it waits for the texts) waits
// for it, since downloadable addresses are known only afterwards.
TEST_F(ContentTest, ALoadAskedBeforeTheCatalogueCheckEndsWaitsForIt) {
    MakeFactory();
    // Made directly instead of through MakeContentManager, which would supply the texts and let
    // the check end.
    DLCManager* content = Make<DLCManager>("DLCManager");
    std::vector<bool> completions;
    content->completionEvent.Subscribe([&](bool ok) { completions.push_back(ok); });
    const engine::RoutineHandle loading =
        content->StartRoutine(content->LoadAssetWithProgress("arena/Arena_Zero", true));
    // Twenty frames of 0.05 s give the load a full second in which it could wrongly finish.
    Step(20);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(loading.IsRunning());
    // Supplies the texts, so the check can end. It fails for lack of a server, yet the local load
    // still succeeds: the load needs the check to be over, not to have passed.
    Make<LocalizationManager>("LocalizationManager");
    ASSERT_TRUE(StepUntil([&] { return !loading.IsRunning(); }, 60));
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(ContentTest, ContentThatCannotBeFoundFailsWithThePopupOnlyWhenAsked) {
    MakeFactory();
    DLCManager* content = MakeContentManager();
    // The pass without a popup comes first, because a popup left open by the other pass would
    // spoil its count of zero.
    for (const bool withPopup : {false, true}) {
        std::vector<bool> completions;
        const std::uint64_t id =
            content->completionEvent.Subscribe([&](bool ok) { completions.push_back(ok); });
        const engine::RoutineHandle loading =
            content->StartRoutine(content->LoadAssetWithProgress("arena/nowhere", withPopup));
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 20));
        // Leaves the popup two frames to come up before it is counted.
        Step(2);
        // The handler refers to this pass's vector, so it has to go before the vector does.
        content->completionEvent.Unsubscribe(id);
        EXPECT_EQ(completions, std::vector<bool>{false}) << withPopup;
        EXPECT_EQ(SimplePopups(DLCManager::DownloadFailedText).size(), withPopup ? 1u : 0u) << withPopup;
    }
}

TEST_F(ContentTest, AFailedCatalogueCheckShowsTheBlockingPopupAndStillEndsTheStartUp) {
    MakeFactory();
    DLCManager* content = MakeContentManager();
    // No static-content server is set, so the check cannot succeed.
    ASSERT_TRUE(StepUntil([&] { return content->IsInitialized(); }, 60));
    Settle();
    // The two flags differ: IsInitialized tells that the start-up has ended, IsCatalogUpdated that
    // the check succeeded. Waiting on the second would never end here.
    EXPECT_FALSE(content->IsCatalogUpdated());
    Step(2);
    const std::vector<BlockingPopupBehaviour*> popups = BlockingPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->description->text(), DLCManager::CatalogueCheckFailedText);

    // A reboot rebuilds the manager: its popup must not stay behind on the factory, which survives.
    engine::DestroyImmediate(content->gameObject());
    // One second of frames for the popup to close after its manager is gone.
    Step(20);
    EXPECT_TRUE(BlockingPopups().empty());
}

// ---- Template sets ----

class TemplateSetTest : public BootWorld {
protected:
    void SetUp() override {
        harness.LoadScene("Start");
        std::filesystem::create_directories(folder / "sets");
        // Three entries, of which tpl/missing is never registered as a template below, so that one
        // cannot load.
        Write("sets/cards.json", R"({"assetReferenceDictionary": [
            {"name": "card", "address": "tpl/card"},
            {"name": "missing", "address": "tpl/missing"},
            {"name": "badge", "address": "tpl/badge"}]})");
        Write("sets/other.json",
              R"({"assetReferenceDictionary": [{"name": "badge", "address": "tpl/badge"}]})");
        // Well-formed JSON without the assetReferenceDictionary key: the file can be found and
        // parsed, but gives no data holder.
        Write("sets/broken.json", R"({"entries": []})");
        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
        // Lets the tests name their files relative to the folder, as in sets/cards.json.
        catalogue.AddContentFolder(folder.string());
        engine::Templates::Register("CardTemplate", [](engine::GameObject&) {});
        engine::Templates::Register("BadgeTemplate", [](engine::GameObject&) {});
        catalogue.RegisterTemplate("tpl/card", "CardTemplate");
        catalogue.RegisterTemplate("tpl/badge", "BadgeTemplate");
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }

    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load can read it.
        std::ofstream(folder / relative) << text;
    }

    using Set = std::shared_ptr<LoadAssetObject<AssetReferenceDataHolder>>;

    // Runs a load to its end, for at most 50 frames, settling worker jobs before each one. A task
    // that failed or never ended is reported as a test failure and gives null, so a null without a
    // failure means the task itself returned null.
    Set Finish(const engine::Task<Set>& task) {
        for (int i = 0; i < 50 && !task.IsCompleted(); ++i) {
            Settle();
            Step();
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    // The fresh GUID keeps test runs at the same time out of each other's files.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("freekick-sets-" + engine::Guid::NewGuid().ToStringN());
};

// The set carries two lists: the entries as the file has them, with all three names, and the
// templates that did load, with two. Both are compared in order, so the gap left by the missing
// one must not reorder the rest.
TEST_F(TemplateSetTest, ASetKeepsItsOrderAndLeavesOutTemplatesThatCannotLoad) {
    const Set set = Finish(
        AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>("sets/cards.json"));
    ASSERT_NE(set, nullptr);
    std::vector<std::string> listed;
    for (const auto& [name, address] : set->originalAssetData.assetReferenceDictionary)
        listed.push_back(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"card", "missing", "badge"}));
    std::vector<std::string> loaded;
    for (const auto& [name, address] : set->loadedTemplates) loaded.push_back(name + "=" + address);
    EXPECT_EQ(loaded, (std::vector<std::string>{"card=tpl/card", "badge=tpl/badge"}));
}

// Neither an absent file nor unusable content counts as a failed task: Finish checks that each
// completes successfully, with null as its result.
TEST_F(TemplateSetTest, ADataAssetThatCannotBeLoadedOrReadGivesNothing) {
    EXPECT_EQ(Finish(AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>(
                  "sets/none.json")),
              nullptr);
    EXPECT_EQ(Finish(AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>(
                  "sets/broken.json")),
              nullptr);
    EXPECT_EQ(AssetReferenceLoaderUtils::loadAssetsSemaphore().CurrentCount(), 1) << "the gate is given back";
}

TEST_F(TemplateSetTest, TwoSetsStartedTogetherLoadTheirDataAssetsOneAfterTheOther) {
    engine::AsyncSemaphore& gate = AssetReferenceLoaderUtils::loadAssetsSemaphore();
    // Every worker held busy, so the first set's file read cannot end before the checks below (a read
    // that ends at once lets the first set finish in its own call).
    engine::ThreadPool& pool = engine::ThreadPool::Shared();
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // The jobs hold this local by reference, but touch it only before they block. Once the count
    // reaches the number of workers, no job uses it again.
    std::atomic<unsigned> holding{0};
    for (unsigned i = 0; i < pool.WorkerCount(); ++i)
        pool.Submit([released, &holding] {
            // Counted before blocking. A blocked job occupies its worker, so as many jobs as
            // workers leave none free for a file read.
            ++holding;
            released.wait();
        });
    while (holding.load() < pool.WorkerCount()) std::this_thread::yield();
    // Both calls are made without a frame in between, so taking the gate and queueing for it must
    // happen inside the calls themselves.
    const auto first =
        AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>("sets/cards.json");
    const auto second =
        AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>("sets/other.json");
    EXPECT_EQ(gate.CurrentCount(), 0) << "the first holds the gate";
    EXPECT_EQ(gate.WaitingCount(), 1) << "the second waits for it";
    // Has to come before Finish, which waits for worker jobs that could otherwise never end. One
    // value releases every copy of the shared future.
    release.set_value();
    const Set a = Finish(first);
    const Set b = Finish(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Only the badge is listed in sets/other.json, so the second set got its own data and not the
    // first one's three entries.
    EXPECT_EQ(b->loadedTemplates.size(), 1u);
    EXPECT_EQ(gate.CurrentCount(), 1);
    EXPECT_EQ(gate.WaitingCount(), 0);
}

}  // namespace
}  // namespace boot_test
