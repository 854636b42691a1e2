#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/models/ProfileRecords.h"

// A tutorial step asked to be shown, with its text when it has one.
class FtueTextDescription {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    FtueStep step = FtueStep::StepNone;
    std::optional<std::string> mainText;                 // none for a request without text
    std::optional<std::vector<std::string>> parameters;  // none for a request without text
};

// The first-time tutorial: which steps the player has completed (the server's tutorial profile, recorded
// locally at once and sent on), a message board between the screens that ask for a step to be shown or
// hidden and the hint popups that show them, whether the intro match is due, and which gear the gear
// tutorial points at. Main thread only.
class FTUEManager : public PersistentSingleton<FTUEManager> {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    enum class GearStatus : std::int32_t { None = 0, Shoe = 1, Ball = 2 };

    // True from the start of the intro match until its end-of-match screen opens.
    bool introMatchStarted = false;

    static GenericVoidDelegate<FtueStep> StepCompletedEvent;
    static GenericVoidDelegate<FtueStep> ShowFtueStepEvent;
    static GenericVoidDelegate<const FtueTextDescription*> ShowFtueStepWithTextEvent;
    static GenericVoidDelegate<FtueStep> HideFtueStepEvent;
    static GenericVoidDelegate<std::int32_t> GameplayFtueStepEvent;
    static GenericVoidDelegate<FtueStep> BlockFtueStepEvent;
    static GenericVoidDelegate<FtueStep> UnblockFtueStepEvent;

    // The session owner holds a tutorial profile and the manager hub exists.
    bool IsReady() const { return isReady_; }

    // The cached profile says the intro match has not been played; false without a profile.
    bool ShouldPlayIntroMatch() const;
    void IntroMatchStarted() { introMatchStarted = true; }
    void MatchFinished() { introMatchStarted = false; }

    bool IsStepCompleted(FtueStep step) const;
    // Records the step in the cached profile, sends it to the server (errors to the default handler) and
    // raises StepCompletedEvent, all before the server answers; a completed step does nothing.
    void RequestCompleteStep(FtueStep step);
    void RequestShowStep(FtueStep step);
    void RequestShowStepWithText(FtueStep step, const std::string& text,
                                 const std::vector<std::string>& parameters);
    void RequestHideStep(FtueStep step);
    void RequestHideAndCompleteStep(FtueStep step);
    bool IsStepShown(FtueStep step) const { return showRequests_.contains(step); }
    // The request for that step, taken off the board; null when there is none.
    std::shared_ptr<FtueTextDescription> GetStepIfRequestedAndRemove(FtueStep step);

    // Sends the in-match tutorial step reached.
    void TrackGameplayFtueStep(std::int32_t step);
    // Forgets the completed steps on the server (developer panel).
    void ResetAll();

    // Whether to start the gear tutorial: after the name change and before the gear step; a player who has
    // equipped a non-starter ball or shoe completes the gear step instead.
    bool CheckShowGearFtue();
    // The first owned gear above level 1 (or at level 1 with shards), as the type of its model.
    std::pair<GearStatus, std::optional<std::string>> GetGearStatus() const;

protected:
    void OnAwake() override {}
    void Start() override;
    void ResetInstance() override { isReady_ = false; }

private:
    engine::Routine Init();
    engine::Routine SendStep(FtueStep step);
    engine::Routine SendGameplayStep(std::int32_t step);
    engine::Routine SendReset();

    bool isReady_ = false;
    std::map<FtueStep, std::shared_ptr<FtueTextDescription>> showRequests_;
};
