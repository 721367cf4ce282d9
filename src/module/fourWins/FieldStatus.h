#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo::fourWins {

// One cell of the board: its content and, for the cells of a winning line, how far it lies from
// the stone that completed the line. Each change raises "propertyChange" with the field's name,
// so the board's item follows it.
class FieldStatus : public Object {
public:
    static constexpr int32_t EMPTY = 0;
    static constexpr int32_t OWN_STONE = 1;
    static constexpr int32_t OPPONENT_STONE = 2;
    static constexpr int32_t PHANTOM_STONE = 3;

    FieldStatus();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t data() const { return data_; }
    void setData(int32_t v);
    int32_t distance() const { return distance_; }
    void setDistance(int32_t v);
    // A stone of either player (not the phantom).
    bool holdsStone() const { return data_ == OWN_STONE || data_ == OPPONENT_STONE; }

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);

private:
    void changed(const char* property, int32_t oldValue, int32_t newValue);

    int32_t data_ = EMPTY;
    int32_t distance_ = 0;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo::fourWins
