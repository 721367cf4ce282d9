/*
 * Builds a toolbar entry from a picture and a level star. The setters for pictures and levels
 * store the value, raise a flag and invalidate; commitProperties then brings the children up to
 * date in one pass. Roll-over and roll-out call virtual handlers, which HomeValueToolbarItem
 * extends so that its label scales along with the picture. The comparison of currentLevel_ with
 * levelBorder_ decides star, cursor, tooltip text and glow. The home value entry rewrites its
 * label on value and language events.
 */
#include "uikit/view/toolbar/ToolbarItem.h"

#include <cmath>
#include <cstdio>

#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/support/WireEventSource.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/model/SoundEffectMapping.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

ToolbarItem::ToolbarItem() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setStyle(Text("backgroundColor"), Value(0x000000));
    setStyle(Text("backgroundAlpha"), Value(0));
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setButtonMode(true);
    setUseHandCursor(true);
    // Clicks and roll-overs always reach the entry itself.
    setMouseChildren(false);
    // The lambda calls the virtual handler, so the override of a derived entry runs without
    // subscribing again.
    rollOver_ = addEventListener(Text(MouseEvent::ROLL_OVER), [this](Event& e) { doRollOver(e); });
    rollOut_ = addEventListener(Text(MouseEvent::ROLL_OUT), [this](Event& e) { doRollOut(e); });
    creationComplete_ = addEventListener(Text("creationComplete"), [this](Event& e) {
        // Reacts to the entry's own completion only; the event of another target must not add the
        // sub-components.
        if (e.target() != this) return;
        for (const auto& c : subComponents_) addChild(c);
    });
}

void ToolbarItem::createChildren() {
    platform::Canvas::createChildren();
    // Silent for its whole life when the kit host has no sound effects now.
    sounds_ = kit::soundEffects();
    itemIcon_->setStyle(Text("horizontalCenter"), Value(iconHorizonalCenter_));
    itemIcon_->setStyle(Text("verticalCenter"), Value(ICON_DROP));
    addChild(itemIcon_);
    levelStar_->setWidth(STAR_WIDTH);
    levelStar_->move(STAR_X, 0);
    levelStar_->setVisible(false);
    // Added after the picture, so the star is drawn on top of it.
    addChild(levelStar_);
    levelStar_->showLevelLock();
}

void ToolbarItem::setToolbarIcon(const Value& v) {
    toolbarIcon_ = v;
    iconChanged_ = true;
    invalidateProperties();
}

void ToolbarItem::setToolbarIconDisabled(const Value& v) {
    toolbarIconDisabled_ = v;
    iconChanged_ = true;
    invalidateProperties();
}

void ToolbarItem::setLevelBorder(uint32_t v) {
    levelBorder_ = v;
    levelBorderChanged_ = true;
    invalidateProperties();
}

void ToolbarItem::setCurrentLevel(uint32_t v) {
    currentLevel_ = v;
    currentLevelChanged_ = true;
    invalidateProperties();
}

void ToolbarItem::setIconHorizonalCenter(int32_t v) {
    if (v == iconHorizonalCenter_) return;
    const int32_t old = iconHorizonalCenter_;
    iconHorizonalCenter_ = v;
    // The picture exists from construction on, so the style can be set before createChildren,
    // which sets it again from the stored value.
    itemIcon_->setStyle(Text("horizontalCenter"), Value(v));
    dispatchPropertyChange(Text("iconHorizonalCenter"), Value(old), Value(v));
}

void ToolbarItem::setSubComponents(std::vector<std::shared_ptr<UIComponent>> components) {
    subComponents_ = std::move(components);
}

// With a border of 5, level 4 shows the star and drops the hand cursor, and level 5 does the
// reverse. With both at their initial 0 the entry is unlocked.
void ToolbarItem::showLockState() {
    levelStar_->setVisible(locked());
    setUseHandCursor(!locked());
}

void ToolbarItem::commitProperties() {
    platform::Canvas::commitProperties();
    if (iconChanged_ || currentLevelChanged_) {
        // One block serves both flags because the choice of picture depends on the level as well
        // as on the sources.
        iconChanged_ = currentLevelChanged_ = false;
        const bool disabled = locked() && !toolbarIconDisabled_.isNull() && !toolbarIconDisabled_.isUndefined();
        itemIcon_->setSource(disabled ? toolbarIconDisabled_ : toolbarIcon_);
        showLockState();
    }
    if (levelBorderChanged_) {
        levelBorderChanged_ = false;
        levelStar_->setLevel(static_cast<int>(levelBorder_));
        showLockState();
    }
}

void ToolbarItem::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // The whole box takes the mouse, also where the picture is transparent.
    Graphics& g = graphics();
    // Without clearing, each layout pass would add another rectangle, and an old larger one would
    // remain after the entry shrinks.
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

void ToolbarItem::doRollOver(Event&) {
    if (sounds_) sounds_->playSound(Text(SoundEffectMapping::MOUSE_OVER_TOOLBAR_ITEM));
    createToolTip();
    // Checked after the sound and the tooltip, so a locked entry still tells which level it needs.
    if (locked()) return;
    itemIcon_->setFilters(
        {platform::GlowFilter{.color = 0xFFFFFF, .alpha = 0.75, .blurX = 8, .blurY = 8, .strength = 1, .quality = 3}});
    itemIcon_->setScaleX(ROLL_OVER_SCALE);
    itemIcon_->setScaleY(ROLL_OVER_SCALE);
}

void ToolbarItem::doRollOut(Event&) {
    destroyToolTip();
    if (locked()) return;
    itemIcon_->setFilters({});
    itemIcon_->setScaleX(1);
    itemIcon_->setScaleY(1);
}

void ToolbarItem::createToolTip() {
    // Takes down a tip that is still up; otherwise the assignment below would lose the pointer
    // needed to destroy it.
    destroyToolTip();
    const Point p = localToGlobal({0, 0});
    Text text = label_;
    if (locked()) {
        const Value level[] = {Value(static_cast<double>(levelBorder_))};
        text = texts::shop::LevelRestriction(level[0]);
    }
    toolTip_ = ToolTipManager::getInstance().createToolTip(text, p.x, p.y - TOOL_TIP_RISE, Text(), this);
    // Centres the tip over the entry once its width is known: a tip 90 wide over an entry 50 wide
    // moves left by (90 - 50) / 2 = 20.
    if (toolTip_) toolTip_->setX(toolTip_->x() - (toolTip_->width() - width()) / 2);
}

void ToolbarItem::destroyToolTip() {
    if (!toolTip_) return;
    // The member is emptied before the manager is called, so a call that comes back here finds
    // nothing left to destroy.
    auto tip = std::move(toolTip_);
    ToolTipManager::getInstance().destroyToolTip(tip);
}

// --- HomeValueToolbarItem

Text HomeValueFormatter::format(double homeValue) const {
    // Also catches the NaN that showHomeValue passes when there is no profile.
    if (!std::isfinite(homeValue)) return Text("0");
    const double v = std::trunc(homeValue);
    char out[32];
    // The unit is chosen by size without the sign, so -12345 becomes "-12.3k" just as 12345
    // becomes "12.3k".
    const double magnitude = std::fabs(v);
    if (magnitude < 10000) {
        std::snprintf(out, sizeof out, "%.0f", v);
    } else if (magnitude < 1e6) {
        // Cuts to tenths before printing, as "%.1f" alone would round: 999999 / 100 is cut to 9999
        // and gives "999.9k", not "1000.0k".
        std::snprintf(out, sizeof out, "%.1fk", std::trunc(v / 100) / 10);
    } else {
        // The same cut in millions: 4560000 / 1e5 = 45.6 is cut to 45 and gives "4.5M".
        std::snprintf(out, sizeof out, "%.1fM", std::trunc(v / 1e5) / 10);
    }
    return Text(out);
}

HomeValueToolbarItem::HomeValueToolbarItem(std::shared_ptr<IMyProfileInfo> profile) : profile_(std::move(profile)) {
    // The cast gives null for a missing profile and for one that is no event source; the label
    // then follows language changes only.
    if (auto* events = dynamic_cast<WireEventSource*>(profile_.get()))
        homeValueChanged_ = events->addEventListener(Text("homeValueChanged"), [this](Event&) { showHomeValue(); });
    localeChanged_ =
        texts::resources().addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { showHomeValue(); });
}

void HomeValueToolbarItem::createChildren() {
    ToolbarItem::createChildren();
    if (homeValueLabel_) return;
    homeValueLabel_ = std::make_shared<Label>();
    homeValueLabel_->setStyleName(Text("blackFont11"));
    homeValueLabel_->setStyle(Text("horizontalCenter"), Value(0));
    homeValueLabel_->setStyle(Text("top"), Value(LABEL_TOP));
    homeValueLabel_->setSelectable(false);
    homeValueLabel_->setMouseChildren(false);
    homeValueLabel_->setTabEnabled(false);
    showHomeValue();
    addChild(homeValueLabel_);
}

void HomeValueToolbarItem::showHomeValue() {
    // Either event can arrive before the children are made. Nothing is lost, since createChildren
    // calls this method once the label exists.
    if (!homeValueLabel_) return;
    homeValueLabel_->setText(formatter_.format(profile_ ? profile_->homeValue() : NaN));
}

void HomeValueToolbarItem::doRollOver(Event& e) {
    ToolbarItem::doRollOver(e);
    // The label scales whether or not the entry is locked, unlike the picture in the base handler.
    if (!homeValueLabel_) return;
    homeValueLabel_->setScaleX(ROLL_OVER_SCALE);
    homeValueLabel_->setScaleY(ROLL_OVER_SCALE);
}

void HomeValueToolbarItem::doRollOut(Event& e) {
    ToolbarItem::doRollOut(e);
    if (!homeValueLabel_) return;
    homeValueLabel_->setScaleX(1);
    homeValueLabel_->setScaleY(1);
}

}  // namespace kalvo
