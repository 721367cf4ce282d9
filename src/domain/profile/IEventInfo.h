/*
 * Declares read and write access to one event's data without holding any itself; a view that shows
 * values other than the id and picture version has to read them again, as no notice tells it of
 * their changes.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// One user event. Only id and pictureVersion notify their changes.
class IEventInfo {
public:
    virtual int32_t id() const = 0;
    virtual void setId(int32_t value) = 0;
    virtual int32_t domainId() const = 0;
    virtual void setDomainId(int32_t value) = 0;
    // A double, like the end time; nothing in the interface requires startTime to be at or before
    // endTime.
    virtual double startTime() const = 0;
    virtual void setStartTime(double value) = 0;
    virtual double endTime() const = 0;
    virtual void setEndTime(double value) = 0;
    virtual const Text& isrn() const = 0;
    virtual void setIsrn(Text value) = 0;
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
    virtual double pictureVersion() const = 0;
    virtual void setPictureVersion(double value) = 0;
    virtual const Text& description() const = 0;
    virtual void setDescription(Text value) = 0;
    virtual int32_t ownerProfileId() const = 0;
    virtual void setOwnerProfileId(int32_t value) = 0;
    virtual int32_t acceptCount() const = 0;
    virtual void setAcceptCount(int32_t value) = 0;
    virtual int32_t maybeCount() const = 0;
    virtual void setMaybeCount(int32_t value) = 0;
    virtual bool topEvent() const = 0;
    virtual void setTopEvent(bool value) = 0;

protected:
    // Protected, so an event is destroyed through its concrete class and not through this
    // interface.
    ~IEventInfo() = default;
};

}  // namespace kalvo
