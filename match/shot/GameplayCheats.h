#pragma once

#include <string>
#include <vector>

// The developer's selections of goalkeeper, arena and kick speed, edited from the developer panel.
class GameplayCheats {
public:
    class GoalKeeper {
    public:
        // 0 keeps the arena's own goalkeeper; above 0 the named one plays instead.
        static inline int SelectedGoalkeeper = 0;
        static inline const std::vector<std::string> goalkeeperNames{"Generic Goalkeeper", "Gladiator",
                                                                     "Gorilla", "Human", "Samurai"};

        // The next name, back to the first after the last.
        static void SetNext();
        static const std::string& GetCurrentName();
    };

    class Arena {
    public:
        // Index of the arena every league match is played in; -1 while none is forced.
        static inline int SelectedArena = -1;

        // The next arena of the environment configuration, back to none after the last.
        static void SetNext();
        // "Default arena" while none is forced, else the arena's display name.
        static std::string GetCurrentName();
    };

    class KickPower {
    public:
        // Edited by the developer panel (minimum never above maximum), km/h; the shot pipeline ignores them.
        static inline bool useCheatSpeed = false;
        static inline float minSpeed = 65.0f;
        static inline float maxSpeed = 130.0f;
    };
};
