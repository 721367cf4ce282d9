/*
 * Shows toolbar entries in a column squeezed to the height at hand, and closes itself after a
 * delay. Entries collect in items_ and move into the box at the next commit, since the box exists
 * only from createChildren on. Leaving the pop-up starts the timer in timeout_, coming back drops
 * it, and when it fires closeNow climbs to the movable holder and removes that.
 */
#include "uikit/view/windows/ToolbarItemPopup.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

ToolbarItemPopup::ToolbarItemPopup() {
    setStyleName(Text("toolbarItemPopupS"));
    // The entries are always fitted in: a scroll bar would cover them.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

void ToolbarItemPopup::createChildren() {
    uikit::Canvas::createChildren();
    buttonBox_ = std::make_shared<platform::VBox>();
    addChild(buttonBox_);
    auto self = weakOf(this);
    rollOut_ = addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                weakly(self, [](ToolbarItemPopup* p, Event& e) { p->removeOnTimeout(&e); }));
    rollOver_ = addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                 weakly(self, [](ToolbarItemPopup* p, Event& e) { p->clearPopupTimeout(&e); }));
    // Makes the first commit fill the new box.
    itemsChanged_ = true;
}

void ToolbarItemPopup::addToolbarItem(std::shared_ptr<ToolbarItem> item) {
    items_.push_back(std::move(item));
    itemsChanged_ = true;
    invalidateProperties();
}

void ToolbarItemPopup::commitProperties() {
    uikit::Canvas::commitProperties();
    // Without a box the flag stays set, so entries added early are still placed later.
    if (!itemsChanged_ || !buttonBox_) return;
    itemsChanged_ = false;
    buttonBox_->removeAllChildren();
    for (const auto& item : items_) buttonBox_->addChild(item);
}

void ToolbarItemPopup::updateDisplayList(double w, double h) {
    fitItems(h);
    uikit::Canvas::updateDisplayList(w, h);
}

void ToolbarItemPopup::fitItems(double h) {
    // A single entry has no gap to adjust, and the division below needs at least two.
    if (!buttonBox_ || items_.size() < 2) return;
    const double padTop = getStyleNumber("paddingTop", 0), padBottom = getStyleNumber("paddingBottom", 0);
    double items = 0;
    for (const auto& item : items_) items += item->getExplicitOrMeasuredHeight();
    const double room = h - padTop - padBottom;
    // Three entries of 30 in a room of 85 give (85 - 90) / 2 = -2.5, floored to -3, so the column
    // takes 84 and fits. Spare room never spreads the entries: a positive result is cut to 0.
    const double gap = std::min(0.0, std::floor((room - items) / double(items_.size() - 1)));
    buttonBox_->move(getStyleNumber("paddingLeft", 0), padTop);
    if (buttonBox_->getStyleNumber("verticalGap", 0) != gap) buttonBox_->setStyle(Text("verticalGap"), Value(gap));
}

void ToolbarItemPopup::removeOnTimeout(Event*) {
    // Dropping the running timer first means that a repeated call starts the full delay again.
    timeout_.reset();
    auto& loop = platform::EventLoop::current();
    timeout_ = loop.setTimeout(CLOSE_DELAY_MS, weakly(this, &ToolbarItemPopup::closeNow));
}

void ToolbarItemPopup::clearPopupTimeout(Event*) {
    timeout_.reset();
}

void ToolbarItemPopup::closeNow() {
    timeout_.reset();
    // The holder is the content's container: past the pane that carries its content children.
    for (DisplayObjectContainer* p = parentRaw(); p; p = p->parentRaw()) {
        // Only content panes are climbed past. Any other parent that is not the holder ends the
        // search with nothing removed.
        if (dynamic_cast<IMoveableCanvas*>(p)) {
            platform::PopUpManager::removePopUp(std::static_pointer_cast<DisplayObject>(p->shared_from_this()));
            return;
        }
        if (!dynamic_cast<platform::ContentPane*>(p)) return;
    }
}

}  // namespace kalvo
