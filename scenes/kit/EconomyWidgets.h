#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "scenes/kit/SceneBuildHelpers.h"

// The small building blocks of the economy screens' templates.
namespace scenes::economy_ui {

using build::AddImage;
using build::Bound;
using build::Rect;

// A sized node with a plain background that takes no taps.
engine::GameObject* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                          engine::Vector2 position, engine::Color color);
engine::Button* Tappable(engine::GameObject* go, engine::Image* graphic, std::function<void()> click);
engine::GameObject* CaptionButton(engine::Transform* parent, const std::string& name,
                                  const std::string& caption, engine::Vector2 size, engine::Vector2 position,
                                  engine::Color color, float fontSize = 44.0f);
// An amount beside its currency's icon.
CurrencyAndIconUI* CurrencyRow(engine::GameObject* row, float fontSize);

}  // namespace scenes::economy_ui
