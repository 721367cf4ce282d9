#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class BadgeStatus;
class BadgeType;

// Marks an object made by the server.
class IServerOriginatingMessage {
public:
    virtual ~IServerOriginatingMessage() = default;
};

// Marks a class whose instances may be the content of a notification envelope.
class IMessage {
public:
    virtual ~IMessage() = default;
};

// A message that one client sends to others through the server; senderId is the sending user's
// profile id.
class IClientOriginatingMessage {
public:
    virtual ~IClientOriginatingMessage() = default;
    virtual int32_t senderId() const = 0;
    virtual void setSenderId(int32_t value) = 0;
};

class IUserRoomEnteredMessage : public IClientOriginatingMessage {
public:
    virtual const Text& isrn() const = 0;
    virtual void setIsrn(Text value) = 0;
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
};

class IUserProfileVisitedMessage : public IClientOriginatingMessage {
public:
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
};

class IBadgeAchievementMessage : public IMessage {
public:
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
    virtual const Text& title() const = 0;
    virtual void setTitle(Text value) = 0;
    virtual const std::shared_ptr<BadgeStatus>& achievedStatus() const = 0;
    virtual void setAchievedStatus(std::shared_ptr<BadgeStatus> value) = 0;
    virtual const std::shared_ptr<BadgeType>& type() const = 0;
    virtual void setType(std::shared_ptr<BadgeType> value) = 0;
};

class ITransientBalance {
public:
    virtual ~ITransientBalance() = default;
    virtual int32_t balance() const = 0;
    virtual void setBalance(int32_t value) = 0;
    virtual int32_t rate() const = 0;
    virtual void setRate(int32_t value) = 0;
    virtual double tid() const = 0;
    virtual void setTid(double value) = 0;
};

}  // namespace kalvo
