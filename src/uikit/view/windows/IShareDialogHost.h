#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"

namespace kalvo {

class IUserData;

// What the share dialogs (the Facebook post and the link to a changed avatar or room) ask of the
// client around them, handed in by whoever builds them, so that the dialogs look nothing up
// themselves. Asked when needed, since a context may start after the dialog; empty (or null) when
// it is not there, and the dialog then does without.
class IShareDialogHost {
public:
    virtual ~IShareDialogHost() = default;
    // The signed-in user; null before sign-on.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // The social network's controller that a post goes to; a client without the network has none.
    virtual std::optional<IFacebookController::Stub> socialNetwork() const = 0;
    virtual std::optional<IAnalytics::Stub> analytics() const = 0;
    // The locales' manager, which knows the affiliate the client runs for.
    virtual std::optional<IKalvoResourceManager::Stub> locales() const = 0;
    // The world, which enters rooms.
    virtual std::optional<IWorldController::Stub> world() const = 0;
};

}  // namespace kalvo
