#pragma once

#include "domain/support/ChecksumBuilder.h"
#include "domain/support/IDomainObject.h"
#include "platform/value/Object.h"

namespace kalvo {

// The root of every wire value class: an object of the wire that feeds its content checksum.
class WireObject : public Object, public IDomainObject {
public:
    WireObject() = default;
};

}  // namespace kalvo
