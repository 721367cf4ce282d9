#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

union SDL_Event;

namespace kalvo::platform {

// Where the stage is drawn in the window, in the window's pixels.
struct StageViewport {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const StageViewport&, const StageViewport&) = default;
};

// Turns SDL window events into the stage's input calls, and knows how the stage sits in the
// window: with the scale mode NoScale the stage takes the window's size; otherwise it keeps
// its own size and is scaled into the window (ShowAll: whole, letterboxed; ExactFit:
// stretched; NoBorder: filling the window, cropped), placed by the stage's align.
//
// Only the primary button reaches the stage (the others are left to the window's own
// menus). Key codes are the stage's key codes (Windows virtual-key
// numbers: A is 65, Left 37, Enter 13); the character code is known for letters, digits,
// space and the editing keys, and 0 where it depends on the keyboard layout (the typed text
// still arrives as text input).
class StageInput {
public:
    // Wheel delta per notch: the desktop's usual three lines.
    static constexpr int kWheelLinesPerNotch = 3;

    explicit StageInput(StagePtr stage);

    Stage& stage() const { return *stage_; }

    // The window's size in its own units (what mouse events use) and in pixels (what is drawn).
    // With NoScale the stage is resized to the pixel size.
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight);
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    StageViewport viewport() const;
    // A point in window units to stage coordinates, and a stage rectangle to window units.
    Point toStage(double windowX, double windowY) const;
    Rectangle toWindow(const Rectangle& stageRect) const;

    // Feeds one event to the stage. Events the stage has no use for are ignored. The text of
    // an extended editing event is freed here, as SDL leaves it to the application.
    void handle(const SDL_Event& event);

    // The window was asked to close.
    bool quitRequested() const { return quitRequested_; }
    // The modifiers as of the last key event.
    InputModifiers modifiers() const { return modifiers_; }
    void setModifiers(uint16_t sdlKeymod) { modifiers_ = modifiersFor(sdlKeymod); }
    // Text being composed by an input method (not yet typed), and the cursor in it (in
    // characters, as the input method counts). The stage's focused input field shows it.
    const std::string& composition() const { return composition_; }
    int compositionCursor() const { return compositionCursor_; }

    // The runtime's key code for an SDL key (its keycode, and its scancode for keys whose
    // keycode depends on the layout; the keymod for the keypad, whose keys move the caret with
    // Num Lock off); 0 when it has none.
    static uint32_t keyCodeFor(int32_t sdlKeycode, int sdlScancode, uint16_t sdlKeymod = 0);
    static uint32_t charCodeFor(int32_t sdlKeycode, uint16_t sdlKeymod);
    static InputModifiers modifiersFor(uint16_t sdlKeymod);

private:
    void compose(const char* text, int cursor);
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;

    StagePtr stage_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    InputModifiers modifiers_;
    bool quitRequested_ = false;
    std::string composition_;
    int compositionCursor_ = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::StageInput;
using platform::StageViewport;
}  // namespace kalvo
