#pragma once

namespace scenes {

// Scene builders of the arenas' environment scenes. The scenes are downloadable content: a bundle names
// the builder and carries its scene data; the builder itself is code and lives here.
void RegisterArenaScenes();

}  // namespace scenes
