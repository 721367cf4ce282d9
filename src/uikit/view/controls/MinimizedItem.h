#pragma once

#include <memory>

#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

// The entry of a minimised window in the minimise bar, 120 x 22: an icon (the style "icon", a
// picture class or URL), the label and a close button that shows while the pointer is over the
// entry (unless hideCloseButton). A click on the close button dispatches "close", anywhere else
// "open". Setting hasNewMessage plays the new-message sound (when the kit host has the sound
// effects) and pulses a tint; clearing it leaves the entry at opacity 0.6 without tint.
class MinimizedItem : public uikit::Canvas {
public:
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr double WIDTH = 120;
    static constexpr double HEIGHT = 22;
    static constexpr const char* STYLE = "MinimizedItemS";
    static constexpr const char* MOUSE_OVER_STYLE = "MinimizedItemMouseOverSkinS";
    // The pulse: half a second to the tint and back, eight times after the first run.
    static constexpr double PULSE_SECONDS = 0.5;
    static constexpr int PULSE_REPEATS = 8;
    static constexpr double PULSE_RED_OFFSET = 255;
    static constexpr double PULSE_GREEN_OFFSET = 255 * 0.7;
    static constexpr double CLEARED_ALPHA = 0.6;

    MinimizedItem();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool hideCloseButton() const { return hideCloseButton_; }
    // Observable: "propertyChange" for "hideCloseButton".
    void setHideCloseButton(bool v);
    bool hasNewMessage() const { return hasNewMessage_; }
    void setHasNewMessage(bool v);
    // A position hint for the minimise bar; the entry does not read it.
    uint32_t slot = 99;

    const LazyQueuedImagePtr& icon() const { return icon_; }
    const LabelPtr& textLabel() const { return textLabel_; }
    const std::shared_ptr<uikit::CloseButton>& closeMe() const { return closeMe_; }

    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void rolledOver();
    void rolledOut();
    void clicked(Event& e);
    // The colour transform without tint, at the given opacity.
    void clearTint(double alpha);

    LazyQueuedImagePtr icon_ = std::make_shared<LazyQueuedImage>();
    LabelPtr textLabel_ = std::make_shared<Label>();
    std::shared_ptr<uikit::CloseButton> closeMe_ = std::make_shared<uikit::CloseButton>(false);
    bool hideCloseButton_ = false;
    bool hasNewMessage_ = false;
    bool iconChanged_ = true;
    Subscription rollOver_, rollOut_, click_, closePress_;
};

using MinimizedItemPtr = std::shared_ptr<MinimizedItem>;

}  // namespace kalvo
