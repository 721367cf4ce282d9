#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "callproxy/interfaces/world/World.gen.h"

namespace kalvo {

class IUserData;

// What a world shop preview asks of the client around it, answered by whoever shows the preview
// (the preview mediator), so that the preview looks nothing up itself. Each is asked when it is
// needed, since a context may start after the preview; empty when it is not there.
class IShopPreviewHost {
public:
    virtual ~IShopPreviewHost() = default;
    // The signed-in user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // The profile cache: the own and the pets' profiles.
    virtual std::optional<IProfileHost::Stub> profiles() const = 0;
    virtual std::optional<IBubbleManager::Stub> bubbleManager() const = 0;
    virtual std::optional<IHLOUtil::Stub> hloUtil() const = 0;
    virtual std::optional<IHLONeedsPool::Stub> hloNeedsPool() const = 0;
    // The world, which draws room objects; a client without it has none to show.
    virtual std::optional<IRoomObjectPreviewer::Stub> roomObjectPreviewer() const = 0;
};

}  // namespace kalvo
