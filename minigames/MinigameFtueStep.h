#pragma once

// The steps of a minigame's first-play tutorial; Length is their number, not a step.
enum class MinigameFtueStep { Intro = 0, Middle = 1, Score = 2, Length = 3 };
