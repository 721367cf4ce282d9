// The toolbar entry with an unread counter and extra pictures.
#include <gtest/gtest.h>

#include <memory>

#include "callproxy/TypeBridge.h"
#include "platform/value/ClassObject.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/toolbar/ToolbarItemWithCounter.h"

namespace kalvo::testing {
namespace {

// Passes on a class description, not a finished picture, wrapped as a Value. The name has to be
// one the catalogue knows, because the result of iconByID is dereferenced at once.
Value picture(const char* name) {
    return Value(std::make_shared<ClassObject>(*MarkgroupAssets::instance().iconByID(name)));
}

class ToolbarItemWithCounterTest : public ::testing::Test {
protected:
    ToolbarItemWithCounterTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerCataloguePictures(ui.runtime().classes());
        item = ui.add(std::make_shared<ToolbarItemWithCounter>(
            std::vector<Value>{picture("IconHelpNeededInRoom"), picture("FriendshipIcon")}));
        ui.validate();
    }
    // Declared before the item, so the stage is ready when the constructor body uses it and is
    // destroyed after the fixture's own pointer to the item.
    UITestStage ui;
    ToolbarItemWithCounterPtr item;
};

TEST_F(ToolbarItemWithCounterTest, TheBadgeShowsTheCountOnlyWhileTheCounterIsOn) {
    struct Case {
        int32_t count;
        bool hasCounter;
        bool shown;
        const char* text;
    };
    // The text follows the count even while the badge is hidden: a count of 3 with the counter off
    // still reads "3". 99 is the last number written out and 100 becomes "99+". A count of 0 does
    // not hide the badge while the counter is on.
    const Case cases[] = {
        {0, false, false, "0"}, {3, false, false, "3"},   {3, true, true, "3"}, {42, true, true, "42"},
        {99, true, true, "99"}, {100, true, true, "99+"}, {0, true, true, "0"},
    };
    // One item runs through all the rows, so each row also tests the change from the row before,
    // such as "99+" back to "0".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        item->setUnreadCount(c.count);
        item->setHasCounter(c.hasCounter);
        // The badge's width depends on its text, so the layout has to run before the right edge is
        // measured.
        ui.validate();
        EXPECT_EQ(item->counterBadge()->visible(), c.shown);
        EXPECT_EQ(item->counterLabel()->text().str(), c.text);
        // The badge keeps to the entry's right edge, however many digits it shows.
        EXPECT_DOUBLE_EQ(item->counterBadge()->x() + item->counterBadge()->width(), ToolbarItem::WIDTH);
    }
}

TEST_F(ToolbarItemWithCounterTest, EachExtraPictureIsSwitchedOnItsOwn) {
    // Index 0 is the lower of the two pictures: the last check of this test wants its y at least
    // ICON_SIZE below that of index 1.
    ASSERT_EQ(item->additionalIcons().size(), 2u);
    EXPECT_FALSE(item->additionalIcons()[0]->visible());
    EXPECT_FALSE(item->additionalIcons()[1]->visible());

    item->switchAdditionalIcon(1, true);
    EXPECT_FALSE(item->additionalIcons()[0]->visible());
    EXPECT_TRUE(item->additionalIcons()[1]->visible());
    // Switching one on and then the other off shows that neither call touches its neighbour.
    item->switchAdditionalIcon(0, true);
    item->switchAdditionalIcon(1, false);
    EXPECT_TRUE(item->additionalIcons()[0]->visible());
    EXPECT_FALSE(item->additionalIcons()[1]->visible());
    // An index without a picture changes nothing.
    item->switchAdditionalIcon(2, true);
    EXPECT_FALSE(item->isAdditionalIconShown(2));
    EXPECT_TRUE(item->isAdditionalIconShown(0));
    // The pictures do not overlap.
    EXPECT_GE(item->additionalIcons()[0]->y(), item->additionalIcons()[1]->y() + ToolbarItemWithCounter::ICON_SIZE);
}

}  // namespace
}  // namespace kalvo::testing
