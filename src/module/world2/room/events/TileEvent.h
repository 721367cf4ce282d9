#pragma once

#include <limits>
#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// What a background tile tells its room's context: added (after its picture arrived), moved, or
// removed. Only the position-change notice fills newX and newY.
class TileEvent : public Event {
public:
    static constexpr std::string_view TILE_ADDED = "tileadded";
    static constexpr std::string_view TILE_REMOVED = "tileremoved";
    static constexpr std::string_view TILE_POSITION_CHANGED = "tilePositionChanged";
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    TileEvent(Text type, double x, double y, double width, double height, Text isrn, double newX = NaN,
              double newY = NaN)
        : Event(std::move(type)),
          x(x),
          y(y),
          width(width),
          height(height),
          isrn(std::move(isrn)),
          newX(newX),
          newY(newY) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<TileEvent>(type(), x, y, width, height, isrn, newX, newY);
    }

    double x, y, width, height;
    Text isrn;
    double newX, newY;
};

}  // namespace kalvo
