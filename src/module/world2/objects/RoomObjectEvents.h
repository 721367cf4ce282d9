#pragma once

#include <string_view>

namespace kalvo {

// The names that room objects, their parts and their displays announce, and the states of an
// object's context, shared by the models, the part displays and the object view.
struct RoomObjectEvents {
    // An object joined or left its context (every write of its facade).
    static constexpr std::string_view FACADE_CHANGED = "facadeChanged";
    // A container's boundary was reset to three points (0, 0).
    static constexpr std::string_view RESET_BOUNDARY = "resetBoundary";
    // A part's display was written (also when written again with the same display).
    static constexpr std::string_view VIEW_COMPONENT_CHANGED = "viewComponentChanged";
    // A seat or sleep part made its display: a seated avatar can now be put into it.
    static constexpr std::string_view ADD_SITTER = "addSitter";
    // A part display placed its content, or its load ended (also after a failure).
    static constexpr std::string_view WORLD_PART_RESOURCE_LOADED = "worldPartResourceLoaded";
    // An object display's content changed: its depth order must be checked again.
    static constexpr std::string_view DISPLAY_INVALIDATED = "displayInvalidated";
    // Every part of an object display has reported.
    static constexpr std::string_view DISPLAY_COMPLETE = "displayComplete";
};

// The states of an object's context: "initialized" once its members are there, "complete" from
// the first completion of its display.
struct RoomObjectStates {
    static constexpr std::string_view INITIALIZED = "initialized";
    static constexpr std::string_view COMPLETE = "complete";
};

}  // namespace kalvo
