#pragma once

namespace kalvo {

// A listener of the start-up progress; fraction 1 means complete.
class IStartUpInterested {
public:
    virtual ~IStartUpInterested() = default;
    virtual void progress(double fraction) = 0;
};

}  // namespace kalvo
