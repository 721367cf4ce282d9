/*
 * Declares the accessors through which code reads and updates a compact profile without knowing
 * its concrete class. Each value has a getter and a matching setter, and the interface itself
 * holds no data. Sex and VIP status are shared pointers, so they can be null and need a test
 * before use.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// Forward declarations suffice for the shared pointers in the signatures; code that looks inside
// these types must include their definitions.
class Sex;
class VipStatus;

// The compact profile of a user; the profile cache refreshes a cached one in place through
// these accessors.
class IBaseProfileInfo {
public:
    // Unsigned here, while FriendList::endFriendship and HighscoreEntryImpl::markOwnRows take
    // signed ids, so comparing across them needs a conversion.
    virtual uint32_t profileId() const = 0;
    virtual void setProfileId(uint32_t value) = 0;
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
    virtual const Text& avatarDir() const = 0;
    virtual void setAvatarDir(Text value) = 0;
    virtual const Text& appearanceEffectSku() const = 0;
    virtual void setAppearanceEffectSku(Text value) = 0;
    virtual double pictureVersion() const = 0;
    virtual void setPictureVersion(double value) = 0;
    virtual const Text& city() const = 0;
    virtual void setCity(Text value) = 0;
    virtual const std::shared_ptr<Sex>& sex() const = 0;
    virtual void setSex(std::shared_ptr<Sex> value) = 0;
    virtual uint32_t age() const = 0;
    virtual void setAge(uint32_t value) = 0;
    virtual const std::shared_ptr<VipStatus>& vipStatus() const = 0;
    virtual void setVipStatus(std::shared_ptr<VipStatus> value) = 0;
    virtual int32_t decoration() const = 0;
    virtual void setDecoration(int32_t value) = 0;
    virtual const Text& isrn() const = 0;
    virtual void setIsrn(Text value) = 0;
    virtual int32_t level() const = 0;
    virtual void setLevel(int32_t value) = 0;
    virtual int32_t prestige() const = 0;
    virtual void setPrestige(int32_t value) = 0;
    virtual double homeValue() const = 0;
    virtual void setHomeValue(double value) = 0;
    virtual bool isDeleted() const = 0;
    virtual void setIsDeleted(bool value) = 0;
    virtual bool isBlockingMe() const = 0;
    virtual void setIsBlockingMe(bool value) = 0;
    virtual const Text& language() const = 0;
    virtual void setLanguage(Text value) = 0;

protected:
    // Protected and not virtual: outside code cannot delete a profile through this interface, so
    // its release stays with the concrete type or a shared pointer created from it.
    ~IBaseProfileInfo() = default;
};

}  // namespace kalvo
