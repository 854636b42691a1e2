#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// The look of one arena's procedural pitch and goal.
struct ArenaLook {
    std::string id;
    Color sky{0.45f, 0.65f, 0.9f, 1.0f};
    Color grass{0.2f, 0.55f, 0.2f, 1.0f};
    Color grassStripe{0.24f, 0.62f, 0.24f, 1.0f};
    Color surround{0.16f, 0.45f, 0.17f, 1.0f};
    Color lines = Color::White();
    Color frame = Color::White();
    Color net{1.0f, 1.0f, 1.0f, 0.45f};
};

// The arenas' looks by arena id (the arena scene's name) and what they share: the light, the shadows and
// the tags that name the goal's frame and net, what casts a round shadow and what wears a band. Read from
// content/environment/ArenaPalettes.json; the desktop picks the look of the loaded arena scene.
struct ArenaPalette {
    std::vector<ArenaLook> arenas;
    std::string defaultArena;
    Vector3 lightDirection{0.3f, -1.0f, 0.5f};
    Color lightColor = Color::White();
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
    Color shadow{0.0f, 0.0f, 0.0f, 0.35f};
    std::string frameTag;
    std::string netTag;
    std::vector<std::string> shadowTags;
    // Spheres under an object with one of these tags draw with a darker band (the ball, so its spin shows).
    std::vector<std::string> bandTags;

    // The palette, or nullopt with the reason in *error.
    static std::optional<ArenaPalette> Parse(std::string_view json, std::string* error);
    // An unreadable or missing file is logged and gives the built-in look only.
    static ArenaPalette Load(const std::string& path);

    // The look of the first of the scene names that has one, else the default arena's (else the built-in).
    const ArenaLook& LookFor(const std::vector<std::string>& sceneNames) const;

private:
    ArenaLook builtIn_;
};

}  // namespace engine
