#pragma once

#include <cstdint>

// The accessor interfaces of avatars, their actions and games are generated from their fields.
#include "domain/room/Avatars.api.h"

namespace kalvo {

// An action that halts the playing of the queue until the client plays it on.
class IAvatarDurableAction {
public:
    virtual ~IAvatarDurableAction() = default;
    virtual int32_t duration() const = 0;
    virtual void setDuration(int32_t value) = 0;
};

}  // namespace kalvo
