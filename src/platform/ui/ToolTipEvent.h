#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

class ToolTip;

// Raised on a tooltip's target when its tip has been shown and when the tip is about to go.
class ToolTipEvent : public Event {
public:
    static constexpr const char* TOOL_TIP_SHOWN = "toolTipShown";
    static constexpr const char* TOOL_TIP_HIDE = "toolTipHide";

    ToolTipEvent(Text type, std::shared_ptr<ToolTip> tip) : Event(std::move(type)), toolTip(std::move(tip)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<ToolTip> toolTip;

    std::shared_ptr<Event> clone() const override { return std::make_shared<ToolTipEvent>(type(), toolTip); }
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ToolTipEvent;
}  // namespace kalvo
