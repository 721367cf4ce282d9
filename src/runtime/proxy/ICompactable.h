#pragma once

namespace kalvo {

// An object that must be brought into its storable form before it is stored. compact() may throw
// an ItemPendingError while it still waits for data; its responders run when the wait ends.
class ICompactable {
public:
    virtual ~ICompactable() = default;
    virtual void compact() = 0;
};

}  // namespace kalvo
