#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/boot/ArenaData.h"

// One arena picture in a league card's Arenas tab: the arena's banner and its name.
class ArenaPreviewElement : public engine::Behaviour {
public:
    // Scene data.
    std::vector<ArenaData> enviromentConfig;
    engine::Ref<engine::Image> backgroundRef;
    engine::Ref<engine::Label> titleTextRef;

    // Shows the arena; an empty or unknown id, or an arena without a banner, hides the preview.
    void Load(const std::string& arenaId);
};
