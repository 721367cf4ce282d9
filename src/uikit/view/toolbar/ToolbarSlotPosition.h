/*
 * Gives the toolbar's positions fixed numbers as int32_t constants, the type of ToolbarItem::slot,
 * so they can be assigned to it without a cast.
 */
#pragma once

#include <cstdint>

namespace kalvo {

// The positions of the toolbar's entries; 99 stands for an entry that names none.
struct ToolbarSlotPosition {
    static constexpr int32_t ROOM_CHOOSER = 0;
    static constexpr int32_t HIGHSCORE = 1;
    static constexpr int32_t AVATAR_SHOP = 2;
    static constexpr int32_t ALL_SHOPS = 3;
    static constexpr int32_t USER_ROOM = 4;
    static constexpr int32_t NOTIFICATIONS = 5;
    static constexpr int32_t TALK = 6;
    static constexpr int32_t USER_SEARCH = 7;
    static constexpr int32_t EVENTS = 8;
    static constexpr int32_t GROUPS = 9;
    static constexpr int32_t YOUTUBE = 10;
    static constexpr int32_t DAILY_BONUS = 11;
    static constexpr int32_t NEWS = 12;
    static constexpr int32_t VIP = 13;
    static constexpr int32_t SETTINGS = 14;
    static constexpr int32_t SOUND = 15;
    // Lies outside the run of 0 to 15, so it equals no real position; ToolbarItem::slot starts
    // with it.
    static constexpr int32_t NONE = 99;
};

}  // namespace kalvo
