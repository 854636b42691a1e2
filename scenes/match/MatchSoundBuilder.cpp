/*
 * Reads the match's sound settings from JSON and builds the objects that use them: the sound
 * manager, the crowd sounds with two audio sources, and the animated crowd. FromJson turns a
 * document into Data, LoadShipped does so for the shipped asset, and Build takes that Data
 * together with a sounds table. Build wires the two sound objects while they are inactive and then
 * turns them on; the crowd's animator uses one controller shared by all builds.
 */
#include "scenes/match/MatchSoundBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "match/config/ConfigReader.h"

namespace {

using engine::GameObject;

const std::vector<std::pair<ArenaGroundType, std::string_view>> kGrounds = {
    {ArenaGroundType::Sand, "Sand"}, {ArenaGroundType::Grass, "Grass"}, {ArenaGroundType::Dirt, "Dirt"}};

std::shared_ptr<const engine::AnimatorController> MakeCrowdController() {
    using engine::AnimatorState;
    using engine::AnimatorStateTransition;
    auto controller = std::make_shared<engine::AnimatorController>("Crowd");
    controller->AddTrigger(CrowdAnimation::introTrigger)
        .AddTrigger(CrowdAnimation::idleTrigger)
        .AddTrigger(CrowdAnimation::standUpTrigger)
        .AddTrigger(CrowdAnimation::celebrationTrigger)
        .AddTrigger(CrowdAnimation::failTrigger);
    controller->AddState(AnimatorState{"Idle", 3.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"Intro", 2.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"StandUp", 2.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"Celebration", 3.0f, 1.0f, false, {}})
        .AddState(AnimatorState{"Fail", 2.5f, 1.0f, false, {}});
    // Each state is entered by a trigger of the state's own name, so the CrowdAnimation trigger
    // constants have to hold exactly these five names.
    for (const char* state : {"Intro", "Idle", "StandUp", "Celebration", "Fail"})
        controller->AddTransition(AnimatorStateTransition{
            "", state, {{engine::AnimatorConditionMode::If, state, 0.0f}}, false, 1.0f, 0.2f, false});
    // A reaction has no condition on its way back, so the crowd returns to Idle without a further
    // trigger.
    for (const char* reaction : {"Celebration", "Fail"})
        controller->AddTransition(AnimatorStateTransition{reaction, "Idle", {}, true, 1.0f, 0.3f, true});
    return controller;
}

}  // namespace

std::optional<MatchSoundBuilder::Data> MatchSoundBuilder::FromJson(const nlohmann::json& document,
                                                                   std::string& error) {
    Data data;
    ConfigReader reader(document, "MatchSounds", error);
    reader
        .List<InGameSoundManager::ArenaSoundType>(
            "arenaSoundTypes", data.arenaSoundTypes,
            [](ConfigReader& entry, InGameSoundManager::ArenaSoundType& arena) {
                entry.Text("arenaId", arena.arenaId).Enum("groundType", kGrounds, arena.groundType);
            })
        .Float("idleVolumeDuringReaction", data.idleVolumeDuringReaction)
        .Float("idleVolumeDuringEndGame", data.idleVolumeDuringEndGame);
    // The chain above is judged once, here: when Finish fails, the partly filled data is dropped.
    if (!reader.Finish()) return std::nullopt;
    return data;
}

std::optional<MatchSoundBuilder::Data> MatchSoundBuilder::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<Data>(DefaultPath, "MatchSounds", error,
                                                &MatchSoundBuilder::FromJson);
}

std::shared_ptr<const engine::AnimatorController> MatchSoundBuilder::CrowdAnimatorController() {
    // Made on the first call only; later calls return the same controller, which the const type
    // keeps callers from changing.
    static const std::shared_ptr<const engine::AnimatorController> controller = MakeCrowdController();
    return controller;
}

MatchSoundBuilder::Built MatchSoundBuilder::Build(const Data& data,
                                                  std::shared_ptr<const SoundsConfig> table) {
    Built built;
    GameObject* soundsObject = GameObject::Create("InGameSoundManager");
    soundsObject->SetActive(false);
    built.sounds = soundsObject->AddComponent<InGameSoundManager>();
    built.sounds->arenaSoundTypes = data.arenaSoundTypes;
    built.sounds->soundsConfig = table;
    soundsObject->SetActive(true);

    GameObject* crowdObject = GameObject::Create("CrowdSounds");
    crowdObject->SetActive(false);
    built.crowd = crowdObject->AddComponent<CrowdSounds>();
    // The manager took a copy of the pointer above, so this last use can move it; table is empty
    // from here on.
    built.crowd->soundsConfig = std::move(table);
    built.crowd->idleVolumeDuringReaction = data.idleVolumeDuringReaction;
    built.crowd->idleVolumeDuringEndGame = data.idleVolumeDuringEndGame;
    auto* idle =
        GameObject::Create("CrowdIdle", crowdObject->transform())->AddComponent<engine::AudioSource>();
    // Set while the parent is still inactive, so that activation doesn't start the source by
    // itself.
    idle->SetPlayOnAwake(false);
    auto* reaction =
        GameObject::Create("CrowdReaction", crowdObject->transform())->AddComponent<engine::AudioSource>();
    reaction->SetPlayOnAwake(false);
    built.crowd->idleAudioSource = idle;
    built.crowd->reactionAudioSource = reaction;
    crowdObject->SetActive(true);

    GameObject* stands = GameObject::Create("Crowd");
    // The animator has its controller before CrowdAnimation is added, so the component finds it
    // ready; this object is active throughout.
    stands->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(CrowdAnimatorController());
    built.crowdAnimation = stands->AddComponent<CrowdAnimation>();
    return built;
}
