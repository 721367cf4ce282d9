#pragma once

#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "uikit/view/controls/IInteractionButtonHost.h"

namespace kalvo {

// What the side bar's rows ask of the client around them, answered by the bar's mediator (the
// list views hand it to the rows they make), so that the rows look nothing up themselves. Asked at
// each use, since a context may start after the row; empty when it is not there.
class IUserStreamRowHost {
public:
    virtual ~IUserStreamRowHost() = default;
    // The profile cache that names a row's user.
    virtual std::optional<IProfileHost::Stub> profiles() const = 0;
};

// What the action bubble asks of the client around it, answered by the mediator that shows it; the
// bubble hands it on to the interaction buttons it builds. Asked at each use; empty when it is not
// there (the bubble then does without, as before).
class IActionBubbleHost : public IInteractionButtonHost {
public:
    virtual ~IActionBubbleHost() = default;
    // What the buttons' links do, their verbs and the levels they need.
    virtual std::optional<IActionUtil::Stub> actionUtil() const = 0;
    // Where a clicked button's tracking path goes.
    virtual std::optional<IAnalytics::Stub> analytics() const = 0;
    // The world's bus, which takes the user to a linked room.
    virtual std::optional<IWorldController::Stub> worldBus() const = 0;
};

}  // namespace kalvo
