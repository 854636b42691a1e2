#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When a step of the intro match's coach starts.
enum class TutorialEnterTrigger {
    Direct = 0,
    Subsequent = 1,  // right after the step before
    PlayerShotStarts = 2,
    OpponentShotStarts = 3,
    MatchFinished = 4,
};

// When it ends.
enum class TutorialExitTrigger {
    Tap = 0,
    PlayerShotComplete = 1,    // the local player scores
    OpponentShotComplete = 2,  // the opponent does not
};

enum class TutorialAnchor {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
};

enum class TutorialHandAnimation {
    None = 0,
    StraightLeft = 1,
    StraightRight = 2,
    CurvedLeft = 3,
    CurvedRight = 4,
};

// The steps of the intro match's coach, in order. Shipped as content/match/ConfigMatchTutorial.json; the
// enumerations travel by member name.
class ConfigMatchTutorial {
public:
    static constexpr std::string_view DefaultPath = "match/ConfigMatchTutorial.json";

    // Where the coach's bubble docks on the screen (the tutorial panel's dock areas).
    enum class DockArea {
        Middle = 0,
        Top = 1,
        Bottom = 2,
    };

    struct TutorialActorAndAnchor {
        TutorialAnchor anchor = TutorialAnchor::TopLeft;
    };

    struct TutorialStepData {
        TutorialEnterTrigger enterTrigger = TutorialEnterTrigger::Direct;
        TutorialExitTrigger exitTrigger = TutorialExitTrigger::Tap;
        bool enableText = true;
        std::string message;  // text id of the bubble
        std::vector<TutorialActorAndAnchor> actorsAndAnchors;
        bool blockInput = false;
        DockArea dockArea = DockArea::Middle;
        TutorialHandAnimation handAnimationType = TutorialHandAnimation::None;
    };

    std::vector<TutorialStepData> tutorialSteps;

    // The asset or nothing, with the reason in `error`: values of the wrong type, unknown member names and
    // a shown step without a text id are refused, and so is a step that blocks input and waits for a shot.
    static std::optional<ConfigMatchTutorial> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<ConfigMatchTutorial> Load(const std::string& path, std::string& error);
    // The shipped asset; failures are logged too.
    static std::optional<ConfigMatchTutorial> LoadShipped(std::string& error);
};
