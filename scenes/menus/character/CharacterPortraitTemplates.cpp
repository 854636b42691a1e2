/*
 * Registers one portrait template per character, under the portrait name its view entry gives. The
 * entries come from the prefabs manager's data when that is there, else from the shipped data. A
 * template's builder needs just the character id, from which it derives a colour and initials for
 * the sprite loaders' fallback looks. The built root holds a background, a default look and a
 * locked look that starts hidden.
 */
#include "scenes/menus/character/CharacterPortraitTemplates.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/CharacterUIData.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "menus/character/CharacterMenuCharacterPortraitCarouselSprites.h"
#include "scenes/kit/EconomyWidgets.h"
#include "scenes/kit/SceneBuildHelpers.h"

namespace scenes {
namespace {

using build::AddLabel;
using build::Stretched;
using economy_ui::Panel;
using engine::Color;
using engine::GameObject;

// No portrait sprites ship in the catalogue yet: each loader falls back to a look of the character's own
// colour with its initials, so the characters can be told apart.
Color ColourOf(const std::string& id) {
    const std::size_t h = std::hash<std::string>{}(id);
    // Each channel takes its own byte of the hash and maps it to 0.25 to 0.75, which keeps colours
    // away from black and white: byte 0 gives 0.25, byte 255 gives 0.25 + 255 / 510 = 0.75.
    const auto channel = [&](int shift) { return 0.25f + static_cast<float>((h >> shift) & 0xFF) / 510.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

std::string Initials(const std::string& id) {
    std::string initials;
    bool start = true;
    for (char c : id) {
        // A character counts when it is first or follows an underscore, so "red_fox" gives "rf".
        // Doubled underscores add nothing, and an empty id gives an empty string.
        if (start && c != '_') initials += c;
        start = c == '_';
    }
    return initials;
}

AssetReferenceSpriteLoader* Loader(const char* name, engine::Transform* parent, Color fallback,
                                   const std::string& caption) {
    GameObject* go = Stretched(name, parent);
    build::AddImage(go, {1.0f, 1.0f, 1.0f, 0.0f}, nullptr)->SetRaycastTarget(false);
    auto* loader = go->AddComponent<AssetReferenceSpriteLoader>();
    GameObject* look = Stretched("Default", go->transform());
    build::AddImage(look, fallback)->SetRaycastTarget(false);
    if (!caption.empty()) AddLabel(look->transform(), "Caption", caption, {120.0f, 60.0f}, {}, 44.0f);
    look->SetActive(false);
    loader->defaultContainer = look;
    return loader;
}

void BuildPortrait(GameObject& root, const std::string& id) {
    root.SetName("Portrait-" + id);
    build::Rect(&root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* art = root.AddComponent<CharacterMenuCharacterPortraitCarouselSprites>();
    engine::Transform* r = root.transform();
    const Color colour = ColourOf(id);
    art->defaultBG = Panel("DefaultBG", r, {140.0f, 140.0f}, {}, {0.2f, 0.22f, 0.3f, 1.0f});
    // Replaces the fixed 140 by 140 size from Panel, so the background fills the root.
    build::Rect(art->defaultBG.Get())->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});

    GameObject* shown = Stretched("Default", r);
    art->defaultContainer = shown;
    art->characterBG = Loader("Background", shown->transform(), colour, "");
    art->characterPortrait = Loader("Portrait", shown->transform(), {0.0f, 0.0f, 0.0f, 0.0f}, Initials(id));

    GameObject* locked = Stretched("Locked", r);
    art->lockedContainer = locked;
    // The locked look keeps the character's hue at 35 % brightness: a channel of 0.6 becomes 0.21.
    const Color dim{colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f, 1.0f};
    art->characterLockedPortrait = Loader("LockedPortrait", locked->transform(), dim, Initials(id));
    locked->SetActive(false);
}

}  // namespace

void RegisterCharacterPortraitTemplates() {
    const UIPrefabsReferenceManager* prefabs = UIPrefabsReferenceManager::instance();
    // Declared out here because `views` may point into it until the loop ends.
    std::optional<CharacterUIData> shipped;
    const CharacterUIData* views = prefabs ? prefabs->characterUIData.get() : nullptr;
    if (views == nullptr) {
        shipped = CharacterUIData::LoadShipped();
        views = shipped ? &*shipped : nullptr;
    }
    if (views == nullptr) return;
    // The id is captured by value, since the registered builder outlives this loop and, with the
    // shipped fallback, the data as well.
    for (const auto& [id, entry] : views->Characters)
        if (!entry.portraitPrefab.empty())
            engine::Templates::Register(entry.portraitPrefab,
                                        [id](GameObject& root) { BuildPortrait(root, id); });
}

}  // namespace scenes
