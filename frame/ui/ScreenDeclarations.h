#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// What a screen's builder says about it that the screen itself cannot show: which world objects a player must
// see while it is up, which labels lie over others on purpose, which images are plain shapes. The screen
// audit (app/eye/) reads these and nothing else of the builders' intent; the game itself never does.
//
//   MustSee(when, what, object)  while `when` is up, the world object must be on screen: active, inside the
//                                main camera's view and not under an opaque UI image at its projected centre.
//                                `when` is a game object (up while active in the hierarchy: a panel's
//                                container) or a behaviour (up while active and enabled; a virtual camera,
//                                which films a phase, while a camera brain films it). `what` names the object
//                                for the audit's findings and the driver's waits ("kicker", "bag").
//   OverlayOf(label, other)      the label lies over the other one on purpose (a count over a caption), so
//                                their overlap is no fault.
//   PlainShape(image)            the image draws a plain shape (a backdrop, a bar, a dimmer) and names no
//                                sprite on purpose.
//
// Each declaration is a plain component (no hooks, no cost per frame) on the declaring object, so it goes
// with it and is built again with every template instance. Null arguments are ignored.
class ScreenDeclarations {
public:
    static void MustSee(engine::GameObject* when, std::string what, engine::GameObject* object);
    static void MustSee(engine::Behaviour* when, std::string what, engine::GameObject* object);
    static void OverlayOf(engine::GameObject* label, engine::GameObject* other);
    static void PlainShape(engine::GameObject* image);
};

// The world objects a screen or phase needs in sight (ScreenDeclarations::MustSee).
class WorldInSight final : public engine::Component {
public:
    struct Entry {
        std::string what;
        engine::Ref<engine::GameObject> object;
    };

    // Set for a phase filmed by a behaviour; unset: the holding object's activity decides.
    engine::Ref<engine::Behaviour> whileEnabled;
    bool byBehaviour = false;
    std::vector<Entry> entries;

    // The screen or phase is up now.
    bool Applies() const;
};

// This label is drawn over `other` on purpose (ScreenDeclarations::OverlayOf).
class OverlaidLabel final : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> others;
};

// This image is a plain shape on purpose (ScreenDeclarations::PlainShape).
class PlainShapeImage final : public engine::Component {};
