// Heap held by the character and gear models over a session: 100 matches' model loads (two attackers, a
// keeper and a ball each) with a soft reboot after every tenth match. With the loaders' session caches the
// heap after each reboot stays flat; the comparison keeps one handle per match load for ever.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/GearLoadingManager.h"
#include "scenes/kit/ModelTemplates.h"

namespace {

using GearType = Online::Server::Models::GearType;

// 100 matches with a reboot after every 10 give ten heap samples; the counter names "reboot_1" and
// "reboot_10" rely on that.
constexpr int kMatches = 100;
constexpr int kMatchesPerReboot = 10;
// PlayMatch indexes these three lists with the fixed moduli 4, 3 and 2, so a change in a list's
// length needs the same change there.
const char* const kCharacters[] = {"Male_Human", "Female_Human", "Fox_Hybrid", "Knight_Human"};
const char* const kKeepers[] = {"GK_Rookie", "GK_Regular", "GK_Pro"};
const char* const kBalls[] = {"Item_Gear_Ball_Starter", "Ball_Comet"};

// Counts the bytes malloc has handed out and not got back, so memory the allocator keeps after a
// free does not look like growth, as it could in the resident size.
double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// Alternates between draining the thread pool and stepping a frame, so a load can progress through
// both background work and frame updates. It gives up waiting after 100 rounds.
template <class T>
T Await(engine::testing::Harness& harness, const engine::Task<T>& task) {
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
        engine::ThreadPool::Shared().WaitIdle();
        harness.Step();
    }
    return task.Result();
}

// Plain pointers to components on root. Destroying root ends both loaders, so the whole struct
// must then be replaced through MakeLoaders.
struct Loaders {
    CharacterLoadingManager* characters = nullptr;
    GearLoadingManager* gear = nullptr;
    engine::GameObject* root = nullptr;
};

// The loaders as the first scene makes them (again after each reboot).
Loaders MakeLoaders() {
    std::string error;
    Loaders loaders;
    loaders.root = engine::GameObject::Create("Loaders");
    loaders.characters = loaders.root->AddComponent<CharacterLoadingManager>();
    loaders.characters->characterData =
        std::make_shared<const CharacterData>(*CharacterData::LoadShipped(error));
    loaders.gear = loaders.root->AddComponent<GearLoadingManager>();
    loaders.gear->gearData = std::make_shared<const GearData>(*GearData::LoadShipped(error));
    return loaders;
}

// One match's models placed and gone again; `keep` collects uncached handles (the comparison).
void PlayMatch(engine::testing::Harness& harness, Loaders& loaders, int match,
               std::vector<engine::AssetOperation>* keep) {
    // The local character changes every match and the opponent every fourth, so 16 matches run
    // through all pairs. Match 5 gives 5 % 4 = 1 and 5 / 4 = 1, Female_Human twice, and the
    // opponent then takes the alternative skin.
    const std::string local = kCharacters[match % 4];
    const std::string opponent = kCharacters[(match / 4) % 4];
    const std::string opponentSkin =
        local == opponent ? CharacterData::OpponentAltSkin : CharacterData::MainSkin;
    std::vector<std::optional<engine::LoadedTemplate>> models;
    if (keep == nullptr) {
        models.push_back(
            Await(harness, loaders.characters->LoadInGameCharacterAsync(local, CharacterData::MainSkin)));
        models.push_back(
            Await(harness, loaders.characters->LoadInGameCharacterAsync(opponent, opponentSkin)));
        models.push_back(Await(harness, loaders.characters->LoadGoalKeeperAsync(kKeepers[match % 3])));
        models.push_back(Await(harness, loaders.gear->LoadGearAsync(kBalls[match % 2], GearType::Ball)));
    } else {
        // The comparison goes past the loaders to the template cache's Load, with the addresses
        // looked up in the same character data. It loads two characters and a keeper but no ball,
        // so it adds three handles a match.
        const CharacterData& data = *loaders.characters->characterData;
        for (const std::string& address :
             {data.Characters.at(local).skinPrefabsDict.at(CharacterData::MainSkin),
              data.Characters.at(opponent).skinPrefabsDict.at(opponentSkin),
              data.Goalkeepers.at(kKeepers[match % 3]).GoalkeeperRef()}) {
            auto handle = Await(harness, ModelTemplateCache<std::string>::Load(address));
            models.push_back(handle.Result());
            // The copy lives in the session's list, which no reboot empties, so the handle is held
            // until the session ends.
            keep->push_back(handle);
        }
    }
    // Models that came back empty are skipped. The others stand in the scene for three frames, and
    // one more frame runs after the Destroy calls so that the removal is dealt with before the
    // next match.
    std::vector<engine::GameObject*> placed;
    for (const auto& model : models)
        if (model) placed.push_back(model->Instantiate());
    harness.StepFrames(3);
    for (engine::GameObject* object : placed) engine::Destroy(object);
    harness.Step();
}

// One iteration is a whole session with its own harness. The flag picks the loaders' caches or the
// growing list of handles; reboots and measurements are the same for both.
void Session(benchmark::State& state, bool cached) {
    for (auto _ : state) {
        engine::testing::Harness harness;
        engine::Platform::SetTemporaryCachePath("/tmp/freekick-bench-models");
        scenes::RegisterModelTemplates(harness.runtime().Service<engine::AssetCatalogue>());
        // Declared after the harness, so the kept handles are released before the runtime they
        // came from is destroyed.
        std::vector<engine::AssetOperation> kept;
        std::vector<double> heapAfterReboot;
        double handlesAtPeak = 0;
        Loaders loaders = MakeLoaders();
        for (int match = 0; match < kMatches; ++match) {
            PlayMatch(harness, loaders, match, cached ? nullptr : &kept);
            if ((match + 1) % kMatchesPerReboot != 0) continue;
            // Taken before the reboot is announced, while the loaders still hold what they
            // gathered since the last one. In the comparison the kept list alone reaches 300 after
            // 100 matches.
            const double held = static_cast<double>(loaders.characters->inGameHandles().size() +
                                                    loaders.characters->goalkeeperHandles().size() +
                                                    loaders.gear->gearHandles().size() + kept.size());
            handlesAtPeak = std::max(handlesAtPeak, held);
            // The order matters: the reboot is announced while the old loaders still exist, then
            // they are destroyed and given two frames to go. The heap is read once new loaders
            // stand, so each sample includes one fresh set.
            GlobalCallbacks::OnRebootGame.NotifyAction();
            engine::Destroy(loaders.root);
            harness.StepFrames(2);
            loaders = MakeLoaders();
            harness.Step();
            heapAfterReboot.push_back(HeapInUse());
        }
        // The first sample is the baseline, so what the first ten matches allocate once and keep
        // does not count as growth.
        state.counters["heap_after_reboot_1_KiB"] = heapAfterReboot.front() / 1024.0;
        state.counters["heap_after_reboot_10_KiB"] = heapAfterReboot.back() / 1024.0;
        state.counters["growth_reboot_1_to_10_KiB"] =
            (heapAfterReboot.back() - heapAfterReboot.front()) / 1024.0;
        state.counters["handles_held_at_peak"] = handlesAtPeak;
        // Read before the last loaders are destroyed, so their objects are part of the figure.
        state.counters["live_objects_at_end"] = static_cast<double>(engine::LiveObjectCount());
        engine::Destroy(loaders.root);
        harness.Step();
        // The path is a process-wide setting, so it is cleared before the next session sets it
        // again.
        engine::Platform::SetTemporaryCachePath("");
    }
}

void BM_ModelLoadsWithSessionCaches(benchmark::State& state) {
    Session(state, true);
}
void BM_ModelLoadsWithAHandlePerMatch(benchmark::State& state) {
    Session(state, false);
}
// A single iteration is fixed because one session already holds 100 matches, and Session's
// counters describe one session, not an average.
BENCHMARK(BM_ModelLoadsWithSessionCaches)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelLoadsWithAHandlePerMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
