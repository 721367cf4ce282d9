/*
 * Declares a purely abstract record of one user: a getter and a setter per field, with no storage
 * and no logic of its own. Text and shared objects are handed out by const reference, so an
 * implementer has to return something that outlives the call, such as a member, not a temporary.
 * Setters take their argument by value, which lets a caller move a string or pointer in. The
 * interface itself promises neither change events nor a tie between fields, such as a count and
 * the list beside it.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

// Forward declarations are enough, because these types appear here only inside shared_ptr; code
// that reads their members must include their own headers.
class AvatarDescription;
class GroupMemberInfo;
class LinkInfo;
class NameVisibility;
class RelationshipStatus;
class Sex;
class ZodiacSign;

// The full profile of a user, as the profile window shows it.
class IProfileInfo {
public:
    virtual uint32_t profileId() const = 0;
    virtual void setProfileId(uint32_t value) = 0;
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
    virtual int32_t registeredDomainId() const = 0;
    virtual void setRegisteredDomainId(int32_t value) = 0;
    virtual const Text& affiliate() const = 0;
    virtual void setAffiliate(Text value) = 0;
    virtual const Text& firstName() const = 0;
    virtual void setFirstName(Text value) = 0;
    virtual const Text& lastName() const = 0;
    virtual void setLastName(Text value) = 0;
    virtual uint32_t age() const = 0;
    virtual void setAge(uint32_t value) = 0;
    virtual const Text& city() const = 0;
    virtual void setCity(Text value) = 0;
    virtual const Text& country() const = 0;
    virtual void setCountry(Text value) = 0;
    virtual const Text& state() const = 0;
    virtual void setState(Text value) = 0;
    // The reference is to the pointer, which can be empty, so test it before use. Copy the
    // shared_ptr to hold on to the object across a later setNameVisibility, which may replace what
    // the reference shows.
    virtual const std::shared_ptr<NameVisibility>& nameVisibility() const = 0;
    virtual void setNameVisibility(std::shared_ptr<NameVisibility> value) = 0;
    virtual const std::shared_ptr<RelationshipStatus>& relationshipStatus() const = 0;
    virtual void setRelationshipStatus(std::shared_ptr<RelationshipStatus> value) = 0;
    virtual const std::shared_ptr<Sex>& sex() const = 0;
    virtual void setSex(std::shared_ptr<Sex> value) = 0;
    virtual const Text& motto() const = 0;
    virtual void setMotto(Text value) = 0;
    virtual const std::shared_ptr<LinkInfo>& linkInfo() const = 0;
    virtual void setLinkInfo(std::shared_ptr<LinkInfo> value) = 0;
    virtual const Text& avatarThumb() const = 0;
    virtual void setAvatarThumb(Text value) = 0;
    virtual const Text& isrn() const = 0;
    virtual void setIsrn(Text value) = 0;
    virtual const Text& aboutMe() const = 0;
    virtual void setAboutMe(Text value) = 0;
    virtual const Text& filmAndMusic() const = 0;
    virtual void setFilmAndMusic(Text value) = 0;
    virtual const Text& flirtInfo() const = 0;
    virtual void setFlirtInfo(Text value) = 0;
    // A double holds whole numbers exactly up to 2^53, far beyond the range of the uint32_t counts
    // below.
    virtual double pictureVersion() const = 0;
    virtual void setPictureVersion(double value) = 0;
    virtual uint32_t friendsCount() const = 0;
    virtual void setFriendsCount(uint32_t value) = 0;
    virtual uint32_t photoCount() const = 0;
    virtual void setPhotoCount(uint32_t value) = 0;
    virtual uint32_t petsCount() const = 0;
    virtual void setPetsCount(uint32_t value) = 0;
    virtual double bgPictureVersion() const = 0;
    virtual void setBgPictureVersion(double value) = 0;
    virtual const std::shared_ptr<ZodiacSign>& zodiacSign() const = 0;
    virtual void setZodiacSign(std::shared_ptr<ZodiacSign> value) = 0;
    virtual int32_t roomSlotCount() const = 0;
    virtual void setRoomSlotCount(int32_t value) = 0;
    virtual const std::shared_ptr<AvatarDescription>& avatarDescription() const = 0;
    virtual void setAvatarDescription(std::shared_ptr<AvatarDescription> value) = 0;
    virtual int32_t styleSlotCount() const = 0;
    virtual void setStyleSlotCount(int32_t value) = 0;
    virtual bool isBlockingMe() const = 0;
    virtual void setIsBlockingMe(bool value) = 0;
    virtual bool isDeleted() const = 0;
    virtual void setIsDeleted(bool value) = 0;
    virtual int32_t achievedBadgeCount() const = 0;
    virtual void setAchievedBadgeCount(int32_t value) = 0;
    // The elements are untyped Values, so a reader has to check what each one holds.
    virtual const std::shared_ptr<ArrayCollection>& achievedBadges() const = 0;
    virtual void setAchievedBadges(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<GroupMemberInfo>& groupMemberInfo() const = 0;
    virtual void setGroupMemberInfo(std::shared_ptr<GroupMemberInfo> value) = 0;

protected:
    // Protected and not virtual: outside code cannot delete through an IProfileInfo pointer, so
    // destruction stays with the concrete type.
    ~IProfileInfo() = default;
};

}  // namespace kalvo
