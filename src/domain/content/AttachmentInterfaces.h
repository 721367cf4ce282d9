#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// One piece of content of a repository store call, with the uri to store it under.
class IAttachment {
public:
    virtual ~IAttachment() = default;
    virtual const Text& uri() const = 0;
    virtual void setUri(Text value) = 0;
    // Content already stored under the uri may be replaced.
    virtual bool allowUpdate() const = 0;
    virtual void setAllowUpdate(bool value) = 0;
    // Stored with the content; set for files stored together with the object that uses them.
    virtual bool managed() const = 0;
    virtual void setManaged(bool value) = 0;
};

// A room object that owns new files hands them over for storing with the room.
class IAttachmentProvider {
public:
    virtual ~IAttachmentProvider() = default;
    // The attachments (IAttachment objects) to store; empty when nothing is new.
    virtual std::shared_ptr<Array> getAttachments() = 0;
};

}  // namespace kalvo
