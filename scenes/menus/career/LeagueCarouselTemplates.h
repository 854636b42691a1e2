#pragma once

class MainMenuUIContainer;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

// The league carousel: the panel, one card template per league of the shipped content (each in its own
// frame colour) and the arena preview. The cards reach the game through the content bundle that names them
// (content/bundles/ui_leagues_01.json), loaded by the AssetsPreLoaderManager.
inline constexpr const char* kLeaguesCarouselTemplate = "menu/LeaguesMenuCarousel";
inline constexpr const char* kLeaguesCarouselDataAddress = "ui/LeaguesCarousePrefabsData";

void RegisterLeagueCarouselTemplates();
// The first scene's preloader of the card templates, under the managers' object `core`.
void AddLeagueCarouselPreloader(engine::GameObject* core);
void BuildLeagueCarouselPanel(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
