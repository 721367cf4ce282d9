#pragma once

#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// The world shop factory's own events, as a member of the factory's context (the queue of bought
// furniture) finds the factory by its member name and raises them for the factory's listeners.
class IWorldShopFactoryEvents {
public:
    static constexpr std::string_view MEMBER = "WorldShopFactory";

    virtual ~IWorldShopFactoryEvents() = default;
    virtual bool dispatchFactoryEvent(const platform::EventPtr& event) = 0;
};

}  // namespace kalvo
