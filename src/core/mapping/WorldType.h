/*
 * Spells the world kinds as compile-time string views over literals, so code can compare them with
 * text by content without building strings. The spelling and case of each value matter, because
 * string view comparison is exact.
 */
#pragma once

#include <string_view>

namespace kalvo {

// The kinds of world that the world table names.
struct WorldType {
    static constexpr std::string_view USER_ROOMS = "UserRooms";
    static constexpr std::string_view USER_WORLD = "UserWorld";
    static constexpr std::string_view MAIN_WORLD = "MainWorld";
    static constexpr std::string_view COMMERCIAL_WORLD = "CommercialWorld";
    static constexpr std::string_view MUSIC_WORLD = "MusicWorld";
    static constexpr std::string_view GAME_WORLD = "GameWorld";
    static constexpr std::string_view TEEN_WORLD = "TeenWorld";
    static constexpr std::string_view STAR_WORLD = "StarWorld";
    static constexpr std::string_view HANGOUT_WORLD = "HangoutWorld";
    static constexpr std::string_view OUTDOOR_WORLD = "OutdoorWorld";
    // This value and the next have no "World" ending, unlike those above.
    static constexpr std::string_view INTERNATIONAL = "International";
    static constexpr std::string_view NATIONAL = "National";
};

}  // namespace kalvo
