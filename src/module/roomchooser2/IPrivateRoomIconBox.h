#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

// The icons of a private room: what kind of private room it is, from the icon types that the
// house of rooms keeps for it.
class IPrivateRoomIconBox {
public:
    virtual ~IPrivateRoomIconBox() = default;
    virtual std::shared_ptr<ArrayCollection> iconTypes() const = 0;
    virtual void setIconTypes(std::shared_ptr<ArrayCollection> types) = 0;
};

}  // namespace kalvo
