// The toolbar entry with a loading wheel.
#include <gtest/gtest.h>

#include <memory>

#include "callproxy/TypeBridge.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/toolbar/AvatarShopToolbarItem.h"

namespace kalvo::testing {
namespace {

// Counts by dynamic type, so classes derived from Preloader count too and other content children
// do not.
int countLoaders(const AvatarShopToolbarItem& item) {
    int n = 0;
    for (const auto& child : item.contentChildren())
        if (dynamic_cast<const Preloader*>(child.get())) ++n;
    return n;
}

TEST(AvatarShopToolbarItemTest, ShowsOneCentredTwentyByTwentyLoaderUntilHidden) {
    UITestStage ui;
    registerClientTypeBridges(TypeBridges::of(ui.runtime()));
    registerKitArt(ui.runtime().classes());
    auto item = ui.add(std::make_shared<AvatarShopToolbarItem>());
    ui.validate();
    EXPECT_EQ(countLoaders(*item), 0);

    item->showLoader();
    // The second call must leave the first wheel in place rather than add another; the count of
    // one after validation checks that.
    item->showLoader();
    ui.validate();
    ASSERT_EQ(countLoaders(*item), 1);
    const auto& loader = *item->loader();
    EXPECT_EQ(loader.width(), 20);
    EXPECT_EQ(loader.height(), 20);
    // Centred means half of the free width on each side, and the next line asks the same of the
    // height.
    EXPECT_EQ(loader.x(), (ToolbarItem::WIDTH - 20) / 2);
    EXPECT_EQ(loader.y(), (ToolbarItem::HEIGHT - 20) / 2);

    item->hideLoader();
    // Hiding with no wheel left must do nothing, and loader() is null from then on.
    item->hideLoader();
    ui.validate();
    EXPECT_EQ(countLoaders(*item), 0);
    EXPECT_EQ(item->loader(), nullptr);

    // Shown again after hiding: a wheel again.
    item->showLoader();
    // Counted without a validation pass in between: the wheel is a child as soon as showLoader
    // returns.
    EXPECT_EQ(countLoaders(*item), 1);
}

}  // namespace
}  // namespace kalvo::testing
