#pragma once

class Initialiser;
class SimulationKickController;
class WallController;

namespace scenes {

// The developer's shot harness scene ("KickSimulation"): goal, ball, keeper, wall and the arena's kick
// positions with the match's shot pipeline, one attacker with fixed stats, the position labels and the
// buttons that step through the positions and switch the wall.
class SimulationScene {
public:
    static constexpr const char* SceneName = "KickSimulation";

    struct Built {
        SimulationKickController* controller = nullptr;
        Initialiser* initialiser = nullptr;
        WallController* wall = nullptr;
    };

    // Builds the harness into the scene being built.
    static Built Build();
    static void Register();
};

}  // namespace scenes
