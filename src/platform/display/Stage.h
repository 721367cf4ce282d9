#pragma once

#include <memory>
#include <optional>

#include "platform/display/DisplayObjectContainer.h"

namespace kalvo::platform {

enum class StageScaleMode { NoScale, ShowAll, ExactFit, NoBorder };
enum class StageDisplayState { Normal, FullScreen, FullScreenInteractive };
enum class StageQuality { Low, Medium, High, Best };

// The system pointer's look: an arrow, a hand over buttons and links, a text beam over text
// that can be selected or typed into.
enum class PointerShape { Arrow, Hand, IBeam };

struct InputModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The root of the display list: its size and options, the frame cycle, and the routing of
// pointer and keyboard input (from the host window, or synthetic in tests).
//
// Pointer input goes to the topmost visible interactive object under the point: a shape or
// bitmap hit stands for its nearest mouse-enabled container; mouseChildren = false makes a
// container take its children's hits; an object that is not mouseEnabled lets the pointer
// through to what lies below. With nothing hit, the stage is the target.
class Stage : public DisplayObjectContainer {
public:
    static constexpr double kDoubleClickMs = 500;

    Stage(int width = 800, int height = 600);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Dispatches "resize" when the size changes.
    void resize(int width, int height);
    StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode m) { scaleMode_ = m; }
    const Text& align() const { return align_; }
    void setAlign(Text a) { align_ = std::move(a); }
    double frameRate() const { return frameRate_; }
    // Clamped to 0.01 .. 1000.
    void setFrameRate(double fps);
    StageDisplayState displayState() const { return displayState_; }
    // Dispatches "fullScreen" when it changes.
    void setDisplayState(StageDisplayState s);
    StageQuality quality() const { return quality_; }
    void setQuality(StageQuality q) { quality_ = q; }
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

    InteractiveObject* focus() const { return focus_.lock().get(); }
    // Dispatches focusOut on the old and focusIn on the new focus. Null clears it.
    void setFocus(const std::shared_ptr<InteractiveObject>& o);

    // Asks for a "render" event before the next frame is drawn.
    void invalidate() { invalidated_ = true; }
    // One frame: "enterFrame" to every object on the stage, timelines advance (frame scripts
    // run), "exitFrame", then "render" when invalidated. Last, what the pointer is over is
    // looked at again, so displays that moved under a still pointer get their out, over and
    // roll events.
    void tick();

    // Input, in stage coordinates. timeMs orders clicks for double-click detection.
    void mouseMove(double x, double y, InputModifiers m = {});
    void mouseDown(double x, double y, double timeMs = 0, InputModifiers m = {});
    void mouseUp(double x, double y, double timeMs = 0, InputModifiers m = {});
    void mouseWheel(double x, double y, int delta, InputModifiers m = {});
    // The pointer left the window: out and roll-out events for what it was over, then
    // "mouseLeave" on the stage. With the button down, all that waits for its release.
    void mouseLeave();
    void keyDown(uint32_t keyCode, uint32_t charCode = 0, InputModifiers m = {});
    void keyUp(uint32_t keyCode, uint32_t charCode = 0, InputModifiers m = {});
    void textInput(const Text& text);
    // Text an input method is composing for the focused input field, with its cursor (in code
    // points; -1: at the end); empty text ends the composition without typing anything.
    void composition(const Text& text, int cursor = -1);
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }

    // While a cursor picture stands for the pointer, the host hides the system's; it reads
    // this each frame.
    bool pointerHidden() const { return pointerHidden_; }
    void setPointerHidden(bool hidden) { pointerHidden_ = hidden; }
    // The look of the pointer for what it is over, which the host reads each frame: a hand over
    // a link or a sprite in button mode with its hand cursor on (the sprite or one of its
    // children under the pointer), a text beam over a selectable or input field.
    PointerShape pointerShape() const;
    // Where text being composed by an input method goes, in stage coordinates: the caret's
    // box at the start of the selection (which the composition replaces) in the focused input
    // field; none without one.
    std::optional<Rectangle> compositionRect();

    // The object pointer input at a stage point would go to (the stage when nothing else).
    std::shared_ptr<InteractiveObject> hitTarget(double x, double y);

private:
    void dispatchMouse(const std::shared_ptr<InteractiveObject>& target, const char* type, InputModifiers m,
                       int delta = 0, const std::shared_ptr<InteractiveObject>& related = nullptr);
    void updateOver(const std::shared_ptr<InteractiveObject>& target, InputModifiers m);
    void release(double timeMs, InputModifiers m);
    // A text field under the pointer shows which of its links the pointer is over.
    void hoverText(const std::shared_ptr<InteractiveObject>& target);
    std::shared_ptr<InteractiveObject> keyTarget();

    int width_;
    int height_;
    StageScaleMode scaleMode_ = StageScaleMode::ShowAll;
    Text align_ = Text("");
    double frameRate_ = 24;
    StageDisplayState displayState_ = StageDisplayState::Normal;
    StageQuality quality_ = StageQuality::High;
    uint32_t color_ = 0xFFFFFF;
    std::weak_ptr<InteractiveObject> focus_;
    std::weak_ptr<InteractiveObject> over_;
    std::weak_ptr<InteractiveObject> pressed_;
    std::weak_ptr<InteractiveObject> lastClick_;
    double lastClickMs_ = -1e18;
    bool buttonDown_ = false;
    bool invalidated_ = false;
    bool pointerHidden_ = false;
    bool leavePending_ = false;
    // The pointer has been seen on the stage and has not left it.
    bool pointerIn_ = false;
    InputModifiers modifiers_;
    double mouseX_ = 0;
    double mouseY_ = 0;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::InputModifiers;
using platform::PointerShape;
using platform::Stage;
using platform::StageDisplayState;
using platform::StagePtr;
using platform::StageQuality;
using platform::StageScaleMode;
}  // namespace kalvo
