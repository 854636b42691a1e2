#pragma once

namespace engine {

// How the values of the two surfaces in a contact are combined. When the two differ, the mode that comes
// later in this list wins (a Maximum surface against an Average one combines by Maximum).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// The surface of a collider: sliding friction and bounciness (0 keeps nothing of the approach speed, 1
// keeps all of it).
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
        PhysicMaterialCombine mode = modeA > modeB ? modeA : modeB;
        switch (mode) {
            case PhysicMaterialCombine::Minimum:
                return a < b ? a : b;
            case PhysicMaterialCombine::Multiply:
                return a * b;
            case PhysicMaterialCombine::Maximum:
                return a > b ? a : b;
            case PhysicMaterialCombine::Average:
                break;
        }
        return (a + b) * 0.5f;
    }
};

}  // namespace engine
