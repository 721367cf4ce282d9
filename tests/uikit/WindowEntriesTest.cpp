/*
 * Exercises the minimized window entry, the toolbar items and the short number format on a test
 * stage, by driving the pointer and the loop clock and then reading component state, events and
 * drawn pixels. The shared fixture registers the type bridges and art that the components need and
 * builds a facade whose sound context is added only on request, so that components can be tried
 * with and without it. Sounds and events are written to lists that the tests compare in order.
 * Property changes are mostly followed by a validate call, because layout and pictures are brought
 * up to date there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/Shape.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Answers empty text for any name, which is enough for the facade to be built without launch
// settings.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The sound-effect context's member: writes down what it is asked to play.
class RecordingSounds : public ControllerMediator, public ISoundEffect::Unbuilt {
public:
    // Keeps a reference to the caller's list, so a test reads the sounds directly and the list has
    // to be alive whenever a sound is played.
    explicit RecordingSounds(std::vector<std::string>& played) : played_(played) {}
    Text getMediatorName() const override { return Text("SoundEffect"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISoundEffect::desc}; }
    void initialize() override {}
    void dispose() override {}
    void playSound(Text name, double) override { played_.push_back(name.str()); }

private:
    std::vector<std::string>& played_;
};

// A 20 x 20 red square, the picture of the entries under test.
class RedSquare : public Sprite {
public:
    RedSquare() {
        graphics().beginFill(0xFF0000);
        graphics().drawRect(0, 0, 20, 20);
        graphics().endFill();
    }
    // The factory lets a component that is handed only the class value, through a style or an icon
    // property, make its own instance. The tests then recognise the picture with a dynamic_cast to
    // this type.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::RedSquare", .base = &Sprite::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<RedSquare>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class WindowEntriesTest : public ::testing::Test {
protected:
    // Works on the runtime inside ui, which is ready here because members are constructed before
    // the constructor body runs. The bridges and the art have to be registered before a test
    // creates its first component.
    WindowEntriesTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerKitArt(ui.runtime().classes());
        kitHost = testing::ContextsKitHost::install();
    }
    // Kept out of the constructor because the moment of the call matters: an item started earlier
    // does not find the context.
    void addSoundContext() {
        facade->createContext(contexts::SoundEffect, Text(), {}, {std::make_shared<RecordingSounds>(played)});
    }
    template <class T>
    std::shared_ptr<T> listen(std::shared_ptr<T> target) {
        // Records under the listened type, in order of arrival, so a test can check that "close"
        // or "open" comes before the "click" of the same press.
        for (const char* type : {MinimizedItem::OPEN, MinimizedItem::CLOSE, "click"})
            target->addEventListener(Text(type), [this, type](Event&) { events.push_back(type); }).detach();
        return target;
    }

    // Declared first, so the stage and its runtime are constructed before the repository and the
    // facade and destroyed after them.
    UITestStage ui;
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::vector<std::string> played;
    std::vector<std::string> events;
};

// --- MinimizedItem

TEST_F(WindowEntriesTest, MinimizedItemShowsItsCloseButtonUnderThePointerAndTellsOpenFromClose) {
    auto item = listen(ui.add(std::make_shared<MinimizedItem>()));
    item->move(10, 10);
    item->label = Text("Profile");
    item->setStyle(Text("icon"), classValue(RedSquare::classInfoStatic()));
    ui.validate();
    EXPECT_NE(dynamic_cast<RedSquare*>(item->icon()->content().get()), nullptr) << "the icon from the style";
    EXPECT_EQ(item->width(), 120);
    EXPECT_EQ(item->height(), 22);
    EXPECT_EQ(item->styleName(), Text("MinimizedItemS"));
    const auto& close = item->closeMe();
    EXPECT_FALSE(close->visible());
    EXPECT_EQ(item->textLabel()->text(), Text("Profile"));
    // The centre of the close button in stage coordinates: the item's own offset of 10, the
    // button's position inside the item, and half the button's size.
    const double cx = 10 + close->x() + close->width() / 2, cy = 10 + close->y() + close->height() / 2;
    // The pixel without the button, kept as the reference for the check that hovering really draws
    // it.
    const uint32_t quiet = ui.pixel(int(cx), int(cy));

    ui.moveTo(30, 20);
    EXPECT_EQ(item->styleName(), Text("MinimizedItemMouseOverSkinS"));
    EXPECT_TRUE(close->visible());
    ui.validate();
    EXPECT_NE(ui.pixel(int(cx), int(cy)), quiet) << "the close button is drawn";
    // One press on the button and one on the body. The first gives "close" and no "open", and each
    // is followed by the plain "click".
    ui.click(cx, cy);
    ui.click(30, 20);
    EXPECT_EQ(events, (std::vector<std::string>{"close", "click", "open", "click"}));
    // Well outside the item, which covers 10 to 130 across and 10 to 32 down.
    ui.moveTo(300, 250);
    EXPECT_EQ(item->styleName(), Text("MinimizedItemS"));
    EXPECT_FALSE(close->visible());

    events.clear();
    item->setHideCloseButton(true);
    ui.moveTo(30, 20);
    EXPECT_FALSE(close->visible());
    // The same spot that gave "close" above now belongs to the entry's body.
    ui.click(cx, cy);
    EXPECT_EQ(events.front(), "open") << "without its close button a click anywhere opens";
}

TEST_F(WindowEntriesTest, ANewMessagePlaysOnceAndPulsesToTheTintThenClearingFadesTheEntry) {
    addSoundContext();
    auto item = ui.add(std::make_shared<MinimizedItem>());
    ui.validate();
    auto& tweens = platform::Tweens::of(ui.runtime());
    item->setHasNewMessage(true);
    // Setting the flag to the value it already has must start neither a second sound nor a second
    // tween.
    item->setHasNewMessage(true);
    EXPECT_EQ(played, std::vector<std::string>{"minimized_item_new_message"});
    EXPECT_EQ(tweens.activeCount(), 1u) << "one pulse";

    // While the flag is set, the pointer changes the close button only.
    ui.moveTo(20, 10);
    EXPECT_EQ(item->styleName(), Text("MinimizedItemS"));
    EXPECT_TRUE(item->closeMe()->visible());
    ui.moveTo(300, 250);

    // Half of the first 500 ms run, so the red offset must lie strictly between its ends, 0 and
    // 255.
    ui.loop().advance(250);
    const double midway = item->colorTransform().redOffset;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 255);
    // The click resets the colour transform but does not stop the tween, which goes on to write
    // the tint again.
    ui.click(20, 10);
    EXPECT_EQ(item->colorTransform().redOffset, 0) << "a click clears the tint once";
    EXPECT_TRUE(tweens.isTweening(item.get())) << "and the pulse goes on";

    // Nine runs of 500 ms end at 4500 ms. The clock stands at 250 + 4150 = 4400 here, still inside
    // the last run, and the next 200 ms take it to 4600, past the end.
    ui.loop().advance(4250 - 100);
    EXPECT_TRUE(tweens.isTweening(item.get()));
    ui.loop().advance(200);
    EXPECT_FALSE(tweens.isTweening(item.get())) << "nine runs of half a second";
    // The pulse ends on the tint and not on the plain colours, so the entry stays marked until the
    // flag is cleared. The green offset is 0.7 of 255.
    EXPECT_DOUBLE_EQ(item->colorTransform().redOffset, 255);
    EXPECT_DOUBLE_EQ(item->colorTransform().greenOffset, 178.5);
    EXPECT_DOUBLE_EQ(item->colorTransform().blueOffset, 0);
    ui.validate();
    // Pixels are 0xRRGGBB, so the shift leaves the red byte alone; an offset of 255 saturates it
    // whatever the skin's colour is.
    EXPECT_EQ(ui.pixel(60, 11) >> 16, 0xFFu) << "drawn red-tinted";

    item->setHasNewMessage(false);
    EXPECT_DOUBLE_EQ(item->alpha(), 0.6);
    // The fade to 0.6 is part of the same transform. Setting the multiplier to 1 in a copy takes
    // it out, so the identity check covers only what is left of the tint.
    ColorTransform tint = item->colorTransform();
    tint.alphaMultiplier = 1;
    EXPECT_TRUE(tint.isIdentity());
    // Clearing the flag arms it again: this is a real change, so a second sound is played and
    // alpha returns from 0.6 to 1.
    item->setHasNewMessage(true);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_DOUBLE_EQ(item->alpha(), 1) << "a new pulse starts from a plain colour transform";
    EXPECT_TRUE(tweens.isTweening(item.get()));
}

// Uses no fixture, so there is no facade at all here, and the missing sound must not keep the
// pulse from starting.
TEST(MinimizedItem, ANewMessageWithoutTheSoundContextStillPulses) {
    UITestStage ui;
    auto item = ui.add(std::make_shared<MinimizedItem>());
    item->setHasNewMessage(true);
    EXPECT_TRUE(platform::Tweens::of(ui.runtime()).isTweening(item.get()));
}

// --- ToolbarItem

TEST_F(WindowEntriesTest, ToolbarItemLockedUntilItsLevel) {
    // An item is locked while its level is below the border. The disabled picture needs both the
    // lock and a picture to show; without one, a locked item keeps its normal picture.
    struct Case {
        uint32_t border, level;
        bool withDisabledPicture;
        bool locked;
        bool showsDisabledPicture;
    };
    const Value normal = classValue(RedSquare::classInfoStatic());
    const Value disabled = classValue(FameStar::classInfoStatic());
    // The border itself counts as reached: 4 of 5 is locked, 5 of 5 is not. A border of 0 does not
    // lock even at level 0.
    for (const Case& c : {Case{0, 0, true, false, false}, Case{5, 4, true, true, true}, Case{5, 4, false, true, false},
                          Case{5, 5, true, false, false}, Case{5, 9, true, false, false}}) {
        auto item = ui.add(std::make_shared<ToolbarItem>());
        item->setToolbarIcon(normal);
        if (c.withDisabledPicture) item->setToolbarIconDisabled(disabled);
        item->setLevelBorder(c.border);
        item->setCurrentLevel(c.level);
        ui.validate();
        EXPECT_EQ(item->width(), 50);
        EXPECT_EQ(item->height(), 55);
        EXPECT_EQ(item->levelStar()->visible(), c.locked) << c.border << "/" << c.level;
        EXPECT_EQ(item->useHandCursor(), !c.locked);
        EXPECT_EQ(item->levelStar()->level(), int(c.border));
        // The two pictures have different classes, so the type of the loaded content tells which
        // one is shown.
        const bool showsDisabled = dynamic_cast<FameStar*>(item->itemIcon()->content().get()) != nullptr;
        EXPECT_EQ(showsDisabled, c.showsDisabledPicture) << c.border << "/" << c.level;
        // Clears the stage, so the items of the cases do not pile up on each other.
        ui.stage().removeChild(item);
    }

    // Raising the border alone locks at once; the picture follows at the next picture or level.
    auto item = ui.add(std::make_shared<ToolbarItem>());
    item->setToolbarIcon(normal);
    item->setToolbarIconDisabled(disabled);
    ui.validate();
    item->setLevelBorder(20);
    ui.validate();
    EXPECT_TRUE(item->levelStar()->visible());
    EXPECT_FALSE(item->useHandCursor());
    EXPECT_EQ(item->levelStar()->level(), 20);
    EXPECT_NE(dynamic_cast<RedSquare*>(item->itemIcon()->content().get()), nullptr);
    // Level 0 is still below 20, so the lock stays as it is and only the choice of picture is made
    // again.
    item->setCurrentLevel(0);
    ui.validate();
    EXPECT_NE(dynamic_cast<FameStar*>(item->itemIcon()->content().get()), nullptr);
}

TEST_F(WindowEntriesTest, ToolbarItemRollOverGlowsGrowsAndPlaysOnlyWithTheSoundContextOfItsStart) {
    // A black stage lets single pixels tell the red picture, the white glow and the empty
    // background apart.
    ui.stage().setColor(0x000000);
    // Created before the sound context exists, while the second item is created after it. The
    // order of these three lines is what the test is about.
    auto silent = ui.add(std::make_shared<ToolbarItem>());
    addSoundContext();
    auto item = ui.add(std::make_shared<ToolbarItem>());
    for (const auto& i : {silent, item}) i->setToolbarIcon(classValue(RedSquare::classInfoStatic()));
    silent->move(200, 100);
    item->move(100, 100);
    ui.validate();
    const auto& icon = item->itemIcon();
    // The picture sits centred, 3 px below the middle.
    EXPECT_EQ(icon->x(), 15);
    // Gives 20.5 for a 20 px picture in a 55 px item. The pixel checks below use 21, the next
    // whole pixel, and probe well inside the picture vertically.
    EXPECT_EQ(icon->y(), (55 - 20) / 2.0 + 3);
    const int left = 100 + 15, top = 100 + 21;
    EXPECT_EQ(ui.pixel(left + 10, top + 10), 0xFF0000u);
    // Column 21 lies just past the 20 px picture. At scale 1.2 the picture is 24 px wide and
    // covers this column, even when the growth is split into 2 px on either side.
    EXPECT_EQ(ui.pixel(left + 21, top + 10), 0x000000u) << "beside the picture";

    ui.moveTo(125, 127);
    EXPECT_EQ(played, std::vector<std::string>{"mouse_over_toolbar_item"});
    EXPECT_DOUBLE_EQ(icon->scaleX(), 1.2);
    ASSERT_EQ(icon->filters().size(), 1u);
    const auto& glow = std::get<platform::GlowFilter>(icon->filters()[0]);
    EXPECT_EQ(glow.color, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(glow.alpha, 0.75);
    EXPECT_DOUBLE_EQ(glow.blurX, 8);
    EXPECT_DOUBLE_EQ(glow.strength, 1);
    EXPECT_EQ(ui.pixel(left + 21, top + 10), 0xFF0000u) << "grown by a fifth";
    // Column 26 is outside the enlarged picture too, so any colour found here comes from the glow.
    const uint32_t halo = ui.pixel(left + 26, top + 12);
    EXPECT_NE(halo, 0x000000u) << "the white glow around it";
    // Equal green and blue bytes rule out a red remainder of the picture.
    EXPECT_EQ(halo & 0xFF, (halo >> 8) & 0xFF) << "grey: white over black";

    // Leaving the item must undo both effects, so column 21 is black again.
    ui.moveTo(300, 280);
    EXPECT_DOUBLE_EQ(icon->scaleX(), 1);
    EXPECT_TRUE(icon->filters().empty());
    EXPECT_EQ(ui.pixel(left + 21, top + 10), 0x000000u);

    // Over the silent item. The context exists by now, yet the count stays at 1, while the growth
    // does not depend on the sound.
    ui.moveTo(225, 127);
    EXPECT_EQ(played.size(), 1u) << "made before the sound context was there: silent for good";
    EXPECT_DOUBLE_EQ(silent->itemIcon()->scaleX(), 1.2);

    // Locked: the sound, but neither glow nor growth.
    ui.moveTo(300, 280);
    // The level was never raised, so a border of 3 locks the item.
    item->setLevelBorder(3);
    ui.validate();
    ui.moveTo(125, 127);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_DOUBLE_EQ(icon->scaleX(), 1);
    EXPECT_TRUE(icon->filters().empty());
}

TEST_F(WindowEntriesTest, ToolbarItemTooltipStandsCentredAboveAndSaysTheLevelWhileLocked) {
    // Supplies the sentence for a locked item. Its {0} is filled with the level border, so a
    // border of 12 gives "Level 12".
    auto bundle = std::make_shared<ResourceBundle>(Text("en_US"), Text("shop"));
    bundle->set(Text("LevelRestriction"), Value(Text("Only available from Level {0}")));
    ResourceManager::getInstance().addResourceBundle(bundle);
    auto item = ui.add(std::make_shared<ToolbarItem>());
    item->move(100, 100);
    item->setLabel(Text("Shop"));
    ui.validate();
    ui.moveTo(120, 120);
    // A shared pointer of the test's own, so the tooltip can still be examined after the item has
    // let go of it.
    auto tip = item->toolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), Text("Shop"));
    EXPECT_EQ(tip->y(), 75);
    // The tooltip is centred on the 50 px item at x 100, so a tooltip 90 px wide would start at
    // 80. Its top is 25 px above the item's top.
    EXPECT_DOUBLE_EQ(tip->x(), 100 - (tip->width() - 50) / 2);
    EXPECT_NE(tip->parent(), nullptr);
    ui.moveTo(300, 280);
    EXPECT_EQ(item->toolTip(), nullptr);
    EXPECT_EQ(tip->parent(), nullptr);

    item->setLevelBorder(12);
    ui.validate();
    // The text is chosen when the tooltip is made, so the pointer has to enter again after the
    // lock to see the other sentence.
    ui.moveTo(120, 120);
    ASSERT_NE(item->toolTip(), nullptr);
    EXPECT_EQ(item->toolTip()->text(), Text("Only available from Level 12"));
    // Removes the tooltip while the pointer is still over the item, without waiting for a
    // roll-out.
    item->destroyToolTip();
    EXPECT_EQ(item->toolTip(), nullptr);
}

TEST_F(WindowEntriesTest, ToolbarItemAddsItsSubComponentsWhenCreated) {
    auto item = std::make_shared<ToolbarItem>();
    auto a = std::make_shared<UIComponent>(), b = std::make_shared<UIComponent>();
    item->setSubComponents({a, b});
    ui.add(item);
    // Being on the stage is not enough: the sub-components get a parent only when validation
    // creates the item's content.
    EXPECT_EQ(a->parent(), nullptr);
    ui.validate();
    const auto& content = item->contentChildren();
    // Searches by pointer identity, so the two otherwise equal components can be told apart and
    // their positions compared.
    const auto at = [&](const std::shared_ptr<UIComponent>& c) { return std::find(content.begin(), content.end(), c); };
    ASSERT_NE(at(a), content.end());
    ASSERT_NE(at(b), content.end());
    EXPECT_LT(at(a), at(b)) << "in list order";
}

TEST_F(WindowEntriesTest, HomeValueFollowsTheOwnProfileAndTheLanguage) {
    auto nobody = ui.add(std::make_shared<HomeValueToolbarItem>());
    ui.validate();
    ASSERT_NE(nobody->homeValueLabel(), nullptr);
    EXPECT_EQ(nobody->homeValueLabel()->text(), Text("0")) << "handed no profile";
    ui.stage().removeChild(nobody);

    auto profile = std::make_shared<MyProfileInfo>();
    profile->setHomeValue(1234);
    auto item = ui.add(std::make_shared<HomeValueToolbarItem>(profile));
    ui.validate();
    const auto& label = item->homeValueLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), Text("1234"));
    EXPECT_EQ(label->styleName(), Text("blackFont11"));
    EXPECT_EQ(label->y(), 27);
    // No validate call follows, so the label has to react to the profile's change by itself. The
    // value is cut and not rounded: 56789 gives 56.7k.
    profile->setHomeValue(56789);
    EXPECT_EQ(label->text(), Text("56.7k"));
    // A wrong text is planted first; otherwise the check would pass even if the update did
    // nothing.
    label->setText(Text("stale"));
    ResourceManager::getInstance().update();
    EXPECT_EQ(label->text(), Text("56.7k")) << "set again on a change of language";

    ui.moveTo(25, 25);
    // The label has to grow together with the picture, since the number is shown as part of it.
    EXPECT_DOUBLE_EQ(label->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(item->itemIcon()->scaleX(), 1.2);
    ui.moveTo(300, 280);
    EXPECT_DOUBLE_EQ(label->scaleX(), 1);
}

TEST(HomeValueFormatter, ShortTexts) {
    struct Case {
        double value;
        const char* text;
    };
    HomeValueFormatter f;
    // Digits are cut off, never rounded up: 9999.9 gives 9999 and 999999 gives 999.9k instead of
    // 1000.0k. Shortening starts at exactly 10000, always with one decimal, and NaN is shown as 0.
    for (const Case& c : {Case{0, "0"}, Case{9999.9, "9999"}, Case{10000, "10.0k"}, Case{123456, "123.4k"},
                          Case{999999, "999.9k"}, Case{4567890, "4.5M"}, Case{std::nan(""), "0"}})
        EXPECT_EQ(f.format(c.value), Text(c.text)) << c.value;
}

}  // namespace
}  // namespace kalvo
