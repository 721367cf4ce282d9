#pragma once

#include <memory>

#include "platform/amf/Amf3Traits.h"

namespace kalvo::platform {

// A typed object that declares no members of its own can keep the traits it was read with, and
// then goes out again with the same sealed and dynamic members, in the same order: a client
// class that does not know the server's fields yet still sends back exactly what it received.
class KeepsReceivedTraits {
public:
    const std::shared_ptr<const Amf3Traits>& receivedTraits() const { return receivedTraits_; }
    void setReceivedTraits(std::shared_ptr<const Amf3Traits> traits) { receivedTraits_ = std::move(traits); }

protected:
    KeepsReceivedTraits() = default;
    ~KeepsReceivedTraits() = default;

private:
    std::shared_ptr<const Amf3Traits> receivedTraits_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::KeepsReceivedTraits;
}  // namespace kalvo
