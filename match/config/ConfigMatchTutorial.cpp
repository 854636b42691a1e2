/*
 * Turns the coach's list of steps from JSON into a ConfigMatchTutorial and refuses steps that
 * break a rule between two of their fields. Load passes the file through ConfigReader::LoadAsset,
 * which parses it and hands the document to FromJson. FromJson has ReadStep fill one step per list
 * element and checks the steps once the whole list is read. The tables below link the texts in the
 * asset to the enumerators, so an enumerator without a row cannot be named by an asset.
 */
#include "match/config/ConfigMatchTutorial.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"

namespace {

// The enumerator comes first and its text second, the shape ConfigReader::Enum takes.
template <class E>
using Names = std::vector<std::pair<E, std::string_view>>;

// Texts are compared exactly, so "direct" is refused; the message then lists these texts in table
// order.
const Names<TutorialEnterTrigger> kEnterTriggers{
    {TutorialEnterTrigger::Direct, "Direct"},
    {TutorialEnterTrigger::Subsequent, "Subsequent"},
    {TutorialEnterTrigger::PlayerShotStarts, "PlayerShotStarts"},
    {TutorialEnterTrigger::OpponentShotStarts, "OpponentShotStarts"},
    {TutorialEnterTrigger::MatchFinished, "MatchFinished"}};
const Names<TutorialExitTrigger> kExitTriggers{
    {TutorialExitTrigger::Tap, "Tap"},
    {TutorialExitTrigger::PlayerShotComplete, "PlayerShotComplete"},
    {TutorialExitTrigger::OpponentShotComplete, "OpponentShotComplete"}};
const Names<TutorialAnchor> kAnchors{{TutorialAnchor::TopLeft, "TopLeft"},
                                     {TutorialAnchor::TopRight, "TopRight"},
                                     {TutorialAnchor::BottomLeft, "BottomLeft"},
                                     {TutorialAnchor::BottomRight, "BottomRight"}};
const Names<ConfigMatchTutorial::DockArea> kDockAreas{{ConfigMatchTutorial::DockArea::Middle, "Middle"},
                                                      {ConfigMatchTutorial::DockArea::Top, "Top"},
                                                      {ConfigMatchTutorial::DockArea::Bottom, "Bottom"}};
const Names<TutorialHandAnimation> kHands{{TutorialHandAnimation::None, "None"},
                                          {TutorialHandAnimation::StraightLeft, "StraightLeft"},
                                          {TutorialHandAnimation::StraightRight, "StraightRight"},
                                          {TutorialHandAnimation::CurvedLeft, "CurvedLeft"},
                                          {TutorialHandAnimation::CurvedRight, "CurvedRight"}};

// A key the element leaves out keeps the default from TutorialStepData. After the first problem
// the remaining calls of the chain change nothing.
void ReadStep(ConfigReader& reader, ConfigMatchTutorial::TutorialStepData& step) {
    using Anchor = ConfigMatchTutorial::TutorialActorAndAnchor;
    reader.Enum("enterTrigger", kEnterTriggers, step.enterTrigger)
        .Enum("exitTrigger", kExitTriggers, step.exitTrigger)
        .Bool("enableText", step.enableText)
        .Text("message", step.message)
        .List<Anchor>(
            "actorsAndAnchors", step.actorsAndAnchors,
            [](ConfigReader& entry, Anchor& anchor) { entry.Enum("anchor", kAnchors, anchor.anchor); })
        .Bool("blockInput", step.blockInput)
        .Enum("dockArea", kDockAreas, step.dockArea)
        .Enum("handAnimationType", kHands, step.handAnimationType);
}

}  // namespace

std::optional<ConfigMatchTutorial> ConfigMatchTutorial::FromJson(const nlohmann::json& document,
                                                                 std::string& error) {
    // Must come before the reader is built: ConfigReader takes a non-empty error for an earlier
    // failure and would read nothing.
    error.clear();
    ConfigMatchTutorial config;
    ConfigReader reader(document, "ConfigMatchTutorial", error);
    reader.List<TutorialStepData>("tutorialSteps", config.tutorialSteps, ReadStep);
    if (!reader.Finish()) return std::nullopt;
    for (std::size_t i = 0; i < config.tutorialSteps.size(); ++i) {
        const TutorialStepData& step = config.tutorialSteps[i];
        // enableText defaults to true and message to empty, so an element {} is refused here; a
        // step without a bubble has to say "enableText": false.
        if (step.enableText && step.message.empty()) {
            error =
                "ConfigMatchTutorial.tutorialSteps[" + std::to_string(i) + "]: a shown step needs a message";
            return std::nullopt;
        }
        // Such a step could never end: the bot is held back or the player cannot draw, and the intro match
        // has no kick timer to move things on.
        if (step.blockInput && step.exitTrigger != TutorialExitTrigger::Tap) {
            error = "ConfigMatchTutorial.tutorialSteps[" + std::to_string(i) +
                    "]: a step that blocks input must end on a tap";
            return std::nullopt;
        }
    }
    return config;
}

std::optional<ConfigMatchTutorial> ConfigMatchTutorial::Load(const std::string& path, std::string& error) {
    // A refusal comes back with the path in front, as in "<path>:
    // ConfigMatchTutorial.tutorialSteps[2]: ...".
    return ConfigReader::LoadAsset<ConfigMatchTutorial>(path, error, &ConfigMatchTutorial::FromJson);
}

std::optional<ConfigMatchTutorial> ConfigMatchTutorial::LoadShipped(std::string& error) {
    std::optional<ConfigMatchTutorial> config = Load(ContentPaths::Resolve(DefaultPath), error);
    if (!config) engine::Log::Error("ConfigMatchTutorial refused: " + error);
    return config;
}
