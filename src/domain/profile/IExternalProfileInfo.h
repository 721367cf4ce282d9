/*
 * Adds to the full profile the friendship state, the login times and whether the user can be
 * blacklisted; virtual inheritance keeps a single IProfileInfo part when interfaces that inherit
 * it this way are combined.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/profile/IProfileInfo.h"
#include "platform/value/Value.h"

namespace kalvo {

class FriendshipStatus;

// Another user's full profile as the signed-on user sees it.
class IExternalProfileInfo : public virtual IProfileInfo {
public:
    // Can be null as a shared pointer; FriendList::friendshipStatusFor yields FRIENDS,
    // APPLIED_BY_OTHER or NONE for it.
    virtual const std::shared_ptr<FriendshipStatus>& friendshipStatus() const = 0;
    virtual void setFriendshipStatus(std::shared_ptr<FriendshipStatus> value) = 0;
    virtual double lastLogin() const = 0;
    virtual void setLastLogin(double value) = 0;
    virtual double lastLoginDelta() const = 0;
    virtual void setLastLoginDelta(double value) = 0;
    virtual bool isBlacklistable() const = 0;
    virtual void setIsBlacklistable(bool value) = 0;

protected:
    ~IExternalProfileInfo() = default;
};

}  // namespace kalvo
