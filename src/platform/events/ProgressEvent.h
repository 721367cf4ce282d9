#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// Bytes of a download so far and the announced total (0 while unknown).
class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    ProgressEvent(Text type, uint64_t bytesLoaded, uint64_t bytesTotal)
        : Event(std::move(type)), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    uint64_t bytesLoaded;
    uint64_t bytesTotal;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;
    Text toString() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ProgressEvent;
}  // namespace kalvo
