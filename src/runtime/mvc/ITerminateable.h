#pragma once

namespace kalvo {

// Told when its context ends.
class ITerminateable {
public:
    virtual ~ITerminateable() = default;
    virtual void terminate() = 0;
};

}  // namespace kalvo
