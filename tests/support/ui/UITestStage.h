#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/util/Subscription.h"
#include "platform/value/Runtime.h"

namespace kalvo::testing {

// A runtime of its own with a loop on a manual clock, a stage of the given size that ticks on
// the loop's frames, the layout and style managers, and the test style sheet: what a UI test
// needs to build components, run frames, give input and read pixels.
class UITestStage {
public:
    // The test sheet's colours: flat, so a pixel tells which part was drawn.
    static constexpr uint32_t kStageColor = 0xFFFFFF;
    static constexpr uint32_t kTextColor = 0x000000;
    static constexpr uint32_t kFillColor = 0xC0C0C0;
    static constexpr uint32_t kBorderColor = 0x0000FF;
    static constexpr uint32_t kBackgroundColor = 0xEEEEEE;
    static constexpr uint32_t kHeaderColor = 0x00FF00;
    static constexpr uint32_t kSelectionColor = 0xFF0000;
    static constexpr uint32_t kRollOverColor = 0xFFFF00;
    static constexpr uint32_t kModalColor = 0x000000;
    static constexpr double kModalTransparency = 0.5;
    // The colour a test sheet gives a colour style of that name (by the part it colours).
    static uint32_t testColorFor(std::string_view styleName);

    // With the test sheet, the built-in sheet is flattened: every colour style takes the test
    // colour of its kind (a gradient becomes that one colour), alphas 1, corners 0, no
    // shadows or blur, DejaVu Sans; the veil is kModalColor at kModalTransparency.
    explicit UITestStage(int width = 400, int height = 300, bool withTestSheet = true);
    ~UITestStage();
    UITestStage(const UITestStage&) = delete;
    UITestStage& operator=(const UITestStage&) = delete;

    platform::Runtime& runtime() { return runtime_; }
    platform::EventLoop& loop() { return *loop_; }
    platform::ManualClock& clock() { return *clock_; }
    platform::Stage& stage() { return *stage_; }
    const platform::StagePtr& stagePtr() const { return stage_; }
    platform::LayoutManager& layout() { return *layout_; }
    platform::StyleManager& styles() { return *styles_; }

    // Adds a display object to the stage and gives it back.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> child) {
        stage_->addChild(child);
        return child;
    }

    // Runs n frames of the loop (its clock moves one frame interval each).
    void runFrames(int n = 1);
    // Validates everything at once (no frame).
    void validate() { layout_->validateNow(); }

    // Pointer and keys through the stage, timed by the manual clock.
    void moveTo(double x, double y, platform::InputModifiers m = {});
    void press(double x, double y, platform::InputModifiers m = {});
    void release(double x, double y, platform::InputModifiers m = {});
    // Press and release at one point.
    void click(double x, double y, platform::InputModifiers m = {});
    // Press at the start, steps moves on the line, release at the end.
    void drag(double x0, double y0, double x1, double y1, int steps = 4, platform::InputModifiers m = {});
    void key(uint32_t keyCode, uint32_t charCode = 0, platform::InputModifiers m = {});
    // Each character as a key press with its char code, and its text as text input.
    void type(std::string_view utf8) { typeOn(*stage_, utf8); }
    // The same on any stage, for clients that run a stage of their own.
    static void typeOn(platform::Stage& stage, std::string_view utf8);

    // Draws the stage as it is now.
    std::shared_ptr<platform::BitmapData> render();
    // The colour at a stage pixel of a fresh drawing, 0xRRGGBB; pixel32 with alpha, 0xAARRGGBB.
    uint32_t pixel(int x, int y);
    uint32_t pixel32(int x, int y);

private:
    platform::Runtime runtime_;
    std::shared_ptr<platform::ManualClock> clock_;
    platform::EventLoop* loop_;
    platform::StagePtr stage_;
    platform::Subscription ticks_;
    platform::LayoutManager* layout_;
    platform::StyleManager* styles_;
    platform::Renderer renderer_;
};

}  // namespace kalvo::testing
