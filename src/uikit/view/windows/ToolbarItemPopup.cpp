#include "uikit/view/windows/ToolbarItemPopup.h"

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
}

void ToolbarItemPopup::createChildren() {
    uikit::Canvas::createChildren();
    buttonBox_ = std::make_shared<platform::VBox>();
    // Entries 55 high follow each other every 40 pixels (their pictures leave the rest empty), so
    // three fit the pop-up's 143 and two its 103 with the style's padding; a later entry's empty top
    // lies over the one before, whose centre stays free.
    buttonBox_->setStyle(Text("verticalGap"), Value(ENTRY_GAP));
    addChild(buttonBox_);
    auto self = weakOf(this);
    rollOut_ = addEventListener(Text(platform::MouseEvent::ROLL_OUT), [self](Event& e) {
        if (auto p = self.lock()) p->removeOnTimeout(&e);
    });
    rollOver_ = addEventListener(Text(platform::MouseEvent::ROLL_OVER), [self](Event& e) {
        if (auto p = self.lock()) p->clearPopupTimeout(&e);
    });
    itemsChanged_ = true;
}

void ToolbarItemPopup::addToolbarItem(std::shared_ptr<ToolbarItem> item) {
    items_.push_back(std::move(item));
    itemsChanged_ = true;
    invalidateProperties();
}

void ToolbarItemPopup::commitProperties() {
    uikit::Canvas::commitProperties();
    if (!itemsChanged_ || !buttonBox_) return;
    itemsChanged_ = false;
    buttonBox_->removeAllChildren();
    for (const auto& item : items_) buttonBox_->addChild(item);
}

void ToolbarItemPopup::removeOnTimeout(Event*) {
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
        if (dynamic_cast<IMoveableCanvas*>(p)) {
            platform::PopUpManager::removePopUp(std::static_pointer_cast<DisplayObject>(p->shared_from_this()));
            return;
        }
        if (!dynamic_cast<platform::ContentPane*>(p)) return;
    }
}

}  // namespace kalvo
