/*
 * Holds the ids as compile-time C strings, so callers share one spelling of each id and a mistyped
 * constant fails to compile, where a mistyped text would not.
 */
#pragma once

namespace kalvo {

// The ids of the built-in sound effects, played by name through the sound-effect context.
struct SoundEffectMapping {
    static constexpr const char* MOUSE_OVER_SOUND_EFFECT = "mouseover";
    // An id cannot be worked out from its constant's name: this one ends in a plural "worlds",
    // while MOUSE_OVER_SOUND_EFFECT is "mouseover" without underscores. Use the constant, and take
    // care when editing a text: every user still compiles, but asks for another sound.
    static constexpr const char* MOUSE_OVER_WORLD = "mouse_over_worlds";
    static constexpr const char* OPEN_WINDOW_SOUND_EFFECT = "window_sound_open";
    static constexpr const char* CLOSE_WINDOW_SOUND_EFFECT = "window_sound_close";
    static constexpr const char* WALKING_SOUND_EFFECT = "walking_sound";
    static constexpr const char* MONEY_SOUND_EFFECT = "money_sound";
    static constexpr const char* MOUSE_OVER_ROOM = "mouse_over_rooms";
    static constexpr const char* MOUSE_OVER_TOOLBAR_ITEM = "mouse_over_toolbar_item";
    static constexpr const char* MINIMIZED_ITEM_NEW_MESSAGE = "minimized_item_new_message";
    static constexpr const char* LEVEL_UP = "level_up";
    static constexpr const char* PRESTIGE_UP = "prestige_up";
    static constexpr const char* NOTIFY = "notify";
    static constexpr const char* FAME_POINTS_RECEIVED = "fame_points_received";
    static constexpr const char* SOCIAL_POINTS_RECEIVED = "social_points_received";
    static constexpr const char* CATEGORY_CLICKED = "category_clicked";
    static constexpr const char* DIALOG_MINIMIZED_BUTTON = "dialog_minimized_button";
    static constexpr const char* DIALOG_CLOSED_BUTTON = "dialog_closed_button";
};

}  // namespace kalvo
