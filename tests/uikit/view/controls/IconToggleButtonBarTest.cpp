/*
 * Checks the toggle button bar: layout and look of its tabs, counter badges, click and hover
 * events, localized labels and tips, width limits and refused input. Tabs are TabConfig objects in
 * a collection; the bar makes a button for each, and validate() applies sizes, texts and selection
 * before the tests read them. Changing a count updates the existing button, while giving the bar a
 * new collection replaces the buttons. Labels are keys looked up in the "tabs" bundle, which the
 * helpers tabTexts and threeTabBar both name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/ui/binding/ChangeWatcher.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "support/render/RenderSupport.h"
#include "support/ui/UITestStage.h"
#include "uikit/model/CounterTabConfig.h"
#include "uikit/model/TabConfigCollection.h"
#include "uikit/view/controls/IconToggleButtonBar.h"

namespace kalvo {
namespace {

using testing::UITestStage;

constexpr uint32_t kIconColor = 0x00A000;

int channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// Tells label text from the icon: black passes, while the icon's 0x00A000 does not, since its
// green of 160 is above 0x60 (96).
bool isDark(uint32_t rgb) {
    return channel(rgb, 16) < 0x60 && channel(rgb, 8) < 0x60 && channel(rgb, 0) < 0x60;
}

// Makes a new shape at each call, because a display object can have only one parent and so cannot
// be shared between tabs.
Value icon(double size = 12) {
    auto shape = std::make_shared<platform::Shape>();
    shape->graphics().beginFill(kIconColor, 1);
    shape->graphics().drawRect(0, 0, size, size);
    shape->graphics().endFill();
    return Value(shape);
}

// The key serves as the label's resource key, and is itself shown when the bundle has no text for
// it.
TabConfigPtr tab(const char* key, bool enabled = true) {
    auto t = std::make_shared<TabConfig>(Text(key));
    t->tabIcon = icon();
    t->tabEnabled = enabled;
    return t;
}

std::shared_ptr<ResourceBundle> tabTexts(const char* locale, std::vector<std::pair<const char*, const char*>> texts) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text("tabs"));
    for (const auto& [key, text] : texts) b->set(Text(key), Value(text));
    return b;
}

// Three tabs: the second selected, the third disabled.
IconToggleButtonBarPtr threeTabBar(UITestStage& ui) {
    auto tabs = std::make_shared<TabConfigCollection>();
    tabs->addItem(Value(tab("friendsTab")));
    tabs->addItem(Value(tab("groupsTab")));
    tabs->addItem(Value(tab("tracesTab", false)));
    auto bar = ui.add(std::make_shared<IconToggleButtonBar>());
    bar->setResourceBundleName(Text("tabs"));
    bar->setTabConfigs(tabs);
    bar->setSelectedIndex(1);
    return bar;
}

TEST(IconToggleButtonBar, ScreenshotMarksTheSelectedTabAndDimsTheDisabledOne) {
    struct Case {
        const char* name;
        const char* show;
        const char* direction;
        double width, height, gap;
    };
    const Case cases[] = {
        {"labels", "all", "horizontal", 90, 30, 4},
        {"iconsOnly", "none", "horizontal", 30, 30, 4},
        {"vertical", "none", "vertical", 30, 37, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UITestStage ui;
        ResourceManager::getInstance().addResourceBundle(
            tabTexts("en_US", {{"friendsTab", "Friends"}, {"groupsTab", "Groups"}, {"tracesTab", "Traces"}}));
        auto bar = threeTabBar(ui);
        bar->setShowLabelInButton(Text(c.show));
        bar->setDirectionName(Text(c.direction));
        bar->setButtonWidth(c.width);
        bar->setButtonHeight(c.height);
        bar->setGap(c.gap);
        bar->setX(10);
        bar->setY(10);
        ui.validate();
        platform::testing::keepScreenshot(*ui.render(), std::string("IconToggleButtonBar-") + c.name);

        const auto& buttons = bar->buttons();
        // The loop below indexes three buttons, so a wrong count has to stop the test here.
        ASSERT_EQ(buttons.size(), 3u);
        const auto shot = ui.render();
        const bool vertical = std::string(c.direction) == "vertical";
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto& b = buttons[i];
            EXPECT_EQ(b->width(), c.width);
            EXPECT_EQ(b->height(), c.height);
            // Only the gaps between buttons count: in the "labels" row the third button starts at
            // 2 * (90 + 4) = 188, in the "vertical" row at 2 * (37 + 3) = 80. Both are relative to
            // the bar, so the stage position adds 10.
            EXPECT_EQ(b->x(), vertical ? 0 : i * (c.width + c.gap));
            EXPECT_EQ(b->y(), vertical ? i * (c.height + c.gap) : 0);
            const int left = static_cast<int>(10 + b->x()), top = static_cast<int>(10 + b->y());
            // Three pixels in from the corner is background, clear of the outline, icon and label.
            // The value also serves below as the colour that label pixels must differ from.
            const uint32_t fill = shot->getPixel(left + 3, top + 3);
            if (i == 0) {
                EXPECT_EQ(fill, UITestStage::kFillColor);
            } else if (i == 1) {
                EXPECT_EQ(fill, UITestStage::kSelectionColor) << "the selected tab is marked";
            } else {
                // Dimmed: the skin and the icon show washed out over the white stage.
                EXPECT_GT(channel(fill, 16), channel(UITestStage::kFillColor, 16));
                EXPECT_NE(fill, UITestStage::kStageColor);
            }
            int iconPixels = 0, washedIconPixels = 0, textPixels = 0, labelPixels = 0;
            // The outermost pixel on each side is skipped so that the outline is not counted as
            // label.
            for (int y = top + 1; y < top + static_cast<int>(c.height) - 1; ++y)
                for (int x = left + 1; x < left + static_cast<int>(c.width) - 1; ++x) {
                    const uint32_t p = shot->getPixel(x, y);
                    iconPixels += p == kIconColor;
                    // A washed-out icon is still clearly greener than red. At half strength over
                    // white, 0x00A000 becomes about 0x80D080, where green leads by 80, more than
                    // the 32 asked for.
                    washedIconPixels += channel(p, 8) > channel(p, 16) + 0x20 && p != kIconColor;
                    textPixels += isDark(p);
                    // Counts whatever is neither background nor greenish, so it finds a dimmed
                    // label, which isDark would miss.
                    labelPixels += p != fill && !(channel(p, 8) > channel(p, 16) + 0x20);
                }
            if (i < 2) {
                // The icon is 12 by 12, so 144 exact pixels mean that nothing covers or scales it
                // down.
                EXPECT_GE(iconPixels, 12 * 12) << "an enabled tab's icon at full strength";
            } else {
                EXPECT_EQ(iconPixels, 0);
                EXPECT_GE(washedIconPixels, 12 * 12) << "the disabled tab's icon is dimmed too";
            }
            if (std::string(c.show) == "none") {
                EXPECT_EQ(labelPixels, 0) << "icons only";
            } else if (i < 2) {
                EXPECT_GT(textPixels, 10) << "label drawn";
            } else {
                EXPECT_EQ(textPixels, 0);
                EXPECT_GT(labelPixels, 10) << "the disabled tab's label drawn, dimmed";
            }
        }
    }
}

TEST(IconToggleButtonBar, CounterBadgeFollowsTheCountInPlace) {
    UITestStage ui;
    auto counter = std::make_shared<CounterTabConfig>(Text("messagesTab"));
    counter->setCount(3);
    auto tabs = std::make_shared<TabConfigCollection>();
    tabs->addItem(Value(counter));
    auto bar = ui.add(std::make_shared<IconToggleButtonBar>());
    bar->setShowLabelInButton(Text("none"));
    bar->setButtonWidth(60);
    bar->setButtonHeight(30);
    bar->setTabConfigs(tabs);
    ui.validate();
    const auto button = bar->buttons().at(0);
    constexpr uint32_t kBadge = 0xE2001A;
    // The badge sits in the top right corner; its middle row crosses it from right to left.
    auto badgeWidth = [&] {
        const auto shot = ui.render();
        int n = 0;
        for (int x = 0; x < 60; ++x) n += shot->getPixel(x, 8) == kBadge;
        return n;
    };
    const int small = badgeWidth();
    EXPECT_GE(small, 10);
    EXPECT_EQ(ui.pixel(58, 8), kBadge);

    // The count changes on the config and not on the bar, so the button has to be listening to its
    // tab.
    counter->setCount(1234);
    ui.validate();
    EXPECT_EQ(bar->buttons().at(0), button) << "the same button, not a rebuilt bar";
    EXPECT_GT(badgeWidth(), small) << "a longer count widens the badge";

    counter->setCount(0);
    ui.validate();
    EXPECT_EQ(badgeWidth(), 0) << "no badge without a count";
    EXPECT_EQ(bar->buttons().at(0), button);

    // The count is bindable: a watcher of "count" hears every change.
    std::vector<Value> seen;
    // watch() reports the current value at once, which is the 0 set above. The second setCount(7)
    // changes nothing and must stay silent, which leaves two entries.
    auto watcher = platform::ChangeWatcher::watch(counter, platform::ChangeWatcher::chainOf("count"),
                                                  [&](const Value& v) { seen.push_back(v); });
    counter->setCount(7);
    counter->setCount(7);
    watcher->unwatch();
    ASSERT_EQ(seen.size(), 2u) << "the first value, then one change";
    EXPECT_TRUE(strictEquals(seen[0], Value(0)));
    EXPECT_TRUE(strictEquals(seen[1], Value(7)));
    ui.validate();
    // The badge comes back after having been removed at zero.
    EXPECT_GT(badgeWidth(), 0);
}

TEST(IconToggleButtonBar, ItemClickReportsTheClickedTabWithItsSelectionSet) {
    UITestStage ui;
    auto bar = threeTabBar(ui);
    // With a width of 50 and no gap the tabs span 0-49, 50-99 and 100-149, so x = 25, 75 and 125
    // hit their middles.
    bar->setButtonWidth(50);
    bar->setButtonHeight(30);
    bar->setGap(0);
    ui.validate();
    struct Report {
        Value item;
        int index, selectedThen;
    };
    std::vector<Report> clicks;
    auto sub = bar->addEventListener(Text(IconToggleButtonBar::ITEM_CLICK), [&](Event& e) {
        auto& item = static_cast<TabBarItemEvent&>(e);
        // The selection is recorded inside the handler, since reading it after the click could not
        // show whether it was set before or after the event.
        clicks.push_back({item.item, item.index, bar->selectedIndex()});
    });
    struct Step {
        const char* what;
        double x;
        int reportedIndex;  // -1: nothing reported
        int selectedAfter;
    };
    // The steps build on each other, starting from tab 1 selected. Clicking the selected tab again
    // reports it but does not switch it off, and a disabled tab neither reports nor takes the
    // selection.
    const Step steps[] = {
        {"another tab", 25, 0, 0},
        {"the selected tab again", 25, 0, 0},
        {"the disabled tab", 125, -1, 0},
        {"the second tab", 75, 1, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        clicks.clear();
        ui.click(s.x, 15);
        ui.validate();
        if (s.reportedIndex < 0) {
            EXPECT_TRUE(clicks.empty());
        } else {
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks[0].index, s.reportedIndex);
            EXPECT_EQ(clicks[0].selectedThen, s.reportedIndex) << "selectedIndex set before the event";
            EXPECT_EQ(clicks[0].item.as<TabConfig>(), bar->tabAt(s.reportedIndex));
        }
        EXPECT_EQ(bar->selectedIndex(), s.selectedAfter);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->buttons()[i]->selected(), i == s.selectedAfter) << i;
    }

    // Hovering names the button and its position.
    std::vector<std::pair<std::string, int>> hovers;
    auto onHover = [&](Event& e) {
        auto& item = static_cast<TabBarItemEvent&>(e);
        // Hover events carry the button as their item, unlike the click event, which carries the
        // tab.
        EXPECT_EQ(item.item.asObject(), bar->buttons()[item.index]);
        hovers.emplace_back(e.type().str(), item.index);
    };
    auto over = bar->addEventListener(Text(IconToggleButtonBar::ITEM_ROLL_OVER), onHover);
    auto out = bar->addEventListener(Text(IconToggleButtonBar::ITEM_ROLL_OUT), onHover);
    ui.moveTo(75, 200);
    // Drops whatever moving off the last clicked tab reported, so that the list holds one enter
    // and one leave.
    hovers.clear();
    ui.moveTo(75, 15);
    ui.moveTo(75, 200);
    const std::vector<std::pair<std::string, int>> expected = {{"itemRollOver", 1}, {"itemRollOut", 1}};
    EXPECT_EQ(hovers, expected);

    // A new list makes new buttons; the old ones report nothing any more, and the selection
    // stays at its index.
    const auto oldButton = bar->buttons()[0];
    auto again = std::make_shared<TabConfigCollection>();
    again->addItem(Value(tab("friendsTab")));
    again->addItem(Value(tab("groupsTab")));
    bar->setTabConfigs(again);
    ui.validate();
    clicks.clear();
    // Sent to the detached button directly, since the pointer can no longer reach it. A listener
    // left on it would report a tab of the old list.
    oldButton->dispatchEvent(std::make_shared<Event>(Text("click")));
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(bar->buttons()[0], oldButton);
    EXPECT_EQ(bar->numChildren(), 2) << "the old buttons are gone from the bar";
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_TRUE(bar->buttons()[1]->selected());
    ui.click(25, 15);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item.as<TabConfig>(), again->tabAt(0));

    // After dispose nothing is reported and nothing is shown.
    bar->dispose();
    clicks.clear();
    ui.click(25, 15);
    // The listener in sub is still held, so the silence comes from the bar and not from a missing
    // subscriber.
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(bar->buttons().empty());
}

TEST(IconToggleButtonBar, LabelsAndTipsFollowTheLocale) {
    UITestStage ui;
    auto& resources = ResourceManager::getInstance();
    resources.addResourceBundle(tabTexts("en_US", {{"friendsTab", "Friends"}, {"groupsTab", "Groups"}}));
    resources.addResourceBundle(tabTexts("de_DE", {{"friendsTab", "Freunde"}}));
    auto bar = threeTabBar(ui);
    ui.validate();
    auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& b : bar->buttons()) out.push_back(b->label().str());
        return out;
    };
    using Labels = std::vector<std::string>;
    EXPECT_EQ(labels(), (Labels{"Friends", "Groups", "tracesTab"})) << "a key without text shows as it is";

    resources.setLocaleChain({Text("de_DE"), Text("en_US")});
    ui.validate();
    // Only "Friends" has a German text. "Groups" falls back to the next locale in the chain, and
    // "tracesTab" is in neither bundle, so its key stays.
    EXPECT_EQ(labels(), (Labels{"Freunde", "Groups", "tracesTab"}));
    EXPECT_EQ(bar->buttons()[0]->textField()->text(), Text("Freunde"));

    // Icons only: the label becomes the tip, unless the tab has a tip of its own.
    bar->tabAt(1)->toolTip = Text("groupsTab");
    bar->setShowLabelInButton(Text("none"));
    resources.setLocaleChain({Text("en_US")});
    ui.validate();
    EXPECT_EQ(labels(), (Labels{"", "", ""}));
    EXPECT_EQ(bar->buttons()[0]->toolTip(), Text("Friends"));
    EXPECT_EQ(bar->buttons()[1]->toolTip(), Text("Groups"));

    // An icon-only tab has no label key at all.
    auto tabs = std::make_shared<TabConfigCollection>();
    tabs->addItem(Value(std::make_shared<TabConfig>()));
    // Labels are switched on again first, so an empty label can only come from the missing key.
    bar->setShowLabelInButton(Text("all"));
    bar->setTabConfigs(tabs);
    ui.validate();
    EXPECT_EQ(labels(), (Labels{""}));
}

TEST(IconToggleButtonBar, LimitWidthNarrowsTheButtonsOfARow) {
    UITestStage ui;
    auto bar = threeTabBar(ui);
    bar->setButtonWidth(100);
    bar->setGap(5);
    bar->setLimitWidth(200);
    ui.validate();
    // Two gaps of 5 leave 190 for three buttons; 63.33 is cut to 63, which makes the row 3 * 63 +
    // 10 = 199 wide.
    for (const auto& b : bar->buttons()) EXPECT_EQ(b->width(), 63);
    EXPECT_LE(bar->width(), 200);

    bar->setLimitWidth(1000);
    ui.validate();
    // The full row needs 3 * 100 + 10 = 310, so a limit of 1000 has no effect, and the earlier
    // narrowing must not stick.
    for (const auto& b : bar->buttons()) EXPECT_EQ(b->width(), 100) << "room to spare: the set width";
}

TEST(IconToggleButtonBar, RefusesWhatItCannotShow) {
    UITestStage ui;
    // The bar is never put on a stage or validated, so the errors have to come from the setters
    // themselves.
    auto bar = std::make_shared<IconToggleButtonBar>();
    EXPECT_THROW(bar->setShowLabelInButton(Text("some")), Error);
    EXPECT_THROW(bar->setDirectionName(Text("diagonal")), Error);
    // The first entry is a proper tab and the second is not. The whole list is refused, so no
    // button appears for the good one either.
    auto plain = std::make_shared<ArrayCollection>(ValueList{Value(tab("a")), Value(Text("b"))});
    EXPECT_THROW(bar->setDataProvider(plain), Error);
    EXPECT_TRUE(bar->buttons().empty());

    auto tabs = std::make_shared<TabConfigCollection>();
    EXPECT_THROW(tabs->addItem(Value(3)), Error);
    EXPECT_THROW(tabs->addItemAt(Value(), 0), Error);
    tabs->addItem(Value(tab("a")));
    EXPECT_THROW(tabs->setItemAt(Value(Text("b")), 0), Error);
    // The failed calls leave the collection as it was: one item, still labelled "a".
    EXPECT_EQ(tabs->length(), 1u);
    EXPECT_EQ(tabs->tabAt(0)->label, Text("a"));

    // A plain list of tabs serves as well.
    plain->removeItemAt(1);
    bar->setDataProvider(plain);
    // The buttons exist as soon as the list is set, without a validate.
    EXPECT_EQ(bar->buttons().size(), 1u);
}

}  // namespace
}  // namespace kalvo
