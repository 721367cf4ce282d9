/*
 * Checks how level badges place and size their number, scale with their width, show a bar behind
 * the artwork and run a shine across it. A helper adds a badge to a stage, sets width and level,
 * and validates it, since text and layout are read after validation. Expected text positions are
 * computed from the live text field, and drawing is judged by comparing whole renders taken before
 * and after a change. The last test covers the art registry from which pictures are created by
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ui/UITestStage.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// The default width equals the star's natural size, so FameStar badges come out at scale 1 unless
// a test asks otherwise.
template <class Badge>
std::shared_ptr<Badge> badge(UITestStage& ui, int level, double width = FameStar::SIZE) {
    auto b = ui.add(std::make_shared<Badge>());
    b->setWidth(width);
    b->setLevel(level);
    ui.validate();
    return b;
}

// Centres the field in the artwork with a slight upward shift, smaller for three digits, and
// rounds up. With 40 px left between artwork and field at scale 1, level 7 gives (40 - 10) / 2 =
// 15 and level 100 gives (40 - 8) / 2 = 16.
double expectedTextY(const BaseLevelComponent& b, int level) {
    const auto& t = *b.textField();
    return std::ceil((b.naturalHeight() - t.fieldHeight() - (level > 99 ? 8 : 10)) * t.scaleY() * 0.5);
}

TEST(LevelStar, TextAndSizeByLevelAndBar) {
    struct Case {
        int level;
        bool bar;
        const char* text;
        double size;
    };
    // The size starts at 32, loses 4 above level 99 and gains 4 with the bar, so level 100 with a
    // bar is back at 32. Levels 99 and 100 stand on either side of that limit, and zero or less
    // gives no text.
    for (const Case& c :
         {Case{0, false, "", 32}, Case{-3, false, "", 32}, Case{7, false, "7", 32}, Case{99, false, "99", 32},
          Case{100, false, "100", 28}, Case{7, true, "7", 36}, Case{100, true, "100", 32}}) {
        UITestStage ui;
        auto star = ui.add(std::make_shared<LevelStar>());
        star->setWidth(FameStar::SIZE);
        star->setShowBar(c.bar);
        star->setLevel(c.level);
        ui.validate();
        const auto& t = *star->textField();
        EXPECT_EQ(t.text(), Text(c.text)) << c.level;
        EXPECT_EQ(t.getTextFormat().size, c.size) << c.level << " bar " << c.bar;
        EXPECT_EQ(t.y(), expectedTextY(*star, c.level)) << c.level;
        EXPECT_EQ(t.x(), c.bar ? 75 : -5) << c.level;
    }
}

TEST(LevelStar, NoNumberIsDrawnAtLevelZero) {
    UITestStage ui;
    auto plain = badge<LevelStar>(ui, 0);
    const auto without = ui.render();
    plain->setLevel(8);
    ui.validate();
    const auto with = ui.render();
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) differing += without->getPixel(x, y) != with->getPixel(x, y);
    // The threshold asks for a visible digit, not just a few changed pixels.
    EXPECT_GT(differing, 20) << "the number shows over the star";
}

TEST(LevelStar, LockFrameMovesTheNumber) {
    // The two levels cover both vertical offsets. Only differences between the locked and the
    // plain badge are compared, so the offsets are tested apart from the centring.
    for (int level : {5, 100}) {
        UITestStage ui;
        auto plain = badge<LevelStar>(ui, level);
        auto locked = badge<LevelStar>(ui, level);
        locked->showLevelLock();
        ui.validate();
        EXPECT_EQ(locked->background()->currentFrame(), LevelStar::LOCK_FRAME);
        EXPECT_EQ(locked->textField()->y() - plain->textField()->y(), level > 99 ? 4 : 2) << level;
        EXPECT_EQ(locked->textField()->x() - plain->textField()->x(), -3) << level;
        // The level changing again keeps the offset.
        locked->setLevel(level + 1);
        plain->setLevel(level + 1);
        ui.validate();
        EXPECT_EQ(locked->textField()->x() - plain->textField()->x(), -3) << level;
    }
}

TEST(LevelStar, ScalesByWidthAndTheBarGoesBehindTheArtwork) {
    UITestStage ui;
    auto star = badge<LevelStar>(ui, 12, 23);
    // Artwork, text and bar must share this one factor, or the number would drift from the star at
    // other widths.
    const double scale = 23 / FameStar::SIZE;
    EXPECT_DOUBLE_EQ(star->background()->scaleX(), scale);
    EXPECT_DOUBLE_EQ(star->textField()->scaleY(), scale);
    EXPECT_NEAR(star->measuredWidth(), 23, 1e-9);
    // The bar object exists from the start and only lacks a parent until it is shown.
    EXPECT_EQ(star->bar()->parent(), nullptr);

    star->setShowBar(false);  // the value it has: nothing to do
    ui.validate();
    EXPECT_EQ(star->bar()->parent(), nullptr);

    star->setShowBar(true);
    ui.validate();
    ASSERT_EQ(star->bar()->parentRaw(), star.get());
    EXPECT_DOUBLE_EQ(star->bar()->scaleX(), scale);
    // Children with a lower index are drawn first, so the bar lies directly beneath the artwork.
    EXPECT_EQ(star->getChildIndex(star->bar()) + 1, star->getChildIndex(star->background()));
    EXPECT_NEAR(star->measuredWidth(), 23, 1e-9) << "the badge measures its artwork, not the bar";
    star->setShowBar(false);
    ui.validate();
    EXPECT_EQ(star->bar()->parent(), nullptr);
    EXPECT_NEAR(star->measuredWidth(), 23, 1e-9);
}

TEST(LevelStar, OneShineAtATimeMaskedByTheStarAndGoneWhenItHasPassed) {
    UITestStage ui;
    // Level 0 leaves out the number, so the reference picture holds the star's artwork without
    // digits.
    auto star = badge<LevelStar>(ui, 0);
    ui.runFrames(1);
    const auto before = ui.render();

    star->startAnimation();
    // The second call comes before validation has shown the first shine, and must not queue
    // another one.
    star->startAnimation();
    ui.validate();
    ASSERT_NE(star->animation(), nullptr);
    int shines = 0;
    for (int i = 0; i < star->numChildren(); ++i)
        shines += dynamic_cast<IconWithShine*>(star->getChildAt(i).get()) != nullptr;
    EXPECT_EQ(shines, 1);
    EXPECT_EQ(star->getChildIndex(star->animation()), star->getChildIndex(star->background()) + 1);
    EXPECT_DOUBLE_EQ(star->animation()->duration(), 0.4995);

    // While it runs, the strip crosses the star; not a pixel of it outside the star's own.
    const double frameMs = 1000 / ui.loop().frameRate();
    // Stays at -1 until a strip is first seen, so the time is measured from the start of the move
    // and not from the call that asked for it.
    int64_t moveStart = -1;
    int shown = 0;
    for (int frame = 0; frame < 8; ++frame) {
        ui.runFrames(1);
        if (moveStart < 0 && star->animation()->strip()) moveStart = ui.clock().nowMs();
        const auto during = ui.render();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // Only changed pixels matter. One that was white before was empty stage, so a
                // change there means that the mask let the strip out.
                if (during->getPixel(x, y) == before->getPixel(x, y)) continue;
                ++shown;
                ASSERT_NE(before->getPixel(x, y), 0xFFFFFFu) << "shine outside the star at " << x << "," << y;
            }
    }
    ASSERT_GE(moveStart, 0) << "the strip starts on the frame after the shine is shown";
    EXPECT_GT(shown, 0) << "the shine was seen";
    star->startAnimation();  // while one is shown: nothing
    ui.validate();
    EXPECT_EQ(star->numChildren(), 3);

    // The 2000 ms limit ends the loop if the shine never goes, and the null check after it then
    // fails.
    while (ui.clock().nowMs() - moveStart < 2000 && star->animation()) {
        ui.runFrames(1);
        ui.validate();
    }
    EXPECT_EQ(star->animation(), nullptr);
    // The move takes 0.4995 s; the shine goes on the frame its move ends.
    EXPECT_NEAR(static_cast<double>(ui.clock().nowMs() - moveStart), 499.5, 2 * frameMs);
    EXPECT_EQ(ui.render()->getPixel(50, 50), before->getPixel(50, 50));
}

TEST(PrestigeUI, ShowsItsBarFromTheStart) {
    UITestStage ui;
    // Half scale is expected here: the text's x of 75 beside a bar becomes 37.5, while the field
    // width and font size stay unscaled. The size 36 is the 32 of a short number plus 4 for the
    // bar.
    auto prestige = badge<PrestigeUI>(ui, 3, 50);
    ASSERT_EQ(prestige->bar()->parentRaw(), prestige.get());
    EXPECT_TRUE(prestige->showBar());
    EXPECT_EQ(prestige->textField()->x(), 75 * 0.5);
    EXPECT_EQ(prestige->textField()->fieldWidth(), PrestigeLevel::SIZE - 90);
    EXPECT_EQ(prestige->textField()->getTextFormat().size, 36);
    EXPECT_EQ(prestige->textField()->text(), Text("3"));
    EXPECT_EQ(prestige->textField()->getTextFormat().color, 0x000A14u);
}

TEST(KitArt, RegisteredNamesOnly) {
    // The registry is local, so the names found are those that registerKitArt adds. Unknown names
    // and web addresses give null instead of an error.
    platform::ClassRegistry classes;
    registerKitArt(classes);
    EXPECT_NE(dynamic_cast<FameStar*>(createKitArt(classes, "com.kalvo.uikit.assets::FameStar").get()), nullptr);
    EXPECT_NE(createKitArt(classes, "com.kalvo.uikit.assets::TickContainer"), nullptr);
    EXPECT_EQ(createKitArt(classes, "com.kalvo.uikit.assets::NoSuchArt"), nullptr);
    EXPECT_EQ(createKitArt(classes, "http://example.com/art.swf"), nullptr);
    auto star = std::make_shared<FameStar>();
    EXPECT_EQ(star->totalFrames(), 2);
    EXPECT_EQ(star->width(), FameStar::SIZE);
    // Frame 2 is the lock frame. A different width there would change the scale of a badge when it
    // is locked.
    star->gotoAndStop(2);
    EXPECT_EQ(star->width(), FameStar::SIZE) << "the lock frame keeps the natural size";
}

}  // namespace
}  // namespace kalvo
