#pragma once

// The phase of the scripted intro match: first the player only shoots, then only defends, then the match
// plays on normally (None is also every other match).
enum class IntroGameType {
    None = 0,
    OnlyShoot = 10,
    OnlyDefend = 20,
};
