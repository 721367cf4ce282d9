#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/model/TabConfig.h"

namespace kalvo {

namespace platform {
class ResourceManager;
}

// What a tab bar reports about one of its tabs: for "itemClick" the clicked tab's
// configuration, for "itemRollOver" and "itemRollOut" the button under the pointer; `index`
// is the tab's position in either case.
class TabBarItemEvent : public Event {
public:
    TabBarItemEvent(Text type, Value item, int index) : Event(std::move(type)), item(std::move(item)), index(index) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Value item;
    int index;

    std::shared_ptr<Event> clone() const override { return std::make_shared<TabBarItemEvent>(type(), item, index); }
};

// A row (or, "vertical", a column) of toggle buttons, one per tab configuration in list order.
// Each shows its tab's icon and, with `showLabelInButton` "all", its label: the label key looked
// up in the bundle `resourceBundleName` again whenever the locale bundles change (a key without
// text shows as it is). A counter tab shows its count as a badge that follows the count in
// place. A disabled tab is dimmed and takes no clicks.
//
// A click on an enabled tab selects it and then dispatches "itemClick" with its configuration,
// also when it was selected already. Hovering a button dispatches "itemRollOver" and
// "itemRollOut". `limitWidth` narrows the buttons of a row so that the bar fits in it.
class IconToggleButtonBar : public platform::ToggleButtonBar {
public:
    static constexpr const char* ITEM_ROLL_OVER = "itemRollOver";
    static constexpr const char* ITEM_ROLL_OUT = "itemRollOut";
    static constexpr const char* SHOW_ALL = "all";
    static constexpr const char* SHOW_NONE = "none";
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* HORIZONTAL = "horizontal";
    static constexpr double DISABLED_ALPHA = 0.4;

    IconToggleButtonBar();
    ~IconToggleButtonBar() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The tabs: a list of TabConfig (any other item is an Error). A new list makes new buttons;
    // the selection stays at its index.
    const std::shared_ptr<ArrayCollection>& tabConfigs() const { return tabs_; }
    void setTabConfigs(std::shared_ptr<ArrayCollection> tabs);
    const std::shared_ptr<ArrayCollection>& dataProvider() const { return tabs_; }
    void setDataProvider(std::shared_ptr<ArrayCollection> tabs) { setTabConfigs(std::move(tabs)); }
    TabConfigPtr tabAt(int index) const;

    const Text& resourceBundleName() const { return bundle_; }
    void setResourceBundleName(const Text& bundle);
    // "all" (every label) or "none" (icons only); anything else is an Error.
    const Text& showLabelInButton() const { return showLabels_; }
    void setShowLabelInButton(const Text& show);
    // "horizontal" or "vertical"; anything else is an Error.
    Text directionName() const;
    void setDirectionName(const Text& direction);

    // NaN: the button's own size, and the style's gap.
    double buttonWidth() const { return buttonWidth_; }
    void setButtonWidth(double w);
    double buttonHeight() const { return buttonHeight_; }
    void setButtonHeight(double h);
    double gap() const { return gap_; }
    void setGap(double gap);
    double limitWidth() const { return limitWidth_; }
    void setLimitWidth(double w);

    // Ends every listener and removes the buttons; the bar shows nothing afterwards.
    void dispose();

protected:
    void buttonClicked(int index) override;
    void commitProperties() override;

private:
    void rebuild();
    void applyTexts();
    void applySizes();

    std::shared_ptr<ArrayCollection> tabs_;
    Text bundle_;
    Text showLabels_{SHOW_ALL};
    double buttonWidth_ = std::numeric_limits<double>::quiet_NaN();
    double buttonHeight_ = std::numeric_limits<double>::quiet_NaN();
    double gap_ = std::numeric_limits<double>::quiet_NaN();
    double limitWidth_ = std::numeric_limits<double>::quiet_NaN();
    bool textsPending_ = false;
    bool sizesPending_ = false;
    std::weak_ptr<platform::ResourceManager> resources_;
    platform::Subscription localeChanges_;
    // The listeners on the buttons and on the counter tabs, ended with the buttons.
    std::vector<platform::Subscription> tabListeners_;
};

using IconToggleButtonBarPtr = std::shared_ptr<IconToggleButtonBar>;

}  // namespace kalvo
