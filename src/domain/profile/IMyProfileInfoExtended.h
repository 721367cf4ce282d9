#pragma once

#include <cstdint>
#include <memory>

#include "domain/profile/MyProfileInfo.api.h"

namespace kalvo {

class IBaseProfileInfo;

// The own profile's extras beyond the record: the own compact profile, the memberships' minutes
// left, the in-world friends and the client's correction of the dimes balance.
class IMyProfileInfoExtended : public virtual IMyProfileInfo {
public:
    // The own compact profile, fetched on first read; none while it is pending.
    virtual std::shared_ptr<IBaseProfileInfo> baseProfileInfo() = 0;
    // Whole minutes of membership left, rounded up; 0 for up to a minute after the end.
    virtual int32_t getVipExpiryInMinutes() const = 0;
    virtual int32_t getGoldVipExpiryInMinutes() const = 0;
    virtual int32_t kalvoFriendsCount() const = 0;
    virtual int32_t pendingDimesDelta() const = 0;
    virtual void setPendingDimesDelta(int32_t value) = 0;
};

}  // namespace kalvo
