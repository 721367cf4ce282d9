/*
 * Checks the UI test stage from end to end: a styled component is added, drawn and read back as
 * pixels, then driven with clicks, a drag and typed text. Changes to size or style reach the
 * pixels only once runFrames has run, so each drawing check follows a frame. Input enters at the
 * stage, by coordinates or by focus, and is observed through listeners on the component.
 */
#include <gtest/gtest.h>

#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/ui/UIComponent.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

// A component that fills its laid-out size with its "backgroundColor".
class Filled : public UIComponent {
protected:
    void updateDisplayList(double w, double h) override {
        graphics().clear();
        graphics().beginFill(static_cast<uint32_t>(getStyleNumber("backgroundColor", 0)));
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    }
};

TEST(UITestStage, FramesValidateAndPixelsShowTheResult) {
    UITestStage ui(100, 80);
    auto c = ui.add(std::make_shared<Filled>());
    c->setStyleName(Text("whiteBackgroundWithBlueBorder"));  // the test sheet flattens its colour
    c->move(10, 20);
    c->setWidth(30);
    c->setHeight(40);
    EXPECT_EQ(ui.pixel(15, 25), UITestStage::kStageColor) << "nothing drawn before the frame";
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(15, 25), UITestStage::kBackgroundColor);
    // The component covers x 10 to 39 and y 20 to 59, the far edges 10 + 30 and 20 + 40 being
    // exclusive. So (39, 59) is its last pixel and (40, 60) already shows the stage.
    EXPECT_EQ(ui.pixel(39, 59), UITestStage::kBackgroundColor);
    EXPECT_EQ(ui.pixel(40, 60), UITestStage::kStageColor);
    c->setStyle(Text("backgroundColor"), 0x123456);
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel32(15, 25), 0xFF123456u);
}

TEST(UITestStage, PointerAndKeysGoThroughTheStage) {
    UITestStage ui(100, 80);
    auto c = ui.add(std::make_shared<Filled>());
    c->setWidth(50);
    c->setHeight(50);
    ui.runFrames(1);
    std::vector<std::string> seen;
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
        c->addEventListener(Text(type), [&seen, type](Event& e) {
             auto& m = static_cast<MouseEvent&>(e);
             seen.push_back(std::string(type) + "@" + std::to_string(static_cast<int>(m.stageX)));
         }).detach();
    ui.click(10, 10);
    ui.drag(20, 5, 40, 5);
    // The drag presses at x 20 and releases at x 40, both inside the 50-wide component, so it ends
    // in a click as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@10", "mouseUp@10", "click@10", "mouseDown@20", "mouseUp@40",
                                              "click@40"}));

    std::string typed;
    std::vector<uint32_t> keys;
    ui.stage().setFocus(c);
    c->addEventListener(Text(TextEvent::TEXT_INPUT), [&](Event& e) {
         typed += static_cast<TextEvent&>(e).text.str();
     }).detach();
    c->addEventListener(Text(KeyboardEvent::KEY_DOWN), [&](Event& e) {
         keys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
     }).detach();
    ui.type("aZ!\xF0\x9F\x98\x80");
    EXPECT_EQ(typed, "aZ!\xF0\x9F\x98\x80") << "a character outside the basic plane stays whole";
    // Letters report their upper-case code, so 'a' gives 'A'. '!' is character 33, the key code of
    // page up, hence the expected 0.
    EXPECT_EQ(keys, (std::vector<uint32_t>{'A', 'Z', 0, 0x1F600})) << "'!' is no page-up key";
}

}  // namespace
}  // namespace kalvo::platform
