#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"

namespace kalvo {

class IUserData;

// What the rankings window and its rows ask of the client around them, answered by the window's
// mediator, so that the views look nothing up themselves. Each is asked when it is needed, since a
// context may start after the window; empty when it is not there.
class IHighscoreHost {
public:
    virtual ~IHighscoreHost() = default;
    // The signed-in user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // Opens a user's profile.
    virtual void showProfile(int32_t profileId) = 0;
    // The functional items' inventory, which counts the own items of the product list.
    virtual std::optional<IFunctionalItemInventoryController::Stub> functionalItemInventory() const = 0;
    // Starts the inventory's context; then arrived, or failed when it cannot start.
    virtual void loadFunctionalItemInventory(std::function<void()> arrived, std::function<void()> failed) = 0;
    // Writes the time left until the next update.
    virtual std::optional<IConverterUtil::Stub> converter() const = 0;
};

}  // namespace kalvo
