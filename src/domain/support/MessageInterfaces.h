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

// Marks a class whose instances may be the content of an activity stream entry; activityId is
// the server's id of the activity.
class IActivity {
public:
    virtual ~IActivity() = default;
    virtual const Text& activityId() const = 0;
    virtual void setActivityId(Text value) = 0;
};

// A message that one client sends to others through the server; senderId is the sending user's
// profile id.
class IClientOriginatingMessage {
public:
    virtual ~IClientOriginatingMessage() = default;
    virtual int32_t senderId() const = 0;
    virtual void setSenderId(int32_t value) = 0;
};

}  // namespace kalvo
