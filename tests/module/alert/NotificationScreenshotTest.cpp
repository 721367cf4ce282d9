// The notification centre on a drawn screen: the toolbar entry's counter and pictures and the
// first alert of the stack, read back by pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "module/alert/AlertContainerV2.h"
#include "module/alert/AlertsMediator.h"
#include "module/alert/NotificationPanelFixture.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "support/render/RenderSupport.h"
#include "uikit/view/images/MarkgroupAssets.h"

namespace kalvo::testing {
namespace {

// Compares the three low bytes one by one and ignores the top byte. A difference of 24 still
// passes: 0x2A against 0x42 is near, 0x2A against 0x43 is not. The casts to int keep the
// subtraction from wrapping when b's byte is the larger.
bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

// How many pixels of the object's box on the screen are near the colour.
int pixelsOf(const platform::BitmapData& shot, const platform::DisplayObject& object, uint32_t color) {
    // The box is the object's origin on the stage plus its width and height, which fits as long as
    // no parent scales or rotates it. Edges are truncated: 10.6 to 30.6 covers pixels 10 to 29.
    const auto at = object.localToGlobal({0, 0});
    int n = 0;
    for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y + object.height()); ++y)
        for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + object.width()); ++x)
            if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height()) n += near(shot.getPixel(x, y), color);
    return n;
}

// Builds the icon anew just to read its colour. The cast result is used unchecked, so the id has
// to yield a CataloguePicture.
uint32_t colorOf(const char* icon) {
    auto made = MarkgroupAssets::instance().iconByID(icon)->create();
    return std::dynamic_pointer_cast<CataloguePicture>(made)->color();
}

class NotificationScreenshotTest : public NotificationPanelTest {
protected:
    // Runs three frames first, so that changes made just before the call are laid out and drawn in
    // the picture.
    std::shared_ptr<platform::BitmapData> shoot(const char* name) {
        ui.runFrames(3);
        platform::Renderer renderer;
        auto shot = renderer.snapshot(ui.stage());
        platform::testing::keepScreenshot(*shot, name);
        return shot;
    }
};

TEST_F(NotificationScreenshotTest, TheToolbarEntryShowsItsCounterAndPicturesAndTheStackItsFirstAlert) {
    registerCataloguePictures(ui.runtime().classes());
    // The last argument adds the alert stack; without it `alerts` stays null and could not be
    // asked for its container below.
    startPanel(20, true, true);
    mediator->syncMessages();
    auto item = mediator->toolbarItem();
    ASSERT_TRUE(item->stage()) << "on the toolbar";

    // The baseline: with no counts set, none of the three colours may appear, so the pixels found
    // in the next shot come from the counts.
    auto quiet = shoot("notifications-quiet");
    EXPECT_EQ(pixelsOf(*quiet, *item->counterBadge(), ToolbarItemWithCounter::BADGE_COLOR), 0);
    EXPECT_EQ(pixelsOf(*quiet, *item->additionalIcons()[0], colorOf("IconHelpNeededInRoom")), 0);
    EXPECT_EQ(pixelsOf(*quiet, *item->additionalIcons()[1], colorOf("FriendshipIcon")), 0);

    data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, 2);
    data->setUnreadCount(NotificationTarget::HELP_NOTIFICATION_LIST, 1);
    data->setUnreadCount(NotificationTarget::FRIENDSHIP_NOTIFICATION_LIST, 1);
    auto busy = shoot("notifications-busy");
    EXPECT_GT(pixelsOf(*busy, *item->counterBadge(), ToolbarItemWithCounter::BADGE_COLOR), 100);
    // The count's digit is drawn in white on the badge.
    EXPECT_GT(pixelsOf(*busy, *item->counterBadge(), 0xFFFFFF), 5);
    // The first additional icon answers to the help count and the second to the friendship count.
    EXPECT_GT(pixelsOf(*busy, *item->additionalIcons()[0], colorOf("IconHelpNeededInRoom")), 100);
    EXPECT_GT(pixelsOf(*busy, *item->additionalIcons()[1], colorOf("FriendshipIcon")), 100);

    // The first alert, bottom right above the toolbar.
    constexpr uint32_t kOffer = 0x2A9D8F;
    // Stored under the envelope's key before the envelope enters the stack, so the colour is there
    // whenever its alert is made.
    postOffice->colors["FRIENDSHIP_1002"] = kOffer;
    auto offer = std::make_shared<NotificationEnvelope>();
    offer->setKey(Text("FRIENDSHIP_1002"));
    data->alertStack()->addItem(Value(std::static_pointer_cast<Object>(offer)));
    auto shot = shoot("notifications-alert");
    auto alert = alerts->container()->alertOf(*offer);
    ASSERT_TRUE(alert);
    // Nine tenths of the area, not all of it, leaves room for pixels the alert draws in other
    // colours.
    EXPECT_GT(pixelsOf(*shot, *alert, kOffer), static_cast<int>(TestAlert::WIDTH * TestAlert::HEIGHT * 0.9));
    // The alert's bottom right corner in stage coordinates; its distance from the stage's bottom
    // is the toolbar's height plus the gap.
    const auto corner = alert->localToGlobal({alert->width(), alert->height()});
    EXPECT_NEAR(corner.x, kWidth - AlertsMediator::RIGHT, 1);
    EXPECT_NEAR(corner.y, kHeight - gui->toolbarHeight() - AlertsMediator::STANDARD_BOTTOM_GAP, 1);
    // Nothing of the alert's colour outside it.
    int outside = 0;
    // This counts the whole shot, the alert included, so `outside` has to equal the count within
    // the alert's box; one stray pixel elsewhere would make it larger.
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) outside += near(shot->getPixel(x, y), kOffer);
    EXPECT_EQ(outside, pixelsOf(*shot, *alert, kOffer));
}

}  // namespace
}  // namespace kalvo::testing
