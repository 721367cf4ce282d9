#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/images/QueuedImage.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

// A toolbar entry with a red badge of unread entries at its top right and a row of small extra
// pictures along its left edge, each shown or hidden on its own (what else is waiting). The
// badge shows only while hasCounter is true; counts above 99 read "99+".
class ToolbarItemWithCounter : public ToolbarItem {
public:
    static constexpr double BADGE_HEIGHT = 18;
    static constexpr double BADGE_MIN_WIDTH = 18;
    static constexpr double BADGE_TOP = 2;
    static constexpr double ICON_SIZE = 18;
    static constexpr double ICON_GAP = 1;
    static constexpr uint32_t BADGE_COLOR = 0xE02020;
    static constexpr int32_t MAX_SHOWN_COUNT = 99;

    // The extra pictures, by index; each starts hidden.
    explicit ToolbarItemWithCounter(std::vector<Value> additionalIcons = {});
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t unreadCount() const { return unreadCount_; }
    void setUnreadCount(int32_t count);
    bool hasCounter() const { return hasCounter_; }
    void setHasCounter(bool shown);
    // Shows or hides the extra picture at index; an index without a picture is ignored.
    void switchAdditionalIcon(std::size_t index, bool shown);
    bool isAdditionalIconShown(std::size_t index) const;

    // The badge and the extra pictures, made with the children.
    const std::shared_ptr<platform::Canvas>& counterBadge() const { return badge_; }
    const LabelPtr& counterLabel() const { return badgeLabel_; }
    const std::vector<std::shared_ptr<ResourceImage>>& additionalIcons() const { return icons_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    static Text countText(int32_t count);
    void showIcons();

    std::vector<Value> iconSources_;
    std::vector<bool> iconShown_;
    std::vector<std::shared_ptr<ResourceImage>> icons_;
    std::shared_ptr<platform::Canvas> badge_;
    LabelPtr badgeLabel_;
    int32_t unreadCount_ = 0;
    bool hasCounter_ = false;
    bool counterChanged_ = true;
};

using ToolbarItemWithCounterPtr = std::shared_ptr<ToolbarItemWithCounter>;

}  // namespace kalvo
