#pragma once

#include <memory>

#include "domain/room/RoomDescriptions.fwd.h"
#include "platform/value/Value.h"

namespace kalvo {

// The name and the product of a room description. They are declared by different classes of the
// description line, so each is an interface of its own, inherited virtually: a layouted
// description then answers the stage view's interface with the accessors of its bases.
class IRoomName {
public:
    virtual ~IRoomName() = default;
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
};

class IRoomSku {
public:
    virtual ~IRoomSku() = default;
    virtual const Text& sku() const = 0;
    virtual void setSku(Text value) = 0;
};

// A room as the stage view shows it.
class IStageViewBaseRoomDescription : public virtual IRoomName, public virtual IRoomSku {};

class IStageViewLayoutedRoomDescription : public virtual IStageViewBaseRoomDescription {
public:
    virtual const std::shared_ptr<StageViewLayout>& layout() const = 0;
    virtual void setLayout(std::shared_ptr<StageViewLayout> value) = 0;
};

}  // namespace kalvo
