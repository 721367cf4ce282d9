#pragma once

namespace kalvo {

// Clears the new mark of every row of a sub-view.
class IResetItemNew {
public:
    virtual ~IResetItemNew() = default;
    virtual void resetItemsNew() = 0;
};

}  // namespace kalvo
