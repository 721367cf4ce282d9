/*
 * Checks that a link label is underlined, acts as a button with a hand cursor, and reports a click
 * on its text as its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/MouseEvent.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/LinkLabel.h"

namespace kalvo {
namespace {

TEST(LinkLabel, LooksLikeALinkAndTakesTheClickOnItsText) {
    testing::UITestStage ui;
    auto link = ui.add(std::make_shared<uikit::LinkLabel>());
    link->setText(Text("Contest Guidelines"));
    ui.validate();
    EXPECT_TRUE(link->buttonMode());
    EXPECT_TRUE(link->useHandCursor());
    EXPECT_EQ(link->getStyle(Text("textDecoration")).asText().str(), "underline");
    int clicks = 0;
    Object* target = nullptr;
    auto sub = link->addEventListener(Text(platform::MouseEvent::CLICK), [&](platform::Event& e) {
        ++clicks;
        target = e.target();
    });
    // The label is not moved, so half its size is also a stage point. The target must be the
    // label, not a part inside it.
    ui.click(link->width() / 2, link->height() / 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(target, static_cast<Object*>(link.get()));
}

}  // namespace
}  // namespace kalvo
