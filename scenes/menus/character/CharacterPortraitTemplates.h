#pragma once

namespace scenes {

// The portrait art of every character of the shipped character views, under the portrait names they give.
void RegisterCharacterPortraitTemplates();

}  // namespace scenes
