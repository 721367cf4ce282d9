#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// The link to a user's profile on the partner site.
class ILinkInfo {
public:
    virtual const Text& partnerProfileLink() const = 0;
    virtual void setPartnerProfileLink(Text value) = 0;

protected:
    ~ILinkInfo() = default;
};

}  // namespace kalvo
