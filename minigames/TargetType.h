#pragma once

// The kinds of target of the targets minigame, by value.
enum class TargetType { Common = 0, Corner = 1, Center = 2 };
