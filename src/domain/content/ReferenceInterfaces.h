#pragma once

#include <memory>

#include "platform/value/ByteArray.h"
#include "platform/value/Value.h"

namespace kalvo {

// Content named instead of carried inline. Consumers load by kind: a repository reference through
// the resource loader, an external one from its public URL, a byte reference from its bytes.
class IReference {
public:
    virtual ~IReference() = default;
};

// A reference that fetches its object when read: getData throws ItemPendingError while the
// object loads, and the error's responders hear when it arrives.
class IDataLoadingReference {
public:
    virtual Value getData() = 0;

protected:
    ~IDataLoadingReference() = default;
};

}  // namespace kalvo
