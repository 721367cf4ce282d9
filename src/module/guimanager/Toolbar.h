#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "uikit/Button.h"
#include "uikit/IToolBar.h"
#include "uikit/KalvoWindow.h"
#include "uikit/ToolbarItem.h"

namespace kalvo {

// The toolbar of the screen: a strip along the bottom with the feature entries in the order of
// their slots (entries without one, slot 99, last; equal slots in the order they came), the
// invite, VIP and promotion buttons, the docked public chat at its left, a cover shown over it
// while the own room is edited and an area for bubbles. Clicks anywhere on it bubble out of it
// as ordinary click events. The invite, VIP and promotion buttons dispatch "openInvite",
// "openVIP" and "openPromotion" on the toolbar.
class Toolbar : public platform::Canvas, public IToolBar {
public:
    static constexpr double HEIGHT = 60;
    static constexpr double ITEM_GAP = 4;
    static constexpr double RIGHT_MARGIN = 10;
    static constexpr const char* OPEN_INVITE = "openInvite";
    static constexpr const char* OPEN_VIP = "openVIP";
    static constexpr const char* OPEN_PROMOTION = "openPromotion";
    static constexpr const char* STYLE = "toolbar";

    Toolbar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Puts the entry at its slot; an entry already on the toolbar moves to its slot again.
    void addToolbarItemAt(const ToolbarItemPtr& item);
    // Nothing for an entry that is not on the toolbar.
    void removeToolbarItem(const ToolbarItemPtr& item);
    // The entries in their order on screen.
    std::vector<ToolbarItemPtr> toolbarItems() const;
    const std::shared_ptr<ToolbarItem>& getInviteIcon() const { return inviteIcon_; }
    const std::shared_ptr<uikit::Button>& vipButton() const { return vipButton_; }

    // The public chat docked at the toolbar's left: placed by its own position styles.
    void dockChat(const KalvoWindowPtr& window);
    void unDockChat(const KalvoWindowPtr& window);
    KalvoWindowPtr dockedChat() const { return dockedChat_.lock(); }

    const CanvasPtr& cover() const { return cover_; }
    const CanvasPtr& bubbles() const { return bubbles_; }

    // IToolBar
    platform::Rectangle getStageViewBounds(const platform::DisplayObject& space) override;
    std::shared_ptr<ToolbarItem> getStageViewToolbarIcon() override;
    std::shared_ptr<platform::DisplayObjectContainer> getFullscreenToolbarIcon() override { return fullscreenIcon_; }
    std::shared_ptr<platform::UIComponent> getPromotionIcon() override { return promotionIcon_; }
    platform::Rectangle getShoppingCartBounds(const platform::DisplayObject& space) override;
    bool isHighQuality() const override { return highQuality_; }
    void setIsHighQuality(bool v) override { highQuality_ = v; }
    void updateFullscreenAvailable(bool available) override;

protected:
    void createChildren() override;

private:
    std::shared_ptr<ToolbarItem> itemAtSlot(int32_t slot) const;
    platform::Rectangle boundsOf(const std::shared_ptr<ToolbarItem>& item, const platform::DisplayObject& space) const;
    void relay(Event& e, const char* type);

    std::shared_ptr<platform::HBox> items_ = std::make_shared<platform::HBox>();
    std::shared_ptr<ToolbarItem> inviteIcon_ = std::make_shared<ToolbarItem>();
    std::shared_ptr<uikit::Button> vipButton_ = std::make_shared<uikit::Button>();
    std::shared_ptr<uikit::Button> promotionIcon_ = std::make_shared<uikit::Button>();
    std::shared_ptr<ToolbarItem> fullscreenIcon_ = std::make_shared<ToolbarItem>();
    CanvasPtr cover_ = std::make_shared<Canvas>();
    CanvasPtr bubbles_ = std::make_shared<Canvas>();
    std::weak_ptr<KalvoWindow> dockedChat_;
    // The feature entries in slot order; the fixed buttons follow them in items_.
    std::vector<ToolbarItemPtr> entries_;
    bool highQuality_ = true;
    Subscription inviteClick_, vipClick_, promotionClick_;
};

using ToolbarPtr = std::shared_ptr<Toolbar>;

}  // namespace kalvo
