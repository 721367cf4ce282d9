/*
 * Keeps entries_ and the leading children of the row items_ in step, so that an entry's position
 * in the vector is also its child index, with the fixed buttons behind. The row lies lowest, then
 * the bubbles, then the cover, and a docked chat is slipped in under the bubbles. Entries may
 * arrive before the children are made, as the row exists from construction. Lookups by slot read
 * entries_ alone, so the fixed buttons are not found that way.
 */
#include "module/guimanager/Toolbar.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

const ClassInfo& Toolbar::classInfoStatic() {
    static const ClassInfo info(platform::componentClassInit<Toolbar>("com.kalvo.module.guimanager::Toolbar",
                                                                      platform::Canvas::classInfoStatic()));
    return info;
}

Toolbar::Toolbar() {
    setStyleName(Text(STYLE));
    setPercentWidth(100);
    setHeight(HEIGHT);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    items_->setStyle(Text("horizontalGap"), Value(ITEM_GAP));
    items_->setStyle(Text("right"), Value(RIGHT_MARGIN));
    items_->setStyle(Text("bottom"), Value(0));
    inviteIcon_->setName(Text("toolbarInvite"));
    inviteIcon_->slot = ToolbarSlotPosition::NONE;
    vipButton_->setName(Text("toolbarVip"));
    vipButton_->setLabel(Text("VIP"));
    promotionIcon_->setName(Text("toolbarPromotion"));
    promotionIcon_->setLabel(Text("%"));
    // Shown only while the promotion feature asks for it.
    promotionIcon_->setVisible(false);
    promotionIcon_->setIncludeInLayout(false);
    fullscreenIcon_->setName(Text("toolbarFullscreen"));
    fullscreenIcon_->setVisible(false);
    fullscreenIcon_->setIncludeInLayout(false);
    for (const CanvasPtr& layer : {cover_, bubbles_}) {
        layer->setPercentWidth(100);
        layer->setPercentHeight(100);
        layer->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        layer->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    }
    cover_->setName(Text("toolbarCover"));
    cover_->setStyle(Text("backgroundColor"), Value(0x000000));
    cover_->setStyle(Text("backgroundAlpha"), Value(0.5));
    cover_->setVisible(false);
    bubbles_->setName(Text("toolbarBubbles"));
    // Bubbles take their own clicks; the empty area lets the pointer through to the entries.
    bubbles_->setMouseEnabled(false);
    // The subscriptions are kept in members so that the listeners last as long as the toolbar,
    // whose this pointer they capture.
    inviteClick_ = inviteIcon_->addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { relay(e, OPEN_INVITE); });
    vipClick_ = vipButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { relay(e, OPEN_VIP); });
    promotionClick_ =
        promotionIcon_->addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { relay(e, OPEN_PROMOTION); });
}

void Toolbar::createChildren() {
    Canvas::createChildren();
    // A row that already has a parent means the children were made; a second pass would append the
    // fixed buttons and layers again.
    if (items_->parent()) return;
    // Appending puts the fixed buttons behind any entries added earlier, which keeps the entries'
    // child indexes equal to their positions in entries_.
    for (const platform::UIComponentPtr& fixed :
         std::vector<platform::UIComponentPtr>{inviteIcon_, promotionIcon_, vipButton_, fullscreenIcon_})
        items_->addChild(fixed);
    addChild(items_);
    addChild(bubbles_);
    addChild(cover_);
}

void Toolbar::relay(Event& e, const char* type) {
    // Only a click on the button itself is passed on; one that bubbled up from something inside it
    // has another target and is dropped.
    if (e.target() != e.currentTarget()) return;
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void Toolbar::addToolbarItemAt(const ToolbarItemPtr& item) {
    if (!item) return;
    // Taking the entry out first avoids a duplicate and lets a changed slot take effect. The
    // search below needs entries_ sorted, so an entry whose slot changes has to be added again.
    removeToolbarItem(item);
    // Behind every entry of a lower or equal slot.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), item->slot,
                               [](int32_t slot, const ToolbarItemPtr& e) { return slot < e->slot; });
    // With slots 1, 3, 3 and 99 present, a new entry of slot 3 stops at the 99 and gets index 3,
    // in the vector and in the row alike.
    const int index = static_cast<int>(at - entries_.begin());
    entries_.insert(at, item);
    items_->addChildAt(item, index);
}

void Toolbar::removeToolbarItem(const ToolbarItemPtr& item) {
    auto it = std::find(entries_.begin(), entries_.end(), item);
    if (it == entries_.end()) return;
    entries_.erase(it);
    // The entry may have left the row by another way, so its place there is checked before it is
    // removed.
    if (items_->getChildIndex(item) >= 0) items_->removeChild(item);
}

std::vector<ToolbarItemPtr> Toolbar::toolbarItems() const {
    return entries_;
}

void Toolbar::dockChat(const KalvoWindowPtr& window) {
    if (!window) return;
    // Held weakly, so this member does not keep the window alive. Before the bubbles are a child
    // their index is negative, and the window then goes in at 0.
    dockedChat_ = window;
    // Beneath the bubbles and the cover.
    addChildAt(window, std::max(0, getChildIndex(bubbles_)));
}

void Toolbar::unDockChat(const KalvoWindowPtr& window) {
    if (!window) return;
    // Undocking some other window leaves the record of the docked one as it is.
    if (dockedChat_.lock() == window) dockedChat_.reset();
    if (getChildIndex(window) >= 0) removeChild(window);
}

std::shared_ptr<ToolbarItem> Toolbar::itemAtSlot(int32_t slot) const {
    // When several entries share a slot, the one added first wins, as equal slots stay in order of
    // arrival.
    for (const auto& e : entries_)
        if (e->slot == slot) return e;
    return nullptr;
}

platform::Rectangle Toolbar::boundsOf(const std::shared_ptr<ToolbarItem>& item,
                                      const platform::DisplayObject& space) const {
    // Without an entry at the slot the caller gets an empty rectangle rather than an error.
    return item ? item->getBounds(&space) : platform::Rectangle{};
}

platform::Rectangle Toolbar::getStageViewBounds(const platform::DisplayObject& space) {
    return boundsOf(itemAtSlot(ToolbarSlotPosition::USER_ROOM), space);
}

std::shared_ptr<ToolbarItem> Toolbar::getStageViewToolbarIcon() {
    return itemAtSlot(ToolbarSlotPosition::USER_ROOM);
}

platform::Rectangle Toolbar::getShoppingCartBounds(const platform::DisplayObject& space) {
    return boundsOf(itemAtSlot(ToolbarSlotPosition::ALL_SHOPS), space);
}

// Both flags change together, so that a hidden icon leaves no gap in the row.
void Toolbar::updateFullscreenAvailable(bool available) {
    fullscreenIcon_->setVisible(available);
    fullscreenIcon_->setIncludeInLayout(available);
}

}  // namespace kalvo
