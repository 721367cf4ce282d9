#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/tour/StageLook.h"
#include "support/ui/UITestStage.h"

namespace kalvo::tour {
namespace {

using platform::Button;
using platform::Canvas;
using platform::Sprite;

// A 400 x 300 stage with a panel holding the button "Send" (named "sendButton") at (100, 100),
// 80 x 24, and a label; each case changes one thing and looks for the button.
struct Screen {
    testing::UITestStage ui{400, 300};
    std::shared_ptr<Canvas> panel = std::make_shared<Canvas>();
    std::shared_ptr<Button> button = std::make_shared<Button>();
    std::shared_ptr<platform::Label> label = std::make_shared<platform::Label>();
    Screen() {
        platform::PangoTextLayout::install(ui.runtime());
        panel->setName(Text("chatPanel"));
        panel->setWidth(400);
        panel->setHeight(300);
        button->setName(Text("sendButton"));
        button->setLabel(Text("Send"));
        button->move(100, 100);
        button->setWidth(80);
        button->setHeight(24);
        label->setText(Text("Welcome to the square"));
        label->move(10, 10);
        panel->addChild(button);
        panel->addChild(label);
        ui.add(panel);
        ui.runFrames(2);
    }
    // A veil over the whole stage, as a modal layer lays one.
    std::shared_ptr<Sprite> veil(bool mouseEnabled) {
        auto v = std::make_shared<Sprite>();
        v->setName(Text("modal"));
        v->graphics().beginFill(0, 0.5);
        v->graphics().drawRect(0, 0, 400, 300);
        v->graphics().endFill();
        v->setMouseEnabled(mouseEnabled);
        ui.add(v);
        return v;
    }
};

// Whether a press is let through, and the words of the refusal when it is not: a covered,
// hidden, disabled, off-screen or never added control cannot be pressed.
TEST(TourLook, APressReachesOnlyAControlTheUserCanPress) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> change;
        const char* what;
        const char* unseen;       // empty: on the screen
        const char* unpressable;  // empty: pressable
    };
    const Case cases[] = {
        {"by its name", [](Screen&) {}, "sendButton", "", ""},
        {"by the text it shows", [](Screen&) {}, "Send", "", ""},
        {"never added", [](Screen& s) { s.panel->removeChild(s.button); }, "sendButton", "there is no control",
         "there is no control"},
        {"a hidden parent", [](Screen& s) { s.panel->setVisible(false); }, "Send", "it is hidden (\"chatPanel\"",
         "it is hidden"},
        {"faded out", [](Screen& s) { s.button->setAlpha(0); }, "sendButton", "fully transparent", "fully transparent"},
        {"disabled", [](Screen& s) { s.button->setEnabled(false); }, "sendButton", "", "it is disabled"},
        {"a disabled parent", [](Screen& s) { s.panel->setEnabled(false); }, "Send", "",
         "it is disabled (\"chatPanel\""},
        {"off the screen", [](Screen& s) { s.button->move(500, 100); }, "sendButton", "outside the screen",
         "outside the screen"},
        {"its centre off the screen", [](Screen& s) { s.button->move(360, 100); }, "sendButton", "",
         "its centre outside the screen"},
        {"under a modal veil", [](Screen& s) { s.veil(true); }, "sendButton", "", "reaches \"modal\" on the stage"},
        {"under a veil the pointer passes", [](Screen& s) { s.veil(false); }, "sendButton", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        c.change(s);
        s.ui.runFrames(2);
        const Look l = look(s.ui.stage(), c.what);
        if (std::string(c.unseen).empty())
            EXPECT_EQ(l.unseen, "");
        else
            EXPECT_NE(l.unseen.find(c.unseen), std::string::npos) << l.unseen;
        if (std::string(c.unpressable).empty()) {
            EXPECT_EQ(l.unpressable, "");
            EXPECT_NEAR(l.centre.x, 140, 1);
            EXPECT_NEAR(l.centre.y, 112, 1);
        } else {
            EXPECT_NE(l.unpressable.find(c.unpressable), std::string::npos) << l.unpressable;
        }
    }
}

// Texts are read as the screen shows them: a part of a shown text is found, a hidden one is not,
// and a control's text is its label's.
TEST(TourLook, TextsAreThoseOnTheScreen) {
    Screen s;
    EXPECT_TRUE(holdsText(s.ui.stage(), "to the square"));
    EXPECT_EQ(controlText(s.ui.stage(), "sendButton"), "Send");
    EXPECT_EQ(shownTexts(s.ui.stage()), (std::vector<std::string>{"Welcome to the square", "Send"}));
    s.label->setVisible(false);
    s.ui.runFrames(1);
    EXPECT_FALSE(holdsText(s.ui.stage(), "to the square"));
    EXPECT_EQ(shownTexts(s.ui.stage()), std::vector<std::string>{"Send"});
}

}  // namespace
}  // namespace kalvo::tour
