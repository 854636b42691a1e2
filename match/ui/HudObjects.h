#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UiRefs.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"

// Small helpers the match HUD's widgets share.
namespace hud {

using ui_refs::HideAtScaleZero;
using ui_refs::SetActive;
using ui_refs::SetText;

// The free-kick match the scene plays, read through the initialiser; null before the hand-over.
inline const FreeKicksGameModeData* CurrentMatch() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser ? dynamic_cast<const FreeKicksGameModeData*>(initialiser->gameModeData.get())
                       : nullptr;
}

// A localised text with one argument; shown unformatted when its placeholders do not fit.
inline std::string TextWith(const std::string& id, const engine::FormatArg& arg) {
    const std::string text = LocalizationManager::Text(id);
    return engine::TryFormat(text, {arg}).value_or(text);
}

}  // namespace hud
