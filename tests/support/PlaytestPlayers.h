#pragma once

// Scripted players with a human error model, for the play-test simulation (bench/playtest.cpp and the seeded
// tests over it) and for end-to-end runs that play a minigame to a real result. They act only as a finger
// would: strokes from the ball towards a point they aim at, both seen through the live main camera, and taps
// on the save circles. Where they aim, how fast they swipe and how late they tap come from a profile and
// their own seed; the game's random streams are left alone.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptedPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/config/ConfigMain.h"
#include "match/field/GatesController.h"
#include "match/keeper/GoalkeeperMinigame.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/model/MinigameGameModeData.h"
#include "match/model/PlayerData.h"
#include "match/shot/InputManager.h"
#include "match/shot/KickControllerBase.h"
#include "minigames/CurveShotElement.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/KickControllerMinigameCurve.h"
#include "minigames/KickControllerMinigamePower.h"
#include "minigames/KickControllerMinigameTargets.h"
#include "minigames/MinigameCurveLevelElement.h"
#include "minigames/MinigamePowerLevelElement.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/MinigameTargetsSpawner.h"
#include "minigames/MultiplierElement.h"
#include "minigames/PowerScoreBox.h"
#include "minigames/TargetAnchor.h"
#include "minigames/TargetElement.h"

namespace playtest {

using engine::Vector2;
using engine::Vector3;

// How a kind of player plays. Distances are metres on the goal plane, times seconds.
struct Profile {
    std::string name;
    float aimSpread = 0.5f;           // standard deviation of the aim point, each axis
    float aimInner = 0.5f;            // the side-to-side distance from the goal's middle aimed at, from...
    float aimOuter = 3.0f;            // ...to
    float aimLow = 0.3f;              // the heights aimed at, from...
    float aimHigh = 2.1f;             // ...to
    float wallSense = 0.5f;           // chance to aim past the far side of a wall
    float swipeSeconds = 0.42f;       // median stroke
    float swipeSpread = 0.2f;         // spread of the stroke's length in time (log-normal): the power error
    float powerSwipeSeconds = 0.36f;  // median stroke when speed is what counts
    float bendSpread = 0.08f;         // sideways bulge of a stroke, as a fraction of its length
    float reactionSeconds = 0.45f;    // median delay of the save tap after the circles show
    float reactionSpread = 0.25f;     // its spread (log-normal)
    float thinkSeconds = 1.0f;        // before a stroke
    float greed = 0.5f;               // chance to go for the most points rather than the easiest
    float lead = 0.5f;                // share of a moving target's travel during the flight allowed for
};

inline const std::vector<Profile>& Profiles() {
    static const std::vector<Profile> profiles = {
        Profile{.name = "new",
                .aimSpread = 0.75f,
                .aimInner = 0.2f,
                .aimOuter = 2.6f,
                .aimLow = 0.3f,
                .aimHigh = 1.9f,
                .wallSense = 0.2f,
                .swipeSeconds = 0.55f,
                .swipeSpread = 0.3f,
                .powerSwipeSeconds = 0.46f,
                .bendSpread = 0.12f,
                .reactionSeconds = 0.6f,
                .reactionSpread = 0.3f,
                .thinkSeconds = 1.6f,
                .greed = 0.2f,
                .lead = 0.0f},
        Profile{.name = "average"},
        Profile{.name = "skilled",
                .aimSpread = 0.32f,
                .aimInner = 1.4f,
                .aimOuter = 3.3f,
                .aimLow = 0.4f,
                .aimHigh = 2.2f,
                .wallSense = 0.85f,
                .swipeSeconds = 0.34f,
                .swipeSpread = 0.15f,
                .powerSwipeSeconds = 0.3f,
                .bendSpread = 0.05f,
                .reactionSeconds = 0.37f,
                .reactionSpread = 0.2f,
                .thinkSeconds = 0.7f,
                .greed = 0.85f,
                .lead = 0.9f},
    };
    return profiles;
}

inline const Profile& ProfileNamed(std::string_view name) {
    for (const Profile& profile : Profiles())
        if (profile.name == name) return profile;
    return Profiles()[1];
}

// The player's own draws.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : source_(seed) {}
    float Uniform(float from, float to) { return source_.Range(from, to); }
    bool Chance(float p) { return source_.value() < p; }
    int Index(int count) { return count > 0 ? source_.Next(count) : 0; }
    // Normal, by Box-Muller.
    float Normal(float spread) {
        const double u = 1.0 - source_.NextDouble();
        const double v = source_.NextDouble();
        return spread * static_cast<float>(std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v));
    }
    float LogNormal(float median, float spread) { return median * std::exp(Normal(spread)); }
    void Seed(std::uint32_t seed) { source_.Seed(seed); }

private:
    engine::RandomSource source_;
};

// A stroke planned ahead: press, moves along a slight bow, release; one touch a frame.
class Stroke {
public:
    static constexpr int Finger = ScriptedPlayer::FingerId;

    Stroke() = default;
    // `bend` is the bow's largest sideways offset in pixels (positive to the right of the way it goes).
    static Stroke Between(Vector2 from, Vector2 to, int frames, float bend) {
        Stroke stroke;
        frames = std::max(frames, 2);
        const Vector2 along = to - from;
        const float length = along.magnitude();
        const Vector2 side = length > 1e-3f ? Vector2(along.y, -along.x) / length : Vector2(0.0f, 0.0f);
        const Vector2 control = (from + to) * 0.5f + side * (2.0f * bend);
        for (int i = 0; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            const float u = 1.0f - t;
            stroke.points_.push_back(from * (u * u) + control * (2.0f * u * t) + to * (t * t));
        }
        return stroke;
    }
    // A press and its release on the next frame.
    static Stroke Tap(Vector2 at) {
        Stroke stroke;
        stroke.points_ = {at, at};
        return stroke;
    }
    bool Active() const { return next_ < points_.size(); }
    // This frame's touch.
    void Feed() {
        if (!Active()) return;
        const engine::TouchPhase phase = next_ == 0                    ? engine::TouchPhase::Began
                                         : next_ + 1 == points_.size() ? engine::TouchPhase::Ended
                                                                       : engine::TouchPhase::Moved;
        engine::Input::InjectTouch(Finger, phase, points_[next_]);
        ++next_;
    }

private:
    std::vector<Vector2> points_;
    std::size_t next_ = 0;
};

inline KickControllerBase* ActiveKick() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser ? initialiser->activeKickController.Get() : nullptr;
}

// The turn takes a stroke now: the input panel listens and no shot is on its way.
inline bool TakesStrokes(const KickControllerBase& kick) {
    const Initialiser* initialiser = Initialiser::instance();
    const InputManager* input = initialiser ? initialiser->inputManager.Get() : nullptr;
    return input != nullptr && input->processDrag && input->gameObject()->activeInHierarchy() &&
           kick.kickEventData && !kick.IsKicking() && kick.ballController;
}

// Where a point shows on the screen of the camera the kick's strokes are seen through (the scene's main
// camera, which the kick aims the release point with).
inline std::optional<Vector2> OnScreen(const KickControllerBase& kick, Vector3 world) {
    const engine::Camera* camera = kick.mainCamera ? kick.mainCamera.Get() : engine::Camera::main();
    if (camera == nullptr) return std::nullopt;
    const Vector3 p = camera->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
}

inline Vector3 BallPosition(const KickControllerBase& kick) {
    const BallPhysicsController* ball = kick.ballController->PhysicsController();
    return ball && ball->BallTransform() ? ball->BallTransform()->position()
                                         : kick.ballController->transform()->position();
}

// A stroke from the ball to a world point, as the profile swipes it; none when the camera is missing.
inline std::optional<Stroke> StrokeTowards(const KickControllerBase& kick, Vector3 aim, float seconds,
                                           float bendShare) {
    const std::optional<Vector2> from = OnScreen(kick, BallPosition(kick));
    const std::optional<Vector2> to = OnScreen(kick, aim);
    if (!from || !to) return std::nullopt;
    const float dt = std::max(engine::Time::deltaTime(), 1e-3f);
    const int frames = static_cast<int>(std::lround(seconds / dt));
    return Stroke::Between(*from, *to, frames, bendShare * (*to - *from).magnitude());
}

// The local side of a free-kick match: on each local turn, after a pause, a stroke towards a point of the
// goal with the profile's errors; on each of the opponent's shots, a tap on the save circles after a
// reaction time (or at once, or at a fixed delay, or never).
class MatchPlayer : public engine::Behaviour {
public:
    enum class SaveTiming { Human, Earliest, Fixed, Never };

    // Before the object is activated.
    Profile profile;
    std::uint32_t seed = 1;
    SaveTiming saves = SaveTiming::Human;
    float fixedTapSeconds = 0.0f;

    int strokes = 0;
    int taps = 0;

protected:
    void Awake() override { draws_.Seed(seed * 747796405u + 2891336453u); }
    void OnEnable() override {
        GameplayCallbacks::OnReadyToStartFreeKick.Register<&MatchPlayer::OnReady>(this);
        GlobalCallbacks::OnGoalkeeperMinigameStarted.Register<&MatchPlayer::OnCirclesShown>(this);
    }
    void OnDisable() override {
        GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&MatchPlayer::OnReady>(this);
        GlobalCallbacks::OnGoalkeeperMinigameStarted.Unregister<&MatchPlayer::OnCirclesShown>(this);
    }
    void Update() override {
        if (stroke_.Active()) {
            stroke_.Feed();
            return;
        }
        const float dt = engine::Time::deltaTime();
        if (tapIn_) {
            *tapIn_ -= dt;
            if (*tapIn_ <= 0.0f) {
                tapIn_.reset();
                if (GoalkeeperMinigame* circles = ScriptedPlayer::ShownSaveWidget()) {
                    ++taps;
                    stroke_ = Stroke::Tap(ScriptedPlayer::CentreOnScreen(circles->gameObject()));
                    stroke_.Feed();
                    return;
                }
            }
        }
        if (!turn_) return;
        KickControllerBase* kick = ActiveKick();
        if (kick == nullptr || kick->kickEventData != turn_) {
            turn_.reset();
            return;
        }
        waitLeft_ -= dt;
        if (waitLeft_ > 0.0f || !TakesStrokes(*kick)) return;
        // A stroke that starts no shot (the coach still had the screen) is drawn again after a while.
        waitLeft_ = draws_.LogNormal(profile.thinkSeconds, 0.3f);
        // One draw after the other, so a seed means one sequence.
        const Vector3 aim = Aim(*kick->kickEventData);
        const float seconds = draws_.LogNormal(profile.swipeSeconds, profile.swipeSpread);
        const float bend = draws_.Normal(profile.bendSpread);
        if (std::optional<Stroke> stroke = StrokeTowards(*kick, aim, seconds, bend)) {
            ++strokes;
            stroke_ = *stroke;
            stroke_.Feed();
        }
    }

private:
    void OnReady(std::shared_ptr<PlayerData> player) {
        if (!player || !player->isLocalPlayer) return;
        const KickControllerBase* kick = ActiveKick();
        if (kick == nullptr) return;
        turn_ = kick->kickEventData;
        waitLeft_ = draws_.LogNormal(profile.thinkSeconds, 0.3f);
    }
    void OnCirclesShown(Vector2) {
        switch (saves) {
            case SaveTiming::Human:
                tapIn_ = draws_.LogNormal(profile.reactionSeconds, profile.reactionSpread);
                break;
            case SaveTiming::Earliest:
                tapIn_ = 0.0f;
                break;
            case SaveTiming::Fixed:
                tapIn_ = fixedTapSeconds;
                break;
            case SaveTiming::Never:
                break;
        }
    }
    // A point of the goal mouth the profile picks, off by its aim error; past the far side of a wall when
    // the player reads the wall.
    Vector3 Aim(const KickEventData& kick) {
        const GatesController* gates = GatesController::instance();
        const Vector3 goal =
            gates && gates->Center() ? gates->Center()->position() : Vector3(0.0f, 0.0f, 30.0f);
        float side = draws_.Chance(0.5f) ? 1.0f : -1.0f;
        if (kick.wallPosition && draws_.Chance(profile.wallSense)) {
            // Where the line from the ball to the goal's middle passes the wall.
            const Vector3 ball = kick.kickPosition;
            const float t =
                std::clamp((kick.wallPosition->z - ball.z) / std::max(goal.z - ball.z, 1e-3f), 0.0f, 1.0f);
            const float lineX = ball.x + (goal.x - ball.x) * t;
            side = kick.wallPosition->x > lineX ? -1.0f : 1.0f;
        }
        const float x = side * draws_.Uniform(profile.aimInner, profile.aimOuter);
        const float y = draws_.Uniform(profile.aimLow, profile.aimHigh);
        return {goal.x + x + draws_.Normal(profile.aimSpread), y + draws_.Normal(profile.aimSpread), goal.z};
    }

    Draws draws_{1u};
    Stroke stroke_;
    std::shared_ptr<KickEventData> turn_;
    float waitLeft_ = 0.0f;
    std::optional<float> tapIn_;
};

// The player of a daily-challenge minigame (targets, power, curve), through the scene's own camera, which
// stands still: after a pause on each turn, a stroke at what the mode scores for, with the profile's errors.
// `aimOff` makes a player who aims past the goal every time: a play that is surely lost.
class MinigamePlayer : public engine::Behaviour {
public:
    // About how long a kick takes from the release to the ball's contact (the run-up).
    static constexpr float RunUpSeconds = 0.85f;

    Profile profile;
    std::uint32_t seed = 1;
    bool aimOff = false;

    int strokes = 0;

protected:
    void Awake() override { draws_.Seed(seed * 2891336453u + 747796405u); }
    void Update() override {
        if (stroke_.Active()) {
            stroke_.Feed();
            return;
        }
        auto* kick = dynamic_cast<KickControllerMinigameBase*>(ActiveKick());
        if (kick == nullptr || kick->EndScreenOpened() || !TakesStrokes(*kick)) return;
        if (kick->kickEventData != turn_) {
            turn_ = kick->kickEventData;
            waitLeft_ = draws_.LogNormal(profile.thinkSeconds * 0.6f, 0.3f);
        }
        waitLeft_ -= engine::Time::deltaTime();
        if (waitLeft_ > 0.0f) return;
        const bool power = dynamic_cast<KickControllerMinigamePower*>(kick) != nullptr;
        const float seconds =
            draws_.LogNormal(power ? profile.powerSwipeSeconds : profile.swipeSeconds, profile.swipeSpread);
        std::optional<Vector3> aim = Aim(*kick, seconds);
        if (!aim) return;
        if (std::optional<Stroke> stroke =
                StrokeTowards(*kick, *aim, seconds, bend_ + draws_.Normal(profile.bendSpread))) {
            ++strokes;
            turn_.reset();
            stroke_ = *stroke;
            stroke_.Feed();
        }
    }

private:
    Vector3 WithError(Vector3 point) {
        return {point.x + draws_.Normal(profile.aimSpread), point.y + draws_.Normal(profile.aimSpread),
                point.z};
    }

    std::optional<Vector3> Aim(const KickControllerMinigameBase& kick, float strokeSeconds) {
        bend_ = 0.0f;
        const GatesController* gates = GatesController::instance();
        const Vector3 goal =
            gates && gates->Center() ? gates->Center()->position() : Vector3(0.0f, 0.0f, 30.0f);
        if (aimOff) return Vector3(goal.x + (draws_.Chance(0.5f) ? 5.5f : -5.5f), 4.0f, goal.z);
        if (dynamic_cast<const KickControllerMinigameTargets*>(&kick))
            return AimAtTarget(kick, strokeSeconds);
        if (const auto* power = dynamic_cast<const KickControllerMinigamePower*>(&kick))
            return AimAtBox(*power);
        if (const auto* curve = dynamic_cast<const KickControllerMinigameCurve*>(&kick))
            return AimAtHoop(*curve);
        return WithError({goal.x + draws_.Uniform(-2.5f, 2.5f), draws_.Uniform(0.4f, 2.0f), goal.z});
    }

    // Where a target will be after `seconds`, along its closed path at its speed; where it is for one that
    // stands.
    static Vector3 Ahead(const TargetElement& target, float seconds) {
        Vector3 at = target.Centre();
        const TargetAnchor* anchor = target.anchor.Get();
        if (anchor == nullptr || target.movementSpeed <= 0.0f) return at;
        const std::vector<Vector3> corners = anchor->MovementPositions();
        const int count = static_cast<int>(corners.size());
        if (count < 2) return at;
        float left = seconds * target.movementSpeed;
        int next = target.nextMovementIndex % count;
        for (int corner = 0; corner < 4 * count && left > 0.0f; ++corner) {
            const Vector3 towards = corners[static_cast<std::size_t>(next)];
            const float distance = (towards - at).magnitude();
            if (distance >= left) return at + (towards - at) * (left / std::max(distance, 1e-4f));
            left -= distance;
            at = towards;
            next = (next + 1) % count;
        }
        return at;
    }

    // The easiest target (the biggest, nearest the middle), or with the profile's greed the one worth most;
    // where it will be when the ball arrives, as far as the player allows for it.
    std::optional<Vector3> AimAtTarget(const KickControllerMinigameBase& kick, float strokeSeconds) {
        const MinigameTargetsLevel* level = KickControllerMinigameTargets::SceneLevel();
        const MinigameTargetsSpawner* spawner = level ? level->targetSpawner.Get() : nullptr;
        if (spawner == nullptr) return std::nullopt;
        const bool greedy = draws_.Chance(profile.greed);
        const TargetElement* chosen = nullptr;
        float best = -1e9f;
        for (const engine::Ref<TargetElement>& ref : spawner->activeTargetElements) {
            const TargetElement* target = ref.Get();
            if (target == nullptr) continue;
            const Vector3 at = target->Centre();
            const float radius = target->targetExtents.empty()
                                     ? 0.3f
                                     : TargetElement::ExtentRadius(target->targetExtents.front());
            const float worth = greedy ? static_cast<float>(target->definition.score) * 10.0f + radius
                                       : radius * 10.0f - std::fabs(at.x) * 0.5f;
            if (worth > best) {
                best = worth;
                chosen = target;
            }
        }
        if (chosen == nullptr) return std::nullopt;
        const Vector3 now = chosen->Centre();
        // The stroke, the run-up and the flight.
        const float arrival =
            strokeSeconds + RunUpSeconds +
            (now - kick.kickEventData->kickPosition).magnitude() / std::max(ExpectedSpeed(kick), 5.0f);
        return WithError(now + (Ahead(*chosen, arrival) - now) * profile.lead);
    }

    // A box still standing.
    std::optional<Vector3> AimAtBox(const KickControllerMinigamePower& power) {
        const MinigamePowerLevelElement* level = power.activeLevel.Get();
        if (level == nullptr || !level->scoreBoxesParent) return std::nullopt;
        std::vector<Vector3> boxes;
        const engine::Transform* parent = level->scoreBoxesParent.Get();
        for (int i = 0; i < parent->childCount(); ++i) {
            const engine::Transform* child = parent->GetChild(i);
            if (child->gameObject()->activeInHierarchy() &&
                child->gameObject()->GetComponent<PowerScoreBox>())
                boxes.push_back(child->position());
        }
        if (boxes.empty()) return std::nullopt;
        return WithError(boxes[static_cast<std::size_t>(draws_.Index(static_cast<int>(boxes.size())))]);
    }

    // A hoop of the shot near the goal: the easiest, or with the profile's greed the one worth most; a bow
    // past the wall when the straight way there is shut.
    std::optional<Vector3> AimAtHoop(const KickControllerMinigameCurve& curve) {
        const MinigameCurveLevelElement* level = curve.activeLevel.Get();
        const GatesController* gates = GatesController::instance();
        if (level == nullptr || gates == nullptr || gates->Center() == nullptr) return std::nullopt;
        const Vector3 goal = gates->Center()->position();
        const CurveShotElement* shot = nullptr;
        for (const engine::Ref<CurveShotElement>& element : level->curveShotElementsList)
            if (const CurveShotElement* e = element.Get();
                e && e->wallElementsParent && e->wallElementsParent->gameObject()->activeInHierarchy())
                shot = e;
        const bool greedy = draws_.Chance(profile.greed);
        std::optional<Vector3> aim;
        int bestValue = greedy ? -1 : 1 << 20;
        if (shot != nullptr)
            for (const engine::Ref<MultiplierElement>& hoop : shot->multiplierElementsList) {
                const MultiplierElement* h = hoop.Get();
                if (h == nullptr || !h->gameObject()->activeInHierarchy()) continue;
                const Vector3 at = h->transform()->position();
                if (at.z < goal.z - 2.5f) continue;
                if (greedy ? h->scoreValue > bestValue : h->scoreValue < bestValue) {
                    bestValue = h->scoreValue;
                    aim = Vector3(at.x, at.y, goal.z);
                }
            }
        if (!aim) aim = Vector3{goal.x + draws_.Uniform(-2.0f, 2.0f), draws_.Uniform(0.5f, 1.8f), goal.z};
        if (shot != nullptr) bend_ = BowPastWall(*shot, curve.kickEventData->kickPosition, *aim);
        return WithError(*aim);
    }

    // The bow a player who reads the wall gives the stroke when the straight way to the aim crosses it:
    // towards the wall's open side, so the ball swings round it.
    float BowPastWall(const CurveShotElement& shot, Vector3 from, Vector3 to) {
        if (!draws_.Chance(profile.wallSense)) return 0.0f;
        const engine::Transform* walls = shot.wallElementsParent.Get();
        for (int i = 0; walls && i < walls->childCount(); ++i) {
            const Vector3 wall = walls->GetChild(i)->position();
            const float t = (wall.z - from.z) / std::max(to.z - from.z, 1e-3f);
            if (t <= 0.0f || t >= 1.0f) continue;
            const float x = from.x + (to.x - from.x) * t;
            if (std::fabs(x - wall.x) > 1.8f) continue;
            // Bowing right on screen bends the flight right of the straight way.
            return x > wall.x ? 0.18f : -0.18f;
        }
        return 0.0f;
    }

    // About what a full swipe gives the player's power, in metres per second.
    static float ExpectedSpeed(const KickControllerMinigameBase& kick) {
        const std::shared_ptr<PlayerData> player =
            kick.minigameModel ? kick.minigameModel->LocalPlayer() : nullptr;
        const float power = player ? std::min(static_cast<float>(player->Power()) * 0.01f, 1.0f) : 0.5f;
        const Vector2 range = kick.config ? kick.config->Kick().SpeedRange() : Vector2(60.0f, 130.0f);
        return (range.x + power * (range.y - range.x)) / 3.6f;
    }

    Draws draws_{1u};
    Stroke stroke_;
    std::shared_ptr<KickEventData> turn_;
    float waitLeft_ = 0.0f;
    float bend_ = 0.0f;
};

}  // namespace playtest
