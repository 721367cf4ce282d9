#include "module/guimanager/view/Toolbar.h"

#include <algorithm>

#include "module/guimanager/GuiManager.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {

// The slots run from the left; the buttons of the shell sit at the right end, each at least
// this wide.
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 24;
constexpr double kButtonGap = 4;
// Above, between and below two stacked buttons.
constexpr double kStackGap = 2;
constexpr double kChatLeft = 10;

}  // namespace

Toolbar::Toolbar() {
    setName(Text("toolbar"));
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setHeight(HEIGHT);
}

std::shared_ptr<platform::Button> Toolbar::makeButton(const char* name, const Text& label, const char* eventType) {
    auto button = std::make_shared<platform::Button>();
    button->setName(Text(name));
    button->setLabel(label);
    button->setHeight(kButtonHeight);
    button
        ->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &Toolbar::relayClick, Text(eventType)),
                           weakOf(this))
        .detach();
    addChild(button);
    return button;
}

void Toolbar::relayClick(const Text& type) {
    dispatchEvent(std::make_shared<platform::Event>(type, true, true));
}

void Toolbar::createChildren() {
    Canvas::createChildren();
    chatArea_ = std::make_shared<Canvas>();
    chatArea_->setName(Text("chatArea"));
    // The docked chat's list rises above the bar: neither the area nor the bar cuts it off.
    chatArea_->setClipContent(false);
    setClipContent(false);
    addChild(chatArea_);
    inviteIcon_ = makeButton("inviteIcon", texts::toolbar::toolbarInvite(), OPEN_INVITE);
    vipIcon_ = makeButton("vipIcon", texts::toolbar::toolbarVip(), OPEN_VIP);
    promotionIcon_ = makeButton("promotionIcon", texts::toolbar::toolbarPromotion(), OPEN_PROMOTION);
    qualityIcon_ = makeButton("qualityIcon", Text(), CHANGE_QUALITY);
    showQuality();
    // Labelled here, where the bar reads its texts: the icon itself may be asked for earlier.
    fullscreenIcon()->setLabel(texts::toolbar::fullScreenTitle());
    bubbles_ = std::make_shared<Canvas>();
    bubbles_->setName(Text("bubbles"));
    bubbles_->setMouseEnabled(false);
    addChild(bubbles_);
    cover_ = std::make_shared<Canvas>();
    cover_->setName(Text("cover"));
    cover_->setVisible(false);
    addChild(cover_);
}

void Toolbar::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // Entries stand side by side from the left in the order of their slots, each as wide as it
    // is; entries without a slot follow the others. Equal slots keep the order they came in.
    std::vector<ToolbarItem*> order;
    order.reserve(items_.size());
    for (const auto& item : items_) order.push_back(item.get());
    std::stable_sort(order.begin(), order.end(), [](const ToolbarItem* a, const ToolbarItem* b) {
        const auto rank = [](int32_t slot) { return slot < 0 ? ToolbarSlotPosition::NONE : slot; };
        return rank(a->slot) < rank(b->slot);
    });
    // A docked chat window stands at the bar's left end, its list rising above the bar; the
    // entries follow to its right so none covers it.
    double x = 0;
    if (chatArea_) {
        chatArea_->setActualSize(w, h);
        for (int i = 0; i < chatArea_->numChildren(); ++i) {
            auto* window = dynamic_cast<UIComponent*>(chatArea_->getChildAt(i).get());
            if (window && window->visible() && window->includeInLayout())
                x = std::max(x, kChatLeft + window->getExplicitOrMeasuredWidth() + kChatLeft);
        }
    }
    for (ToolbarItem* item : order) {
        item->move(x, 0);
        const double width = item->getExplicitOrMeasuredWidth();
        x += width > 0 ? width : ToolbarItem::WIDTH;
    }
    layoutButtons(w, h, x);
    if (cover_) cover_->setActualSize(w, h);
    if (bubbles_) bubbles_->setActualSize(w, h);
}

void Toolbar::layoutButtons(double w, double h, double entriesRight) {
    struct Placed {
        platform::Button* button;
        double width;
    };
    std::vector<Placed> shown;
    for (const auto& button : {promotionIcon_, vipIcon_, inviteIcon_, qualityIcon_, fullscreenIcon_}) {
        // A button taken out of the layout (the promotion while there is none) leaves no gap.
        if (!button || !button->includeInLayout()) continue;
        // As wide as its label needs, so a long label never runs past the bar's right edge.
        shown.push_back({button.get(), std::max(kButtonWidth, button->measuredWidth())});
    }
    double rowWidth = 0;
    for (const Placed& p : shown) rowWidth += p.width + kButtonGap;
    double stackedWidth = 0;
    for (std::size_t i = 0; i < shown.size(); i += 2)
        stackedWidth += std::max(shown[i].width, i + 1 < shown.size() ? shown[i + 1].width : 0.0) + kButtonGap;
    // The entries keep their full size and none lies under a button: the buttons stand in one row
    // at the bar's right end while the entries end before it; on a crowded bar two by two in
    // columns; on a full one in a row just above the bar's right end, in the strip of the
    // minimize bar, whose entries fill it from the left.
    const bool stacked = shown.size() > 1 && entriesRight > w - rowWidth && entriesRight <= w - stackedWidth &&
                         h >= 2 * kButtonHeight + 3 * kStackGap;
    const bool above = !stacked && entriesRight > w - rowWidth;
    double right = w;
    for (std::size_t i = 0; i < shown.size(); i += stacked ? 2 : 1) {
        const bool pair = stacked && i + 1 < shown.size();
        const double width = pair ? std::max(shown[i].width, shown[i + 1].width) : shown[i].width;
        right -= width + kButtonGap;
        const double y = stacked ? kStackGap : above ? -kButtonHeight : (h - kButtonHeight) / 2;
        shown[i].button->setActualSize(width, kButtonHeight);
        shown[i].button->move(right, y);
        if (pair) {
            shown[i + 1].button->setActualSize(width, kButtonHeight);
            shown[i + 1].button->move(right, h - kStackGap - kButtonHeight);
        }
    }
}

void Toolbar::setIsHighQuality(bool v) {
    highQuality_ = v;
    showQuality();
}

void Toolbar::showQuality() {
    if (!qualityIcon_) return;
    qualityIcon_->setLabel(highQuality_ ? texts::toolbar::qualityHigh() : texts::toolbar::qualityLow());
    qualityIcon_->setToolTip(highQuality_ ? texts::toolbar::qualityToLow() : texts::toolbar::qualityToHigh());
    // A wider label moves the buttons.
    invalidateDisplayList();
}

void Toolbar::addToolbarItemAt(const std::shared_ptr<ToolbarItem>& item, int32_t position) {
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    if (position >= 0) item->slot = position;
    items_.push_back(item);
    // Entries lie beneath the cover and the bubble area.
    addChildAt(item, cover_ ? std::max(0, getChildIndex(bubbles_)) : numChildren());
    invalidateDisplayList();
}

void Toolbar::removeToolbarItem(const std::shared_ptr<ToolbarItem>& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    if (getChildIndex(item) >= 0) removeChild(item);
    invalidateDisplayList();
}

void Toolbar::dockChat(const std::shared_ptr<KalvoWindow>& window) {
    if (!window || !chatArea_) return;
    if (window->parent()) window->parent()->removeChild(window);
    chatArea_->addChild(window);
    window->setStyle(Text("left"), Value(kChatLeft));
}

void Toolbar::unDockChat(const std::shared_ptr<KalvoWindow>& window) {
    if (window && chatArea_ && chatArea_->getChildIndex(window) >= 0) chatArea_->removeChild(window);
}

std::shared_ptr<ToolbarItem> Toolbar::itemInSlot(int32_t slot) const {
    for (const auto& item : items_)
        if (item->slot == slot) return item;
    return nullptr;
}

std::shared_ptr<ToolbarItem> Toolbar::getStageViewToolbarIcon() {
    return itemInSlot(ToolbarSlotPosition::USER_ROOM);
}

platform::Rectangle Toolbar::getStageViewBounds(const platform::DisplayObject& space) {
    auto item = getStageViewToolbarIcon();
    return item ? item->getBounds(&space) : platform::Rectangle{};
}

platform::Rectangle Toolbar::getDockedChatBounds(const platform::DisplayObject& space) {
    for (int i = 0; chatArea_ && i < chatArea_->numChildren(); ++i) {
        const auto& window = chatArea_->getChildAt(i);
        if (window && window->visible()) return window->getBounds(&space);
    }
    return {};
}

platform::Rectangle Toolbar::getShoppingCartBounds(const platform::DisplayObject& space) {
    auto item = itemInSlot(ToolbarSlotPosition::ALL_SHOPS);
    return item ? item->getBounds(&space) : platform::Rectangle{};
}

std::shared_ptr<platform::Button> Toolbar::fullscreenIcon() {
    // Made on first use, so that a controller asking before the bar's children exist finds it.
    if (!fullscreenIcon_) {
        fullscreenIcon_ = std::make_shared<platform::Button>();
        fullscreenIcon_->setName(Text("fullscreenIcon"));
        fullscreenIcon_->setHeight(kButtonHeight);
        fullscreenIcon_->setVisible(fullscreenAvailable_);
        fullscreenIcon_->setIncludeInLayout(fullscreenAvailable_);
        // Beneath the cover and the bubble area, as the entries.
        addChildAt(fullscreenIcon_, bubbles_ ? std::max(0, getChildIndex(bubbles_)) : numChildren());
    }
    return fullscreenIcon_;
}

void Toolbar::updateFullscreenAvailable(bool available) {
    fullscreenAvailable_ = available;
    auto icon = fullscreenIcon();
    icon->setVisible(available);
    icon->setIncludeInLayout(available);
    invalidateDisplayList();
}

std::shared_ptr<platform::DisplayObjectContainer> Toolbar::getFullscreenToolbarIcon() {
    return fullscreenIcon();
}

}  // namespace kalvo
