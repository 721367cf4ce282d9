#pragma once

#include "domain/support/WireObject.h"
#include "platform/amf/KeepsReceivedTraits.h"

namespace kalvo {

// A wire class declared by its name alone. Whatever it receives stays among its members, in the
// order it came, and goes out again the way it came (the same sealed and dynamic members), so
// the client can send such an object back exactly as the server sent it. Its checksum feeds
// those members in that order: they are the server's fields as the server sent them.
class NameOnlyWireObject : public WireObject, public KeepsReceivedTraits {
public:
    ChecksumBuilder& buildChecksum(ChecksumBuilder& builder) const override;
};

}  // namespace kalvo
