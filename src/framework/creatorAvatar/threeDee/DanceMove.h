#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// A special dance an avatar may try in the shop: where its animation archive lies for each sex.
struct DanceMove {
    Text femaleZipPath;
    Text maleZipPath;
};

using DanceMovePtr = std::shared_ptr<DanceMove>;

}  // namespace kalvo
