#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

enum class GenericButtonVariantTypes {
    Unknown = 0,
    Generic_Blue = 1,
    Generic_Red = 2,
    Generic_Grey = 3,
    Generic_Green = 4,
    Generic_Orange = 5,
};

// Switches a button between the game's coloured backgrounds (the account-deletion question turns its yes
// button red this way).
class GenericButtonSpriteVariants : public engine::Behaviour {
public:
    struct ButtonVariants {
        GenericButtonVariantTypes actionType = GenericButtonVariantTypes::Unknown;
        engine::Sprite spriteRef;
    };

    std::vector<ButtonVariants> buttonVariants;
    engine::Ref<engine::Image> backgroundRef;
    GenericButtonVariantTypes activeVariant = GenericButtonVariantTypes::Unknown;

    // Nothing when the type is the active one or has no variant.
    void SetButtonVariant(GenericButtonVariantTypes variantType);

protected:
    void OnEnable() override;
};
