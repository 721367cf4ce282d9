#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

class KalvoWindow;
class ToolbarItem;

// The toolbar along the bottom of the screen: entries by slot, the invite, VIP and promotion
// buttons (which dispatch "openInvite", "openVIP" and "openPromotion"), the quality switch
// (which dispatches "changeQualityEvent" and shows the quality in force), the docked public chat,
// a cover shown over it while a room is edited and an area for its bubbles.
class Toolbar : public Canvas, public IToolBar {
public:
    static constexpr double HEIGHT = 55;
    static constexpr const char* OPEN_INVITE = "openInvite";
    static constexpr const char* OPEN_VIP = "openVIP";
    static constexpr const char* OPEN_PROMOTION = "openPromotion";
    static constexpr const char* CHANGE_QUALITY = "changeQualityEvent";

    Toolbar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Puts an entry on the bar at its slot (position < 0: the entry's own slot); an entry
    // already there stays.
    void addToolbarItemAt(const std::shared_ptr<ToolbarItem>& item, int32_t position = -1);
    void removeToolbarItem(const std::shared_ptr<ToolbarItem>& item);
    const std::vector<std::shared_ptr<ToolbarItem>>& items() const { return items_; }
    // The invite button; null when the bar has none.
    std::shared_ptr<platform::Button> getInviteIcon() const { return inviteIcon_; }
    // The full-screen button: on the bar only once full screen is available; its owner (the
    // full-screen controller) listens for its clicks.
    std::shared_ptr<platform::Button> fullscreenIcon();
    // The switch between high and low drawing quality; its label names the quality in force.
    std::shared_ptr<platform::Button> getQualityIcon() const { return qualityIcon_; }

    // The public chat window docked into the bar's area, or let go.
    void dockChat(const std::shared_ptr<KalvoWindow>& window);
    void unDockChat(const std::shared_ptr<KalvoWindow>& window);
    const std::shared_ptr<Canvas>& cover() const { return cover_; }
    const std::shared_ptr<Canvas>& bubbles() const { return bubbles_; }

    // IToolBar
    platform::Rectangle getStageViewBounds(const platform::DisplayObject& space) override;
    std::shared_ptr<ToolbarItem> getStageViewToolbarIcon() override;
    std::shared_ptr<platform::DisplayObjectContainer> getFullscreenToolbarIcon() override;
    std::shared_ptr<platform::UIComponent> getPromotionIcon() override { return promotionIcon_; }
    platform::Rectangle getShoppingCartBounds(const platform::DisplayObject& space) override;
    bool isHighQuality() const override { return highQuality_; }
    void setIsHighQuality(bool v) override;
    void updateFullscreenAvailable(bool available) override;
    platform::Rectangle getDockedChatBounds(const platform::DisplayObject& space) override;
    bool fullscreenAvailable() const { return fullscreenAvailable_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void relayClick(const Text& type);
    // The shell's buttons at the bar's right end; entriesRight is where the entries end.
    void layoutButtons(double w, double h, double entriesRight);
    std::shared_ptr<ToolbarItem> itemInSlot(int32_t slot) const;
    std::shared_ptr<platform::Button> makeButton(const char* name, const Text& label, const char* eventType);
    void showQuality();

    std::vector<std::shared_ptr<ToolbarItem>> items_;
    std::shared_ptr<platform::Button> inviteIcon_, vipIcon_, promotionIcon_, qualityIcon_, fullscreenIcon_;
    std::shared_ptr<Canvas> cover_, bubbles_, chatArea_;
    bool highQuality_ = true;
    bool fullscreenAvailable_ = false;
};

using ToolbarPtr = std::shared_ptr<Toolbar>;

}  // namespace kalvo
