#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"

namespace kalvo {
class CallProxy;
class IUserData;
}  // namespace kalvo

namespace kalvo::groups {

// What the group window's views reach beyond the window: the signed-on user, the profile cache,
// the bubbles, the bad-word filter, the error dialogs and the functional items' product data.
// Whoever shows the window (its mediator) hands it over, so that the views look up no context;
// each is asked when it is needed, since a context may start after the window, and is empty
// while it is not there.
class IGroupsViewHost {
public:
    virtual ~IGroupsViewHost() = default;
    // The signed-on user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    virtual std::optional<IProfileHost::Stub> profiles() const = 0;
    virtual std::optional<IBubbleManager::Stub> bubbleManager() const = 0;
    virtual std::optional<IBadwords::Stub> badwords() const = 0;
    virtual std::optional<IErrorManager::Stub> errorManager() const = 0;
    // Calls `use` with the needs pool and the product cache once both have started (they load on
    // first use).
    using ProductData = std::function<void(std::shared_ptr<CallProxy> pool, std::shared_ptr<CallProxy> cache)>;
    virtual void withProductData(ProductData use) = 0;
};

}  // namespace kalvo::groups
