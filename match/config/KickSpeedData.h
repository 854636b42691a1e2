#pragma once

// The kick animation for shots up to a normalised speed: the usual variation, and an alternative that every
// n-th low-power kick uses.
struct KickSpeedData {
    struct Variation {
        int repeatRate = 0;         // every n-th low-power kick uses this variation; 0 = never
        int animationVariant = 0;   // the animator's kick variant
        float syncDuration = 0.0f;  // run-up time to ball contact, seconds
    };

    float maxPower = 0.0f;  // normalised speed (0..1) up to which this entry applies
    Variation defaultVariation;
    Variation altVariation;
};
