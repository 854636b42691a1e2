#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/models/ArenaRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

class AzureSdk;

// What a bubble stands for; a bit each.
enum class NotificationTrigger : std::uint32_t {
    None = 0,
    NewShoe = 1,
    NewFootball = 2,
    NewCharacter = 4,
    ShoeUpgrade = 8,
    FootbalUpgrade = 16,
    CharacterUpgrade = 32,
    NewLeague = 64,
    TournamentAvailable = 128,
    ParticipatingInTournament = 256,
    NewTournamentPhase = 512,
    NewMessage = 2048,
    NewSpecialOffers = 4096,
    FreeBagAvailable = 8192,
    NewCareerLevel = 16384,
    NewCareerReward = 32768,
    NewMission = 65536,
    MissionToClaim = 131072,
    NewBattlePass = 262144,
    BattlePassClaim = 524288,
    DailyMissionToClaim = 1048576,
    WeeklyMissionToClaim = 2097152,
    DailyChallengeAccuracy = 4194304,
    DailyChallengeCurve = 8388608,
    DailyChallengePower = 16777216,
};

constexpr NotificationTrigger operator|(NotificationTrigger a, NotificationTrigger b) {
    return static_cast<NotificationTrigger>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

enum class DotColor : std::int32_t { Green = 0, Yellow = 1, Red = 2 };

// The one place that decides which bubbles exist: triggers with their item ids (an id-less entry is an
// empty optional, each counting once), fed from the player's tournaments, missions and daily challenges,
// kept across launches in the preferences and announced on GlobalCallbacks::OnNotificationsDotUpdated.
// A stored value that is not JSON is discarded; unknown trigger names are skipped. An emptied store is
// written as empty, so cleared bubbles stay cleared. Main thread only.
class NotificationDotsManager : public PersistentSingleton<NotificationDotsManager> {
public:
    using Ids = std::vector<std::optional<std::string>>;

    static constexpr const char* PreferenceKey = "notificationDotsPPKey";
    static constexpr std::uint32_t RedMask = 0x1FAFAC0;
    static constexpr std::uint32_t YellowMask = 0x50107;
    static constexpr std::uint32_t clearedAutomatically = 0xA9138;

    std::map<NotificationTrigger, Ids> triggerIds;
    bool tournamentDotOncePerSession = true;

    int GetTriggerCount(NotificationTrigger mask, const std::string& id, DotColor& color) const;
    static DotColor GetColor(NotificationTrigger trigger);
    void ClearTrigger(NotificationTrigger mask, const std::string& id);
    void RemoveDot(NotificationTrigger trigger, const std::string& id);
    void AddDot(NotificationTrigger trigger, const std::string& id);
    std::optional<std::string> GetFirstNewUnlockedCharacter() const;
    void RaiseChangedEvent();

    void Load();
    void Save() const;
    // The store as stored, and read back (nullopt for text that is not a JSON object).
    static std::string Serialize(const std::map<NotificationTrigger, Ids>& store);
    static std::optional<std::map<NotificationTrigger, Ids>> Parse(const std::string& text);
    static const char* Name(NotificationTrigger trigger);

    // The profile feed: new and upgradable gear and characters, career level rises and claimable career
    // rewards, against the profile seen last.
    void OnProfileUpdated();
    void OnTournamentEventStateUpdated();
    void OnShopRefreshed();
    void OnMissionProgressChanged();
    // One frame of the daily-challenge watch.
    void CheckDailyChallenges();

protected:
    void OnAwake() override;
    void Start() override;
    // Saves, then forgets the store.
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine Initialize();
    engine::Routine WatchDailyChallenges();
    void Drop(NotificationTrigger trigger) { triggerIds.erase(trigger); }
    void Unsubscribe();

    void CheckNewGear(const Online::Server::Models::GameProfile& cached,
                      const Online::Server::Models::GameProfile& current,
                      const Online::Server::Models::PublicGameConfig& config);
    void CheckNewCharacters(const Online::Server::Models::GameProfile& cached,
                            const Online::Server::Models::GameProfile& current,
                            const Online::Server::Models::PublicGameConfig& config);
    void CheckGearUpgrades(const Online::Server::Models::GameProfile& current,
                           const Online::Server::Models::PublicGameConfig& config);
    void CheckCharacterUpgrades(const Online::Server::Models::GameProfile& current,
                                const Online::Server::Models::PublicGameConfig& config);
    void CheckCareerProgress(const Online::Server::Models::ArenaProfile& cached,
                             const Online::Server::Models::ArenaProfile& current,
                             const Online::Server::Models::PublicGameConfig& config);
    void CheckCareerRewards(const Online::Server::Models::ArenaProfile* cached,
                            const Online::Server::Models::ArenaProfile& current,
                            const Online::Server::Models::PublicGameConfig& config);

    bool subscribedShop_ = false;
    // The profile seen last (a copy: the managers change the cached profile in place).
    std::optional<Online::Server::Models::GameProfile> gameProfileCache;
    std::weak_ptr<AzureSdk> profileSource_;
};
