/*
 * Translates sound, ground and collision kinds to their names and back. Each enum has one constant
 * table of value and name pairs, and both directions scan that same table, so a name taken from it
 * parses back to the same value. The list behind AllSoundTypes is built from the sound table at
 * compile time, which keeps it in step with the names. A value or name not in its table gives an
 * empty view or nullopt, with no error raised.
 */
#include "frame/sound/SoundType.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

// One row of the sound table; the name views a string literal, so it stays valid for the whole
// run.
struct Named {
    SoundType type;
    std::string_view name;
};

// A new SoundType needs a row here as well: without one its name is empty, its text doesn't parse
// and AllSoundTypes leaves it out. Rows follow the enum's order with Invalid at the end, since
// AllSoundTypes hands out this order. The spelling has to match the table data letter for letter,
// as with UIPanelIn and UiPanelOut, which differ in case.
constexpr Named kSoundTypes[] = {
    {SoundType::NeutralClick, "NeutralClick"},
    {SoundType::PositiveClick, "PositiveClick"},
    {SoundType::NegativeClick, "NegativeClick"},
    {SoundType::CloseClick, "CloseClick"},
    {SoundType::DoubleClick, "DoubleClick"},
    {SoundType::TransitionClick, "TransitionClick"},
    {SoundType::Purchase, "Purchase"},
    {SoundType::Coins, "Coins"},
    {SoundType::Ding, "Ding"},
    {SoundType::Victory, "Victory"},
    {SoundType::Scratching, "Scratching"},
    {SoundType::Intro, "Intro"},
    {SoundType::WinningNumber, "WinningNumber"},
    {SoundType::SpecialPop1, "SpecialPop1"},
    {SoundType::SpinningWheel1, "SpinningWheel1"},
    {SoundType::Slots1, "Slots1"},
    {SoundType::UIPanelIn, "UIPanelIn"},
    {SoundType::UiPanelOut, "UiPanelOut"},
    {SoundType::Footstep_Sand01, "Footstep_Sand01"},
    {SoundType::Footstep_Sand02, "Footstep_Sand02"},
    {SoundType::Footstep_Sand03, "Footstep_Sand03"},
    {SoundType::Footstep_Sand04, "Footstep_Sand04"},
    {SoundType::Footstep_Grass01, "Footstep_Grass01"},
    {SoundType::Footstep_Grass02, "Footstep_Grass02"},
    {SoundType::Footstep_Grass03, "Footstep_Grass03"},
    {SoundType::Footstep_Grass04, "Footstep_Grass04"},
    {SoundType::Footstep_Dirt01, "Footstep_Dirt01"},
    {SoundType::Footstep_Dirt02, "Footstep_Dirt02"},
    {SoundType::Footstep_Dirt03, "Footstep_Dirt03"},
    {SoundType::Footstep_Dirt04, "Footstep_Dirt04"},
    {SoundType::Ball_Grass01, "Ball_Grass01"},
    {SoundType::Ball_Grass02, "Ball_Grass02"},
    {SoundType::Ball_Grass03, "Ball_Grass03"},
    {SoundType::Ball_Grass04, "Ball_Grass04"},
    {SoundType::Ball_Sand01, "Ball_Sand01"},
    {SoundType::Ball_Sand02, "Ball_Sand02"},
    {SoundType::Ball_Sand03, "Ball_Sand03"},
    {SoundType::Ball_Sand04, "Ball_Sand04"},
    {SoundType::Ball_Dirt01, "Ball_Dirt01"},
    {SoundType::Ball_Dirt02, "Ball_Dirt02"},
    {SoundType::Ball_Dirt03, "Ball_Dirt03"},
    {SoundType::Ball_Dirt04, "Ball_Dirt04"},
    {SoundType::Ball_Goalpost01, "Ball_Goalpost01"},
    {SoundType::Ball_Goalpost02, "Ball_Goalpost02"},
    {SoundType::Ball_Goalkeeper_Hands01, "Ball_Goalkeeper_Hands01"},
    {SoundType::Ball_Goalkeeper_Hands02, "Ball_Goalkeeper_Hands02"},
    {SoundType::Ball_Goalkeeper_Body01, "Ball_Goalkeeper_Body01"},
    {SoundType::Ball_Goalkeeper_Body02, "Ball_Goalkeeper_Body02"},
    {SoundType::Ball_PromoBanner01, "Ball_PromoBanner01"},
    {SoundType::Ball_Net01, "Ball_Net01"},
    {SoundType::Ball_Net02, "Ball_Net02"},
    {SoundType::Ball_Foot_Slow, "Ball_Foot_Slow"},
    {SoundType::Ball_Foot_Medium, "Ball_Foot_Medium"},
    {SoundType::Ball_Foot_Fast, "Ball_Foot_Fast"},
    {SoundType::Drumroll, "Drumroll"},
    {SoundType::Crowd_Idle, "Crowd_Idle"},
    {SoundType::Crowd_Cheer, "Crowd_Cheer"},
    {SoundType::Crowd_Miss, "Crowd_Miss"},
    {SoundType::Goalkeeper_Grunt, "Goalkeeper_Grunt"},
    {SoundType::Goalkeeper_Angry, "Goalkeeper_Angry"},
    {SoundType::Goalkeeper_Laugh01, "Goalkeeper_Laugh01"},
    {SoundType::Goalkeeper_Laugh02, "Goalkeeper_Laugh02"},
    {SoundType::Goalkeeper_Laugh03, "Goalkeeper_Laugh03"},
    {SoundType::Goalkeeper_Laugh04, "Goalkeeper_Laugh04"},
    {SoundType::Goalkeeper_Laugh05, "Goalkeeper_Laugh05"},
    {SoundType::UI_EndGame_Win, "UI_EndGame_Win"},
    {SoundType::UI_EndGame_Lose, "UI_EndGame_Lose"},
    {SoundType::UI_Item_Select, "UI_Item_Select"},
    {SoundType::UI_Item_Upgrade, "UI_Item_Upgrade"},
    {SoundType::Bag_Start_Unlock, "Bag_Start_Unlock"},
    {SoundType::Bag_Open_Tap, "Bag_Open_Tap"},
    {SoundType::Bag_Open_Item_Reveal, "Bag_Open_Item_Reveal"},
    {SoundType::InGame_Match_Begin, "InGame_Match_Begin"},
    {SoundType::InGame_Timer_Ended, "InGame_Timer_Ended"},
    {SoundType::BgMusic, "BgMusic"},
    {SoundType::MinigameBg, "MinigameBg"},
    {SoundType::MinigameHoop_Success, "MinigameHoop_Success"},
    {SoundType::MinigamePowerBox_Success, "MinigamePowerBox_Success"},
    {SoundType::MinigamePowerBox_Fail, "MinigamePowerBox_Fail"},
    {SoundType::MinigamePowerCurve_Success, "MinigamePowerCurve_Success"},
    {SoundType::MinigamePowerCurve_Fail, "MinigamePowerCurve_Fail"},
    {SoundType::MinigamePowerTargetScore_Variant1, "MinigamePowerTargetScore_Variant1"},
    {SoundType::MinigamePowerTargetScore_Variant2, "MinigamePowerTargetScore_Variant2"},
    {SoundType::MinigamePowerTargetScore_Variant3, "MinigamePowerTargetScore_Variant3"},
    {SoundType::Invalid, "Invalid"},
};

// Copies the type column into an array whose size comes from the table, so added rows need no
// count changed. The elements start at 0, which is no member, but the loop overwrites every one.
constexpr std::array<SoundType, std::size(kSoundTypes)> MakeAll() {
    std::array<SoundType, std::size(kSoundTypes)> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = kSoundTypes[i].type;
    return all;
}

// Has static storage, which is what lets AllSoundTypes return a span over it.
constexpr auto kAll = MakeAll();

constexpr std::pair<ArenaGroundType, std::string_view> kGrounds[] = {
    {ArenaGroundType::Sand, "Sand"}, {ArenaGroundType::Grass, "Grass"}, {ArenaGroundType::Dirt, "Dirt"}};

// These names have no underscore, unlike the sound names: GoalkeeperHands here, but
// Ball_Goalkeeper_Hands01 in the sound table.
constexpr std::pair<BallCollisionSoundType, std::string_view> kCollisions[] = {
    {BallCollisionSoundType::Goalpost, "Goalpost"},
    {BallCollisionSoundType::GoalkeeperHands, "GoalkeeperHands"},
    {BallCollisionSoundType::GoalkeeperBody, "GoalkeeperBody"},
    {BallCollisionSoundType::PromoBanner, "PromoBanner"},
    {BallCollisionSoundType::Net, "Net"}};

}  // namespace

// Scans from the top; 10 gives NeutralClick, while 16 matches no row and gives an empty view.
std::string_view SoundTypeName(SoundType type) {
    for (const Named& n : kSoundTypes)
        if (n.type == type) return n.name;
    return {};
}

// Exact and case-sensitive: "Coins" gives 21, "coins" gives nullopt. The text "Invalid" has a row
// too, so it parses to SoundType::Invalid, which is a value and not a failure.
std::optional<SoundType> ParseSoundType(std::string_view name) {
    for (const Named& n : kSoundTypes)
        if (n.name == name) return n.type;
    return std::nullopt;
}

std::span<const SoundType> AllSoundTypes() {
    return kAll;
}

std::string_view ArenaGroundTypeName(ArenaGroundType type) {
    for (const auto& [value, name] : kGrounds)
        if (value == type) return name;
    return {};
}

// ReadGroups drops a group whose ground fails here, so nullopt must stay distinct from Sand, whose
// number is 0.
std::optional<ArenaGroundType> ParseArenaGroundType(std::string_view name) {
    for (const auto& [value, text] : kGrounds)
        if (text == name) return value;
    return std::nullopt;
}

std::string_view BallCollisionSoundTypeName(BallCollisionSoundType type) {
    for (const auto& [value, name] : kCollisions)
        if (value == type) return name;
    return {};
}

// Takes the full kind name only: "Net" gives a value, "Net01" gives nullopt.
std::optional<BallCollisionSoundType> ParseBallCollisionSoundType(std::string_view name) {
    for (const auto& [value, text] : kCollisions)
        if (text == name) return value;
    return std::nullopt;
}
