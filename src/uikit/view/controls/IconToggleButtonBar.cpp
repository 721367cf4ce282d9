/*
 * Turns a list of tab configurations into toggle buttons with icon, label, tooltip and count
 * badge, and reports clicks and hovering as events that carry the tab's index. A new list builds
 * new buttons at once, while the setters for texts and sizes only raise a pending flag;
 * commitProperties then applies what is pending, so several changes share one pass. Button i
 * belongs to tab i throughout: the listeners capture that index and applyTexts pairs the two by
 * position, so the list and the buttons have to be replaced together.
 */
#include "uikit/view/controls/IconToggleButtonBar.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "texts/Texts.gen.h"
#include "uikit/model/CounterTabConfig.h"

namespace kalvo {

namespace {

// The badge's height and also its least width.
constexpr double kBadgeSize = 16;
constexpr uint32_t kBadgeColor = 0xE2001A;
constexpr uint32_t kBadgeTextColor = 0xFFFFFF;

// A tab's button: the framework's toggle button with a count badge in its top right corner,
// shown while the count is above zero.
class TabButton : public platform::Button {
public:
    // The badge is made on the first count above zero and kept from then on. Counts of 0, 5 and 0
    // in turn make nothing, then create the badge, then only hide it. The layout is invalidated
    // because the badge's width follows its text.
    void setCount(int32_t count) {
        if (count > 0 && !badge_) {
            badge_ = std::make_shared<platform::Sprite>();
            // Neither the badge nor its text takes the pointer, so hovering or clicking there
            // still counts for the button.
            badge_->setMouseEnabled(false);
            badgeText_ = std::make_shared<platform::TextField>();
            badgeText_->setSelectable(false);
            badgeText_->setMouseEnabled(false);
            badgeText_->setAutoSize(platform::TextFieldAutoSize::Left);
            platform::TextFormat format;
            format.size = 10;
            format.bold = true;
            format.color = kBadgeTextColor;
            badgeText_->setDefaultTextFormat(format);
            badge_->addChild(badgeText_);
            addChild(badge_);
        }
        if (badge_) {
            badge_->setVisible(count > 0);
            badgeText_->setText(Text(std::to_string(count)));
        }
        invalidateDisplayList();
    }
    const std::shared_ptr<platform::Sprite>& badge() const { return badge_; }

protected:
    void updateDisplayList(double w, double h) override {
        platform::Button::updateDisplayList(w, h);
        if (!badge_) return;
        // The badge widens for long counts and stays inside the button, above the skin and label.
        const double textW = std::ceil(badgeText_->width());
        // Six units are left over beside the text: a text 7 wide gives max(16, 13) = 16, one 18
        // wide gives 24 and starts at x = 3.
        const double badgeW = std::max(kBadgeSize, textW + 6);
        auto& g = badge_->graphics();
        g.clear();
        g.beginFill(kBadgeColor, 1);
        g.drawRoundRect(0, 0, badgeW, kBadgeSize, kBadgeSize, kBadgeSize);
        g.endFill();
        badgeText_->setX(std::round((badgeW - textW) / 2));
        badgeText_->setY(std::round((kBadgeSize - badgeText_->height()) / 2));
        // Aligned to the right edge but never left of 0: for a button 10 wide and a badge 16 wide
        // the difference is -6, so the badge starts at 0.
        badge_->setX(std::max(0.0, std::round(w - badgeW)));
        badge_->setY(0);
        // Repeated on each pass, after the base class has done its own layout, so that children it
        // added or moved do not cover the badge.
        setChildIndex(badge_, numChildren() - 1);
    }

private:
    std::shared_ptr<platform::Sprite> badge_;
    std::shared_ptr<platform::TextField> badgeText_;
};

}  // namespace

// The resource manager is held weakly; once it is gone, applyTexts shows the bare keys. A locale
// change only marks the texts pending, so the buttons and their listeners stay.
IconToggleButtonBar::IconToggleButtonBar() {
    ResourceManager& resources = texts::resources();
    resources_ = std::static_pointer_cast<ResourceManager>(resources.shared_from_this());
    // The subscription ends with the bar, so the listener never outlives it.
    localeChanges_ = resources.addEventListener(Text(ResourceManager::CHANGE), [this](Event&) {
        textsPending_ = true;
        invalidateProperties();
    });
}

IconToggleButtonBar::~IconToggleButtonBar() = default;

// Every item is checked before anything is stored, so an Error leaves the former tabs and buttons
// in place. Null is accepted and gives an empty bar. Nothing here listens to the collection
// itself: a tab added to it later gets a button only when the list is set again.
void IconToggleButtonBar::setTabConfigs(std::shared_ptr<ArrayCollection> tabs) {
    if (tabs)
        for (const auto& item : tabs->items())
            if (!item.as<TabConfig>()) throw Error(Text("IconToggleButtonBar: an item is not a tab configuration"));
    tabs_ = std::move(tabs);
    rebuild();
}

// Doubles as the range check for its callers: with three tabs, index 2 gives the last one, while
// -1, 3 or a missing list give null.
TabConfigPtr IconToggleButtonBar::tabAt(int index) const {
    if (!tabs_ || index < 0 || static_cast<std::size_t>(index) >= tabs_->length()) return nullptr;
    return tabs_->getItemAt(static_cast<std::size_t>(index)).as<TabConfig>();
}

void IconToggleButtonBar::setResourceBundleName(const Text& bundle) {
    bundle_ = bundle;
    textsPending_ = true;
    invalidateProperties();
}

void IconToggleButtonBar::setShowLabelInButton(const Text& show) {
    if (show != SHOW_ALL && show != SHOW_NONE)
        throw Error(Text("IconToggleButtonBar: showLabelInButton is \"all\" or \"none\", not \"" + show.str() + "\""));
    showLabels_ = show;
    textsPending_ = true;
    invalidateProperties();
}

Text IconToggleButtonBar::directionName() const {
    return Text(direction() == platform::BoxDirection::Vertical ? VERTICAL : HORIZONTAL);
}

// The sizes become pending too, because applySizes uses the width limit for a row only.
void IconToggleButtonBar::setDirectionName(const Text& direction) {
    if (direction != VERTICAL && direction != HORIZONTAL)
        throw Error(
            Text("IconToggleButtonBar: direction is \"horizontal\" or \"vertical\", not \"" + direction.str() + "\""));
    setDirection(direction == VERTICAL ? platform::BoxDirection::Vertical : platform::BoxDirection::Horizontal);
    sizesPending_ = true;
    invalidateProperties();
}

void IconToggleButtonBar::setButtonWidth(double w) {
    buttonWidth_ = w;
    sizesPending_ = true;
    invalidateProperties();
}

void IconToggleButtonBar::setButtonHeight(double h) {
    buttonHeight_ = h;
    sizesPending_ = true;
    invalidateProperties();
}

void IconToggleButtonBar::setGap(double gap) {
    gap_ = gap;
    sizesPending_ = true;
    invalidateProperties();
}

void IconToggleButtonBar::setLimitWidth(double w) {
    limitWidth_ = w;
    sizesPending_ = true;
    invalidateProperties();
}

// The subscriptions end before the buttons go, so no locale or count change reaches a bar being
// emptied. Only the constructor subscribes to locale changes, so a list set after this no longer
// follows them.
void IconToggleButtonBar::dispose() {
    localeChanges_.reset();
    tabListeners_.clear();
    setButtons({});
    tabs_.reset();
}

void IconToggleButtonBar::buttonClicked(int index) {
    const TabConfigPtr tab = tabAt(index);
    // A disabled tab's button takes no clicks; this keeps it so if a click arrives anyway.
    if (!tab || !tab->tabEnabled) return;
    // Selecting comes first, so that a listener of the click event already reads the new
    // selection. The local pointer keeps the tab alive even if a listener replaces the list.
    setSelectedIndex(index);
    dispatchEvent(std::make_shared<TabBarItemEvent>(Text(ITEM_CLICK), Value(tab), index));
}

void IconToggleButtonBar::rebuild() {
    // The old listeners go first; otherwise a button of the former list could still report an
    // index that now means another tab.
    tabListeners_.clear();
    std::vector<std::shared_ptr<platform::Button>> buttons;
    const std::size_t count = tabs_ ? tabs_->length() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto tab = tabAt(static_cast<int>(i));
        auto button = std::make_shared<TabButton>();
        // An icon tab is found by its label's key, as a skin finds it.
        if (!tab->label.isNull() && !tab->label.empty()) button->setName(tab->label);
        button->setIcon(tab->tabIcon);
        // There may be no icon to size. Width and height are independent, and NaN leaves that side
        // as the icon has it.
        if (const auto& icon = button->icon()) {
            if (!std::isnan(tab->tabIconWidth)) icon->setWidth(tab->tabIconWidth);
            if (!std::isnan(tab->tabIconHeight)) icon->setHeight(tab->tabIconHeight);
        }
        button->setEnabled(tab->tabEnabled);
        button->setAlpha(tab->tabEnabled ? 1 : DISABLED_ALPHA);
        const int index = static_cast<int>(i);
        // The listeners hang on the button itself, so a shared pointer inside them would form a
        // cycle and keep the button alive.
        std::weak_ptr<TabButton> weakButton = button;
        tabListeners_.push_back(
            button->addEventListener(Text(MouseEvent::ROLL_OVER), [this, weakButton, index](Event&) {
                if (auto b = weakButton.lock())
                    dispatchEvent(std::make_shared<TabBarItemEvent>(Text(ITEM_ROLL_OVER), Value(b), index));
            }));
        tabListeners_.push_back(button->addEventListener(Text(MouseEvent::ROLL_OUT), [this, weakButton, index](Event&) {
            if (auto b = weakButton.lock())
                dispatchEvent(std::make_shared<TabBarItemEvent>(Text(ITEM_ROLL_OUT), Value(b), index));
        }));
        // The starting count is set here, and later changes touch only the badge, without a
        // rebuild. This listener hangs on the configuration, which can outlive the button, hence
        // the weak pointers and the check of both.
        if (auto counter = std::dynamic_pointer_cast<CounterTabConfig>(tab)) {
            button->setCount(counter->count());
            std::weak_ptr<CounterTabConfig> weakCounter = counter;
            tabListeners_.push_back(
                counter->addEventListener(Text(CounterTabConfig::COUNT_CHANGED), [weakButton, weakCounter](Event&) {
                    auto b = weakButton.lock();
                    auto c = weakCounter.lock();
                    if (b && c) b->setCount(c->count());
                }));
        }
        buttons.push_back(std::move(button));
    }
    setButtons(std::move(buttons));
    // The new buttons have neither label, tooltip nor bar-given size yet, so both passes are due
    // whatever was applied before.
    textsPending_ = true;
    sizesPending_ = true;
    invalidateProperties();
}

void IconToggleButtonBar::commitProperties() {
    platform::ToggleButtonBar::commitProperties();
    if (textsPending_) {
        // The flag is cleared before the work, so a request made while the texts are applied is
        // kept for the next pass.
        textsPending_ = false;
        applyTexts();
    }
    if (sizesPending_) {
        sizesPending_ = false;
        applySizes();
    }
}

void IconToggleButtonBar::applyTexts() {
    auto resources = resources_.lock();
    // A key without text in the bundle shows as it is, so a missing text is seen, not hidden.
    auto lookUp = [&](const Text& key) -> Text {
        // A missing key gives empty text, whereas a key that cannot be looked up, for want of a
        // bundle or manager, gives itself.
        if (key.isNull() || key.empty()) return Text("");
        if (!resources || bundle_.isNull() || bundle_.empty()) return key;
        const Text found = resources->getString(bundle_, key);
        return found.isNull() ? key : found;
    };
    const bool showLabels = showLabels_ == SHOW_ALL;
    for (std::size_t i = 0; i < buttons().size(); ++i) {
        const auto tab = tabAt(static_cast<int>(i));
        if (!tab) continue;
        const Text label = lookUp(tab->label);
        const auto& button = buttons()[i];
        button->setLabel(showLabels ? label : Text(""));
        // An icon-only tab still names itself on hover.
        const Text tip = lookUp(tab->toolTip);
        // The tab's own tip wins. Without one, a label "Shop" gives no tip while labels show, as
        // it can be read already, and the tip "Shop" when they are hidden.
        button->setToolTip(!tip.empty() ? tip : showLabels ? Text("") : label);
    }
}

// NaN means "not set" for each measure and leaves the matching style or size untouched.
void IconToggleButtonBar::applySizes() {
    if (!std::isnan(gap_)) {
        setStyle(Text("horizontalGap"), Value(gap_));
        setStyle(Text("verticalGap"), Value(gap_));
    }
    const auto& all = buttons();
    double width = buttonWidth_;
    const bool row = direction() == platform::BoxDirection::Horizontal;
    if (row && !std::isnan(limitWidth_) && !all.empty()) {
        const double gap = std::isnan(gap_) ? getStyleNumber("horizontalGap", 0) : gap_;
        // The room left after the gaps is shared equally and rounded down so that the sum stays
        // within the limit: 200 wide, gap 5 and four buttons give floor((200 - 15) / 4) = 46, in
        // all 199. When the gaps alone exceed the limit, the result is held at 0. The check for an
        // empty bar above prevents a division by zero.
        const double room = std::max(0.0, std::floor((limitWidth_ - gap * static_cast<double>(all.size() - 1)) /
                                                     static_cast<double>(all.size())));
        // The maximum is set even without a button width, so buttons with their own size are
        // capped too; a set width of 60 would become 46 in the example above.
        for (const auto& b : all) b->setMaxWidth(room);
        if (!std::isnan(width)) width = std::min(width, room);
    }
    for (const auto& b : all) {
        if (!std::isnan(width)) b->setWidth(width);
        if (!std::isnan(buttonHeight_)) b->setHeight(buttonHeight_);
    }
}

}  // namespace kalvo
