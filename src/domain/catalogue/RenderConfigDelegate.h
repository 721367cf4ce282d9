#pragma once

#include <functional>

#include "platform/value/Value.h"

namespace kalvo {

// Where an appearance configuration's extract finds the items it dresses the figure with. Each
// call answers exactly once through done, at once or later on the loop.
class RenderConfigDelegate {
public:
    using Done = std::function<void(ValueList items)>;

    virtual ~RenderConfigDelegate() = default;

    // The user's owned items worn in a slot ("head", "hat", "animation" ...): by the products'
    // skus when bySku (from compressedSkus), else by line-item ids; in the order of keys.
    virtual void lookUpWornItems(const Text& slot, bool bySku, ValueList keys, Done done) = 0;
    // The default items of a slot, made from the references to their catalogue objects.
    virtual void makeDefaultItems(const Text& slot, ValueList references, Done done) = 0;
};

}  // namespace kalvo
