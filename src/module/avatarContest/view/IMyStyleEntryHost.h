#pragma once

#include <memory>

namespace kalvo {

class IUserData;

// What the contest's entry view asks of the client around it, answered by the contest's
// mediator, so that the view looks nothing up itself. Each is asked when it is needed.
class IMyStyleEntryHost {
public:
    virtual ~IMyStyleEntryHost() = default;
    // The signed-in user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // The voting hook was shown: counted for a user who can connect to the social network.
    virtual void viralHookViewed() = 0;
};

}  // namespace kalvo
