#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"

namespace kalvo {

class IUserData;

// What an interaction button asks of the one who builds it (the action bubble, for its mediator),
// so that the button looks nothing up itself. Asked when needed, since a context may start after
// the button; empty (or null) when it is not there, and the button then does without.
class IInteractionButtonHost {
public:
    virtual ~IInteractionButtonHost() = default;
    // The signed-on user, whose VIP state sets the price; null before sign-on.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // The interactions on sale, by id.
    virtual std::optional<IUserInteraction::Stub> interactions() const = 0;
    // The bubbles a button's hint shows in.
    virtual std::optional<IBubbleManager::Stub> bubbles() const = 0;
};

}  // namespace kalvo
