#pragma once

#include <memory>

namespace kalvo {

class P2D;

// A display object that names its own anchor point for bubbles. Placement goes by the owner's
// bounds and does not read it.
class IBubbleCenterInjector {
public:
    virtual ~IBubbleCenterInjector() = default;
    virtual std::shared_ptr<P2D> center() const = 0;
};

}  // namespace kalvo
