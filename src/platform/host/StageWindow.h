#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/NativeWindows.h"
#include "platform/display/Stage.h"
#include "platform/host/StageInput.h"
#include "platform/util/Subscription.h"

struct SDL_Window;
union SDL_Event;

namespace kalvo::platform {

class EventLoop;

struct StageWindowOptions {
    std::string title = "Kalvo";
    // No window even where a display is there.
    bool headless = false;
    // Stops the loop after this many frames; 0: runs until the window is closed.
    uint64_t frames = 0;
    // Writes the stage as a PNG image after the last frame (after the first when frames is 0),
    // then stops the loop.
    std::string screenshotPath;
};

// Shows a stage in an SDL window, inside the event loop: on each frame tick it takes the
// window's events into the stage, runs the stage's frame, draws it and presents it. The
// loop's frame rate follows the stage's.
//
// Without a display (no DISPLAY or WAYLAND_DISPLAY and no SDL_VIDEODRIVER chosen), when SDL
// cannot open a window, or when asked, it runs headless: no window, frames still tick.
//
// SDL has one event queue per process: the window takes every event in it and hands each to
// the window it is addressed to, itself or one of its further windows (nativeWindows(), which
// it also offers as its runtime's NativeWindows). Headless the further stages stay off screen,
// each under an id of its own, and run their frames with the main one.
class StageWindow {
public:
    StageWindow(EventLoop& loop, StagePtr stage, StageWindowOptions options = {});
    ~StageWindow();
    StageWindow(const StageWindow&) = delete;
    StageWindow& operator=(const StageWindow&) = delete;

    bool headless() const;
    // Why the window runs headless (empty with a window).
    const std::string& headlessReason() const;
    Stage& stage() const;
    StageInput& input();
    // Frames run since the window was made.
    uint64_t frameCount() const;
    // The SDL window; null headless.
    SDL_Window* sdlWindow() const;
    // The pixels of the last frame shown in the window; null headless or before the first.
    const BitmapData* lastFrame() const;

    // One frame now, as the loop runs it on each tick.
    void frame();
    // One event of SDL's queue, to the window it is addressed to.
    void handleEvent(const SDL_Event& event);
    NativeWindows& nativeWindows();
    // Draws the stage as it is now and writes it as a PNG image; throws Error on failure.
    void writeScreenshot(const std::string& path);

    // Whether a window can be opened, from the environment's DISPLAY, WAYLAND_DISPLAY and
    // SDL_VIDEODRIVER (null or empty: unset).
    static bool displayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    // Declared last: the loop stops calling in before the window goes.
    Subscription frameTicks_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::StageWindow;
using platform::StageWindowOptions;
}  // namespace kalvo
