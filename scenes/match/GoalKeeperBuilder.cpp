/*
 * Turns the keeper's JSON documents into plain data structs, and those structs into scene objects.
 * The parsing half reads a document through ConfigReader, asks Finish whether the reading
 * succeeded, then checks the values, handing back either the data or nothing with a reason in the
 * error string. The building half trusts its input to have been through those checks: it creates a
 * node switched off, fills in components and children, and switches it on at the end, except for
 * the minigame widget, which stays hidden. The skills manager also loads its named assets before
 * any node is made. The preview scene chains loading and building and adds a row of buttons.
 */
#include "scenes/match/GoalKeeperBuilder.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"
#include "match/config/MatchCurves.h"
#include "match/keeper/DistanceFromTransform.h"
#include "match/keeper/FindGoalkeeperMinigame.h"
#include "match/keeper/GoalKeeperActionsPreviewList.h"
#include "match/keeper/GoalkeeperCenter.h"
#include "match/keeper/ReactionTransform.h"
#include "scenes/kit/SceneBuildHelpers.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Shared by a reaction's "Success" and a failure's "Reaction", so a key added here is accepted in
// both places.
void ReadResult(ConfigReader& reader, ReactionResult& result) {
    reader.Int("AnimationParamValue", result.AnimationParamValue)
        .Float("reactionDuration", result.reactionDuration);
}

// The list callback for one entry of "reactions". PointRelativeToKeeper has no key because it
// refers to a scene node, which BuildKeeper creates and fills in.
void ReadReaction(ConfigReader& reader, GoalKeeperBuilder::Reaction& entry) {
    GoalKeeperReaction& r = entry.reaction;
    reader.Text("name", entry.name)
        .Vector3("offset", entry.offset)
        .Bool("Active", r.Active)
        .Int("Priority", r.Priority)
        .Float("MaxDistance", r.MaxDistance)
        .Bool("Catch", r.Catch)
        .Object("Success", [&r](ConfigReader& result) { ReadResult(result, r.Success); })
        .Color("DebugColor", r.DebugColor)
        .Bool("EnableHandsIK", r.EnableHandsIK)
        .Bool("UseDirectionForIK", r.UseDirectionForIK)
        .Float("IKLeftHandPositionWeight", r.IKLeftHandPositionWeight)
        .Float("IKRightHandPositionWeight", r.IKRightHandPositionWeight)
        .Float("LeftHandRotationWeight", r.LeftHandRotationWeight)
        .Float("RightHandRotationWeight", r.RightHandRotationWeight)
        .Bool("playGruntSound", r.playGruntSound)
        .Bool("highSkillReaction", r.highSkillReaction)
        .Float("distanceFromTransform", entry.distanceFromTransform);
}

// The list callback for one entry of "failureReactions". BuildKeeper passes on the reaction
// without the name, which serves the messages and the duplicate check in Validate.
void ReadFailure(ConfigReader& reader, GoalKeeperBuilder::Failure& entry) {
    FailureReaction& f = entry.reaction;
    reader.Text("name", entry.name)
        .Bool("IsActive", f.IsActive)
        .Vector2("heightRange", f.heightRange)
        .Vector2("leftRange", f.leftRange)
        .Vector2("rightRange", f.rightRange)
        .Float("waitForShotNormalTime", f.waitForShotNormalTime)
        .Float("OppositeDirection", f.OppositeDirection)
        .Int("OppositeAnimationParam", f.OppositeAnimationParam)
        .Object("Reaction", [&f](ConfigReader& result) { ReadResult(result, f.Reaction); })
        .Bool("playGruntSound", f.playGruntSound);
}

// Both ends count as inside. NaN fails both comparisons and is therefore outside.
bool InUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

// Returns the first problem found, or an empty string when the data passes; FromJson takes that
// emptiness as the verdict. An empty list of failure reactions passes, an empty list of reactions
// does not.
std::string Validate(const GoalKeeperBuilder::Data& data) {
    if (data.reactions.empty()) return "GoalKeeper.reactions: no reaction";
    std::set<std::string> names;
    for (const GoalKeeperBuilder::Reaction& entry : data.reactions) {
        const std::string where = "GoalKeeper.reactions." + entry.name;
        const GoalKeeperReaction& r = entry.reaction;
        if (entry.name.empty()) return "GoalKeeper.reactions: a reaction needs a name";
        // insert reports false in `second` when the name is already in the set. Two entries called
        // "Left" stop at the second one with "GoalKeeper.reactions.Left: the name is given twice".
        if (!names.insert(entry.name).second) return where + ": the name is given twice";
        // The contact is timed from the duration and the reach decides it: neither may be 0.
        if (!(r.Success.reactionDuration > 0.0f)) return where + ": the reaction duration must be above 0";
        // Written as a negated comparison so that NaN is refused too: every ordering comparison
        // with NaN is false, and a plain `<= 0` would let it through.
        if (!(r.MaxDistance > 0.0f)) return where + ": MaxDistance must be above 0";
        // Unlike the reach and the duration, a stored distance of 0 is accepted.
        if (!(entry.distanceFromTransform >= 0.0f)) return where + ": the stored distance cannot be negative";
        for (float weight : {r.IKLeftHandPositionWeight, r.IKRightHandPositionWeight,
                             r.LeftHandRotationWeight, r.RightHandRotationWeight})
            if (!InUnitRange(weight)) return where + ": hand weights run from 0 to 1";
    }
    // Names must be unique within their own list; clearing the set lets a failure share its name
    // with a reaction.
    names.clear();
    for (const GoalKeeperBuilder::Failure& entry : data.failureReactions) {
        const std::string where = "GoalKeeper.failureReactions." + entry.name;
        if (entry.name.empty()) return "GoalKeeper.failureReactions: a reaction needs a name";
        if (!names.insert(entry.name).second) return where + ": the name is given twice";
        if (!(entry.reaction.Reaction.reactionDuration > 0.0f))
            return where + ": the reaction duration must be above 0";
    }
    if (!(data.ballRadius >= 0.0f)) return "GoalKeeper.ballRadius: cannot be negative";
    return {};
}

// Build and BuildPreview share this body. The Controller type must offer the fields set below, so
// a field added to the data needs assigning once here to reach both.
template <class Controller>
Controller* BuildKeeper(const GoalKeeperBuilder::Data& data) {
    GameObject* root = GameObject::Create("GoalKeeper");
    // Switched off during assembly, so that the fields, the failure reactions and the reach
    // centres are all in place by the time the root becomes active at the end.
    root->SetActive(false);
    auto* controller = root->AddComponent<Controller>();
    controller->reactionAreaOffsetZ = data.reactionAreaOffsetZ;
    controller->IKSpeedOnDisable = data.IKSpeedOnDisable;
    controller->IKSpeedFastAction = data.IKSpeedFastAction;
    controller->ballRadius = data.ballRadius;
    for (const GoalKeeperBuilder::Failure& failure : data.failureReactions)
        controller->failureReactions.push_back(failure.reaction);

    // The keeper's centre and the reach centres are siblings under this node, so `center` and the
    // reactions' offsets are given in the same frame.
    GameObject* areas = GameObject::Create("ReactionAreas", root->transform());
    GameObject* centre = GameObject::Create("GoalkeeperCenter", areas->transform());
    centre->transform()->SetLocalPosition(data.center);
    centre->AddComponent<GoalkeeperCenter>();
    for (const GoalKeeperBuilder::Reaction& entry : data.reactions) {
        GameObject* point = GameObject::Create(entry.name, areas->transform());
        point->transform()->SetLocalPosition(entry.offset);
        // Copies the reaction, since the data is const and the copy is about to receive a scene
        // node. The same Data can thus be built from more than once without the keepers sharing
        // reactions.
        auto reaction = std::make_shared<GoalKeeperReaction>(entry.reaction);
        // Has to come before the pointer is moved into LoadReaction below, after which `reaction`
        // may be null.
        reaction->PointRelativeToKeeper = point->transform();
        point->AddComponent<ReactionTransform>()->LoadReaction(std::move(reaction));
        auto* distance = point->AddComponent<DistanceFromTransform>();
        // Taken from the data as it stands, not worked out here from `offset` and `center`.
        // Whoever moves one of those in the JSON has to look at the stored distance as well.
        distance->distanceFromTransform = entry.distanceFromTransform;
        distance->targetObject = centre->transform();
    }
    controller->reactionAreas = areas->transform();
    root->SetActive(true);
    return controller;
}

}  // namespace

std::optional<GoalKeeperBuilder::Data> GoalKeeperBuilder::FromJson(const nlohmann::json& document,
                                                                   std::string& error) {
    error.clear();
    Data d;
    ConfigReader reader(document, "GoalKeeper", error);
    reader.Float("reactionAreaOffsetZ", d.reactionAreaOffsetZ)
        .Float("IKSpeedOnDisable", d.IKSpeedOnDisable)
        .Float("IKSpeedFastAction", d.IKSpeedFastAction)
        .Float("ballRadius", d.ballRadius)
        .Vector3("center", d.center)
        .List<Reaction>("reactions", d.reactions, ReadReaction)
        .List<Failure>("failureReactions", d.failureReactions, ReadFailure);
    // Stops before Validate, which would otherwise judge values from a document that was not read
    // properly and replace the reader's message with its own.
    if (!reader.Finish()) return std::nullopt;
    error = Validate(d);
    if (!error.empty()) return std::nullopt;
    return d;
}

// FromJson is handed over as the parser, so the shipped file meets the same checks as a document
// passed in directly.
std::optional<GoalKeeperBuilder::Data> GoalKeeperBuilder::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<Data>(DefaultPath, "GoalKeeper", error, FromJson);
}

// Checks that names are present, not that their assets exist. A misspelt name gets through here
// and is refused when BuildSkillsManager tries to load it.
std::optional<GoalKeeperBuilder::SkillsData> GoalKeeperBuilder::SkillsFromJson(const nlohmann::json& document,
                                                                               std::string& error) {
    // Nothing below resets the string on success, so a message left from an earlier call would
    // otherwise remain beside valid data.
    error.clear();
    SkillsData d;
    ConfigReader reader(document, "GoalKeeperSkillsManager", error);
    reader
        .List<SkillsData::Rating>("goalkeeperSkillPoliciesList", d.goalkeeperSkillPoliciesList,
                                  [](ConfigReader& entry, SkillsData::Rating& rating) {
                                      entry.Text("opponentGoalkeeperSkill", rating.opponentGoalkeeperSkill)
                                          .Text("playerGoalkeeperSkill", rating.playerGoalkeeperSkill);
                                  })
        .Text("defaultGoalkeeperSkill", d.defaultGoalkeeperSkill)
        .Text("tournamentGoalkeeperSkill", d.tournamentGoalkeeperSkill)
        .Text("introSkill", d.introSkill)
        .Text("opponentIntroSkill", d.opponentIntroSkill)
        .Bool("isSimulation", d.isSimulation)
        .Text("simulationSkill", d.simulationSkill);
    if (!reader.Finish()) return std::nullopt;
    // The opponent's skills are required in each rating, while an empty player name is let through
    // and becomes a null pointer in BuildSkillsManager. A list without ratings passes.
    for (const SkillsData::Rating& rating : d.goalkeeperSkillPoliciesList) {
        if (rating.opponentGoalkeeperSkill.empty()) {
            error = "GoalKeeperSkillsManager.goalkeeperSkillPoliciesList: a rating needs its opponent skills";
            return std::nullopt;
        }
    }
    // Pairs each key with its field so that the message can name the culprit: an empty introSkill
    // gives "GoalKeeperSkillsManager.introSkill: names no skills asset". The simulation skill is
    // required even when isSimulation is false.
    const std::pair<const char*, const std::string*> required[] = {
        {"defaultGoalkeeperSkill", &d.defaultGoalkeeperSkill},
        {"tournamentGoalkeeperSkill", &d.tournamentGoalkeeperSkill},
        {"introSkill", &d.introSkill},
        {"opponentIntroSkill", &d.opponentIntroSkill},
        {"simulationSkill", &d.simulationSkill}};
    for (const auto& [key, value] : required) {
        if (value->empty()) {
            error = std::string("GoalKeeperSkillsManager.") + key + ": names no skills asset";
            return std::nullopt;
        }
    }
    return d;
}

std::optional<GoalKeeperBuilder::SkillsData> GoalKeeperBuilder::LoadShippedSkills(std::string& error) {
    return ConfigReader::LoadShippedAsset<SkillsData>(SkillsPath, "GoalKeeperSkillsManager", error,
                                                      SkillsFromJson);
}

std::optional<GoalKeeperBuilder::MinigameData> GoalKeeperBuilder::MinigameFromJson(
    const nlohmann::json& document, const MatchCurves& curves, std::string& error) {
    error.clear();
    MinigameData d;
    // The document lists circles as objects with a "size" key, while MinigameData keeps bare
    // numbers. This type exists for the reading and is flattened below.
    struct Circle {
        float size = 0.0f;
    };
    std::vector<Circle> circles;
    ConfigReader reader(document, "GoalkeeperMinigame", error);
    reader.Vector2("size", d.size)
        .List<Circle>("innerCircles", circles,
                      [](ConfigReader& entry, Circle& circle) { entry.Float("size", circle.size); })
        .Vector2("labelSize", d.labelSize)
        .Float("labelFontSize", d.labelFontSize)
        .Color("ringColor", d.ringColor)
        .Color("innerCircleReferenceColor", d.innerCircleReferenceColor)
        .Curve("alphaCurve", curves, d.alphaCurve);
    if (!reader.Finish()) return std::nullopt;
    // The struct starts out with two default sizes, 170 and 110. Without the clear, a document
    // with one circle would end up with three sizes and slip past the minimum of two.
    d.innerCircleSizes.clear();
    for (const Circle& circle : circles) d.innerCircleSizes.push_back(circle.size);
    // Both sides must be above 0; the negated form also refuses NaN.
    if (!(d.size.x > 0.0f) || !(d.size.y > 0.0f)) {
        error = "GoalkeeperMinigame.size: the widget needs a size";
        return std::nullopt;
    }
    if (d.innerCircleSizes.size() < 2) {
        error = "GoalkeeperMinigame.innerCircles: the two fading phases need two circles";
        return std::nullopt;
    }
    return d;
}

std::optional<GoalKeeperBuilder::MinigameData> GoalKeeperBuilder::LoadShippedMinigame(std::string& error) {
    return MatchCurves::LoadShippedWithCurves<MinigameData>(MinigamePath, "GoalkeeperMinigame", error,
                                                            MinigameFromJson);
}

GoalKeeperController* GoalKeeperBuilder::Build(const Data& data) {
    return BuildKeeper<GoalKeeperController>(data);
}

GoalKeeperActionsPreview* GoalKeeperBuilder::BuildPreview(const Data& data, GoalKeeperVariant variant) {
    GoalKeeperActionsPreview* preview = BuildKeeper<GoalKeeperActionsPreview>(data);
    // BuildKeeper has already activated the root, so code run by the activation sees the default
    // variant. The choice counts for what runs afterwards.
    preview->selectedGoalKeeper = variant;
    return preview;
}

// Loads all the assets first and creates the node last, so a failed load leaves the scene as it
// was.
GoalKeeperSkillsManager* GoalKeeperBuilder::BuildSkillsManager(const SkillsData& data, std::string& error) {
    error.clear();
    std::vector<GoalKeeperSkillsManager::GoalkeeperSkillRating> ratings;
    // Null has two meanings here. An empty name gives null and leaves `error` alone, which is how
    // an unset player skill gets through; a failed load gives null with the reason set. Once a
    // reason is set, later calls return at once, so the first failure is the one reported.
    auto load = [&error](const std::string& name) -> GoalKeeperSkillsManager::Skills {
        if (name.empty() || !error.empty()) return nullptr;
        std::optional<GoalKeeperSkills> skills = GoalKeeperSkills::LoadShipped(name, error);
        if (!skills) return nullptr;
        return std::make_shared<const GoalKeeperSkills>(std::move(*skills));
    };
    for (const SkillsData::Rating& rating : data.goalkeeperSkillPoliciesList)
        ratings.push_back({load(rating.opponentGoalkeeperSkill), load(rating.playerGoalkeeperSkill)});
    auto defaults = load(data.defaultGoalkeeperSkill);
    auto tournament = load(data.tournamentGoalkeeperSkill);
    auto intro = load(data.introSkill);
    auto opponentIntro = load(data.opponentIntroSkill);
    auto simulation = load(data.simulationSkill);
    if (!error.empty()) return nullptr;
    // Reached with no load error, so a null here means an empty name. SkillsFromJson refuses
    // those, but SkillsData filled in by code can still bring one.
    if (!defaults || !tournament || !intro || !opponentIntro || !simulation) {
        error = "GoalKeeperSkillsManager: every skills field but the player ones must name an asset";
        return nullptr;
    }

    GameObject* root = GameObject::Create("GoalKeeperSkillsManager");
    root->SetActive(false);
    auto* manager = root->AddComponent<GoalKeeperSkillsManager>();
    manager->goalkeeperSkillPoliciesList = std::move(ratings);
    manager->defaultGoalkeeperSkill = std::move(defaults);
    manager->tournamentGoalkeeperSkill = std::move(tournament);
    manager->introSkill = std::move(intro);
    manager->opponentIntroSkill = std::move(opponentIntro);
    manager->isSimulation = data.isSimulation;
    manager->simulationSkill = std::move(simulation);
    root->SetActive(true);
    return manager;
}

// Creates two siblings under the parent: the widget, which is returned, and the tutorial's hint,
// which is not.
GoalkeeperMinigame* GoalKeeperBuilder::BuildMinigame(const MinigameData& data, engine::Transform* parent) {
    GameObject* widget = scenes::build::Node("GoalkeeperMinigame", parent, data.size);
    widget->SetActive(false);
    // The ring takes the tap; the circles and the rating only show.
    widget->AddComponent<engine::Image>()->SetColor(data.ringColor);
    auto* minigame = widget->AddComponent<GoalkeeperMinigame>();
    minigame->innerCircleReferenceColor = data.innerCircleReferenceColor;
    minigame->alphaCurve = data.alphaCurve;
    // The list's order fixes the index in innerCircles and the number in the node's name: with the
    // default sizes, InnerCircle0 is 170 wide and InnerCircle1 is 110.
    for (std::size_t i = 0; i < data.innerCircleSizes.size(); ++i) {
        const float size = data.innerCircleSizes[i];
        GameObject* circle =
            scenes::build::Node("InnerCircle" + std::to_string(i), widget->transform(), {size, size});
        auto* image = circle->AddComponent<engine::Image>();
        image->SetColor(data.innerCircleReferenceColor);
        image->SetRaycastTarget(false);
        minigame->innerCircles.emplace_back(image);
    }
    engine::Label* label =
        scenes::build::AddLabel(widget->transform(), "SkillText", "", data.labelSize, {}, data.labelFontSize);
    // The label has its own switch besides the widget's, so showing the widget does not by itself
    // show the rating.
    label->gameObject()->SetActive(false);
    minigame->goalkeeperSkillTextRef = label;

    // The tutorial's pointing hand follows the widget while it runs.
    GameObject* hint = scenes::build::Node("FindGoalkeeperMinigame", parent, data.size);
    GameObject* hand = scenes::build::Node("Hand", hint->transform(), {120.0f, 120.0f}, {60.0f, -60.0f});
    // Keeps the hand from catching the tap meant for the ring underneath.
    hand->AddComponent<engine::Image>()->SetRaycastTarget(false);
    hint->AddComponent<FindGoalkeeperMinigame>()->handMoveBehaviour = hand;
    return minigame;
}

// Registers the scene's build function and creates nothing itself; the nodes come into being when
// the callback runs.
void GoalKeeperBuilder::RegisterPreviewScene() {
    engine::SceneManager::RegisterScene(PreviewSceneName, [](engine::Scene) {
        scenes::build::MainCamera();
        std::string error;
        std::optional<Data> data = LoadShipped(error);
        // If the shipped file cannot be loaded, the scene still opens with default data. That has
        // no reactions, so the keeper then has no reach centres.
        GoalKeeperActionsPreview* preview = BuildPreview(data.value_or(Data{}), GoalKeeperVariant::Gladiator);
        GameObject* canvas = scenes::build::ScreenCanvas("PreviewUI");
        GameObject* list =
            scenes::build::Node("Buttons", canvas->transform(), {1000.0f, 160.0f}, {0.0f, -820.0f});
        list->AddComponent<GoalKeeperActionsPreviewList>()->buttonContainer = list->transform();
        // The buttons' handlers run long after this callback has returned. Holding a Ref instead
        // of the raw pointer lets them find out that the keeper is gone.
        const engine::Ref<GoalKeeperActionsPreview> keeper(preview);
        const std::pair<const char*, void (GoalKeeperActionsPreview::*)()> moves[] = {
            {"Intro", &GoalKeeperActionsPreview::Intro},
            {"Reset", &GoalKeeperActionsPreview::ResetGK},
            {"Ready", &GoalKeeperActionsPreview::Ready},
            {"Left", &GoalKeeperActionsPreview::MoveLeft},
            {"Right", &GoalKeeperActionsPreview::MoveRight}};
        // Five buttons 180 wide, 200 apart, sit at -400, -200, 0, 200 and 400 and span -490 to
        // 490, just inside the 1000 wide row. A sixth at 600 would fall outside it.
        float x = -400.0f;
        for (const auto& [caption, move] : moves) {
            // The handler takes copies of the Ref and of the member pointer, because `keeper` and
            // `moves` are locals of this callback.
            scenes::build::AddButton(list->transform(), caption, caption, {180.0f, 120.0f}, {x, 0.0f},
                                     engine::Color(0.2f, 0.3f, 0.5f, 1.0f), [keeper, move = move] {
                                         if (GoalKeeperActionsPreview* shown = keeper.Get()) (shown->*move)();
                                     });
            x += 200.0f;
        }
    });
}
