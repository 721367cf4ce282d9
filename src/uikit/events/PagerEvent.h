#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// A pager's choice of page, raised before the pager moves its data there; preventing it keeps
// the data where it is.
class PagerEvent : public Event {
public:
    static constexpr const char* PAGE_CHANGE = "pageChange";

    PagerEvent(Text type, int32_t nextPage, bool bubbles = false, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable), nextPage(nextPage) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<PagerEvent>(type(), nextPage, bubbles(), cancelable());
    }

    // The page chosen, from 0.
    int32_t nextPage;
};

}  // namespace kalvo
