#pragma once

#include <cstdint>

#include "domain/support/MessageInterfaces.h"

namespace kalvo {

// A line of the public room chat, sent by one client to the others of the room.
class IChatMessage : public IClientOriginatingMessage {
public:
    // The display name of the sender.
    virtual const Text& sender() const = 0;
    virtual void setSender(Text value) = 0;
    virtual const Text& message() const = 0;
    virtual void setMessage(Text value) = 0;
    // A 24-bit RGB colour; 0 on the lines the client composes itself.
    virtual int32_t chatColor() const = 0;
    virtual void setChatColor(int32_t value) = 0;
    // Set on the informational lines the client composes itself (history, room activity ...).
    virtual bool isLink() const = 0;
    virtual void setIsLink(bool value) = 0;
};

}  // namespace kalvo
