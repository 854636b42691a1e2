/*
 * Defines the ids that tie the sound table, the code that picks a sound and the player together,
 * plus the ground and collision kinds by which random sounds are grouped. The table's text goes
 * through the Parse functions into these values, and the Name functions turn them back. Sounds are
 * then stored and looked up by SoundType, with Invalid standing for no sound.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Every sound of the game; the numbers are the sound table's keys and never change.
enum class SoundType : std::int32_t {
    // Numbers leave gaps, for instance from 15 to 20, so stepping through them by adding 1 hits
    // values that name no member; AllSoundTypes gives the real ones.
    NeutralClick = 10,
    PositiveClick = 11,
    NegativeClick = 12,
    CloseClick = 13,
    DoubleClick = 14,
    TransitionClick = 15,
    Purchase = 20,
    Coins = 21,
    Ding = 22,
    Victory = 23,
    Scratching = 30,
    Intro = 31,
    WinningNumber = 32,
    SpecialPop1 = 40,
    SpinningWheel1 = 50,
    Slots1 = 55,
    UIPanelIn = 60,
    UiPanelOut = 61,
    Footstep_Sand01 = 70,
    Footstep_Sand02 = 71,
    Footstep_Sand03 = 72,
    Footstep_Sand04 = 73,
    Footstep_Grass01 = 80,
    Footstep_Grass02 = 81,
    Footstep_Grass03 = 82,
    Footstep_Grass04 = 83,
    Footstep_Dirt01 = 90,
    Footstep_Dirt02 = 91,
    Footstep_Dirt03 = 92,
    Footstep_Dirt04 = 93,
    // Grass comes before Sand here, unlike in the footsteps and ArenaGroundType, so an id can't be
    // worked out from a ground's number: Sand is 0, yet its ball sounds start at 110.
    Ball_Grass01 = 100,
    Ball_Grass02 = 101,
    Ball_Grass03 = 102,
    Ball_Grass04 = 103,
    Ball_Sand01 = 110,
    Ball_Sand02 = 111,
    Ball_Sand03 = 112,
    Ball_Sand04 = 113,
    Ball_Dirt01 = 120,
    Ball_Dirt02 = 121,
    Ball_Dirt03 = 122,
    Ball_Dirt04 = 123,
    Ball_Goalpost01 = 130,
    Ball_Goalpost02 = 131,
    Ball_Goalkeeper_Hands01 = 140,
    Ball_Goalkeeper_Hands02 = 141,
    Ball_Goalkeeper_Body01 = 150,
    Ball_Goalkeeper_Body02 = 151,
    Ball_PromoBanner01 = 160,
    Ball_Net01 = 170,
    Ball_Net02 = 171,
    Ball_Foot_Slow = 180,
    Ball_Foot_Medium = 181,
    Ball_Foot_Fast = 182,
    Drumroll = 185,
    Crowd_Idle = 190,
    Crowd_Cheer = 191,
    Crowd_Miss = 192,
    Goalkeeper_Grunt = 200,
    Goalkeeper_Angry = 201,
    Goalkeeper_Laugh01 = 202,
    Goalkeeper_Laugh02 = 203,
    Goalkeeper_Laugh03 = 204,
    Goalkeeper_Laugh04 = 205,
    Goalkeeper_Laugh05 = 206,
    UI_EndGame_Win = 210,
    UI_EndGame_Lose = 211,
    UI_Item_Select = 220,
    UI_Item_Upgrade = 221,
    Bag_Start_Unlock = 230,
    Bag_Open_Tap = 240,
    Bag_Open_Item_Reveal = 241,
    InGame_Match_Begin = 250,
    InGame_Timer_Ended = 251,
    BgMusic = 900,
    MinigameBg = 950,
    MinigameHoop_Success = 980,
    MinigamePowerBox_Success = 981,
    MinigamePowerBox_Fail = 982,
    MinigamePowerCurve_Success = 984,
    MinigamePowerCurve_Fail = 985,
    MinigamePowerTargetScore_Variant1 = 990,
    MinigamePowerTargetScore_Variant2 = 991,
    MinigamePowerTargetScore_Variant3 = 992,
    // The random pickers return it for an empty group, and PlaySound refuses it unless a clip is
    // given.
    Invalid = 999,
};

// Ground of an arena, for footsteps and the ball on the ground.
enum class ArenaGroundType : std::int32_t { Sand = 0, Grass = 1, Dirt = 2 };

// What the ball hit, for collision sounds.
enum class BallCollisionSoundType : std::int32_t {
    Goalpost = 0,
    GoalkeeperHands = 1,
    GoalkeeperBody = 2,
    PromoBanner = 3,
    Net = 4,
};

// The member names, as the sound table writes them.
std::string_view SoundTypeName(SoundType type);  // empty for a number that names no member
// Nullopt for an unknown name; the match is case-sensitive.
std::optional<SoundType> ParseSoundType(std::string_view name);
// Every member in declaration order, Invalid last.
std::span<const SoundType> AllSoundTypes();

std::string_view ArenaGroundTypeName(ArenaGroundType type);
// Nullopt when the text names no ground; SoundsConfig then skips that group.
std::optional<ArenaGroundType> ParseArenaGroundType(std::string_view name);
std::string_view BallCollisionSoundTypeName(BallCollisionSoundType type);
std::optional<BallCollisionSoundType> ParseBallCollisionSoundType(std::string_view name);
