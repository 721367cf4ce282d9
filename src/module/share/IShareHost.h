#pragma once

#include <optional>

#include "callproxy/interfaces/social/Social.gen.h"

namespace kalvo {

// What the invitation panels ask of the client around them, answered by the mediator that shows
// them, so that the panels look nothing up themselves. Asked at each use, since the tracking may
// start after the panel; empty when it is not there (nothing is tracked then).
class IShareHost {
public:
    virtual ~IShareHost() = default;
    virtual std::optional<IAnalytics::Stub> analytics() const = 0;
};

}  // namespace kalvo
