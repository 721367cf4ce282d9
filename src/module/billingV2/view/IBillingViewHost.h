#pragma once

#include <memory>

#include "platform/value/Text.h"

namespace kalvo {
class IUserData;
}

namespace kalvo::billing {

// What the billing window and its payment pages ask of the client around them, answered by the
// billing mediator that shows the window (the window hands it to each page it makes), so that
// they look nothing up themselves. Asked at each use.
class IBillingViewHost {
public:
    virtual ~IBillingViewHost() = default;
    // The signed-on user; null when there is none.
    virtual std::shared_ptr<IUserData> authUser() const = 0;
    // The client's edition; null when the resource manager is not there.
    virtual Text affiliate() const = 0;
};

}  // namespace kalvo::billing
