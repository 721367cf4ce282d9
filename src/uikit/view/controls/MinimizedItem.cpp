/*
 * Shows an entry built from an icon, a label and a close button, and turns pointer events into
 * style changes and "open" or "close" events. A changed icon style only marks the picture as
 * stale; commitProperties then passes icon and label on to the parts, and updateDisplayList places
 * them for the actual size. The new-message flag cuts across this: while it is set, the roll-over
 * handlers leave the style name alone.
 */
#include "uikit/view/controls/MinimizedItem.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Runtime.h"
#include "uikit/model/SoundEffectMapping.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

namespace {
constexpr double kIconSize = 16;
constexpr double kGap = 3;
}  // namespace

MinimizedItem::MinimizedItem() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setStyleName(Text(STYLE));
    setStyle(Text("backgroundAlpha"), Value(0));
    setStyle(Text("borderAlpha"), Value(0.25));
    // It cuts its label to its width itself: no scroll bar may cover the entry.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    rollOver_ = addEventListener(Text(MouseEvent::ROLL_OVER), [this](Event&) { rolledOver(); });
    rollOut_ = addEventListener(Text(MouseEvent::ROLL_OUT), [this](Event&) { rolledOut(); });
    click_ = addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { clicked(e); });
    // A press on the close button stays with it (the bar must not take it for a press on the
    // entry); its click still reaches the entry, which tells "close" from "open".
    closePress_ = closeMe_->addEventListener(Text(MouseEvent::MOUSE_DOWN), [](Event& e) { e.stopPropagation(); });
}

void MinimizedItem::createChildren() {
    uikit::Canvas::createChildren();
    icon_->setWidth(kIconSize);
    icon_->setHeight(kIconSize);
    icon_->move(kGap, (HEIGHT - kIconSize) / 2);
    addChild(icon_);
    textLabel_->move(kIconSize + 2 * kGap, 1);
    addChild(textLabel_);
    closeMe_->setVisible(false);
    addChild(closeMe_);
}

void MinimizedItem::styleChanged(const Text& name) {
    uikit::Canvas::styleChanged(name);
    // An empty name is handled like "icon", as it does not tell which style changed; other styles
    // leave the picture alone.
    if (!name.empty() && name != "icon") return;
    iconChanged_ = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void MinimizedItem::commitProperties() {
    uikit::Canvas::commitProperties();
    if (iconChanged_) {
        iconChanged_ = false;
        icon_->setSource(getStyle("icon"));
    }
    if (textLabel_->text() != label) textLabel_->setText(label);
}

void MinimizedItem::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    const double side = closeMe_->width();
    closeMe_->move(w - side - kGap, (h - side) / 2);
    const double labelLeft = kIconSize + 2 * kGap;
    // The button's room is kept free even while it is hidden, so the label does not jump on
    // roll-over. With w 120 and a button 14 wide, the label starts at 22, is 78 wide and ends at
    // 100, one gap before the button at 103.
    textLabel_->setActualSize(std::max(0.0, w - labelLeft - side - 2 * kGap),
                              textLabel_->getExplicitOrMeasuredHeight());
    textLabel_->move(labelLeft, (h - textLabel_->height()) / 2);
}

void MinimizedItem::setHideCloseButton(bool v) {
    if (v == hideCloseButton_) return;
    hideCloseButton_ = v;
    // Only hiding acts at once; a button allowed again appears at the next roll-over.
    if (v) closeMe_->setVisible(false);
    dispatchPropertyChange(Text("hideCloseButton"), Value(!v), Value(v));
}

void MinimizedItem::rolledOver() {
    if (!hasNewMessage_) setStyleName(Text(MOUSE_OVER_STYLE));
    if (!hideCloseButton_) closeMe_->setVisible(true);
}

void MinimizedItem::rolledOut() {
    if (!hasNewMessage_) setStyleName(Text(STYLE));
    closeMe_->setVisible(false);
}

void MinimizedItem::clicked(Event& e) {
    clearTint(1);
    bool onClose = false;
    // The target may be a part inside the close button, so its parents are searched up to this
    // entry.
    for (const DisplayObject* o = dynamic_cast<const DisplayObject*>(e.target()); o; o = o->parentRaw()) {
        if (o == closeMe_.get()) onClose = true;
        if (o == this) break;
    }
    dispatchEvent(std::make_shared<Event>(Text(onClose ? CLOSE : OPEN)));
}

void MinimizedItem::clearTint(double alpha) {
    ColorTransform plain;
    plain.alphaMultiplier = alpha;
    setColorTransform(plain);
}

void MinimizedItem::setHasNewMessage(bool v) {
    if (v == hasNewMessage_) return;
    hasNewMessage_ = v;
    platform::Tweens& tweens = platform::Tweens::current();
    if (!v) {
        // The pulse must end first, or it could write its tint over the cleared transform.
        tweens.killTweensOf(this);
        clearTint(CLEARED_ALPHA);
        return;
    }
    if (auto sounds = kit::soundEffects()) sounds->playSound(Text(SoundEffectMapping::MINIMIZED_ITEM_NEW_MESSAGE));
    // An earlier clearing may have left the entry at opacity 0.6, so the pulse starts from full
    // opacity without tint.
    clearTint(1);
    tweens.killTweensOf(this);
    // shared_from_this needs the entry to be held by a shared_ptr already. With eight repeats
    // there are nine runs, 4.5 seconds in all, and the last one ends at the tint.
    tweens.to(std::static_pointer_cast<Object>(shared_from_this()), PULSE_SECONDS,
              {{Text("redOffset"), PULSE_RED_OFFSET}, {Text("greenOffset"), PULSE_GREEN_OFFSET}},
              {.ease = Easing::cubicInOut, .repeat = PULSE_REPEATS, .yoyo = true});
}

}  // namespace kalvo
