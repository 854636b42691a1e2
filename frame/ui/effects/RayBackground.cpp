/*
 * Hands one sprite to each of four image groups, paired by index, so sprites[2] goes to images2. A
 * missing image is logged and skipped, while a missing sprite ends the whole pass.
 */
#include "frame/ui/effects/RayBackground.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void RayBackground::Start() {
    const std::array<const std::vector<engine::Ref<engine::Image>>*, 4> groups = {&images0, &images1,
                                                                                  &images2, &images3};
    for (std::size_t k = 0; k < groups.size(); ++k) {
        // With two sprites, groups 0 and 1 are already set when k = 2 stops here.
        if (k >= sprites.size()) {
            engine::Log::Error("RayBackground: no sprite for image group " + std::to_string(k) + " (" +
                               std::to_string(sprites.size()) + " sprites configured, 4 needed)");
            return;
        }
        for (const engine::Ref<engine::Image>& image : *groups[k]) {
            if (engine::Image* target = image.Get())
                target->SetSprite(sprites[k]);
            else
                LogMissing("RayBackground", "image in one of its groups");
        }
    }
}
