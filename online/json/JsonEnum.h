#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace json {

// Names of an enumeration's members, for enumerations that travel by name and for every enumeration used as
// a map key. Specialise next to the enumeration:
//
//   template <> struct json::EnumNames<GameModeType> {
//       static constexpr bool byName = true;   // written as its name; false: written as its number
//       static constexpr std::array<std::pair<GameModeType, std::string_view>, 2> names{{
//           {GameModeType::FreeKicks, "FreeKicks"}, {GameModeType::IntroMatch, "IntroMatch"}}};
//   };
//
// An enumeration without a specialisation travels as its number and cannot be a map key.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    { EnumNames<E>::byName } -> std::convertible_to<bool>;
    EnumNames<E>::names;
};

}  // namespace json
