#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"

namespace kalvo {

class ILineItem;

// What a shop does with what was bought (or with an owned item the user chose to use). It answers
// through the responder: once, or twice when the first answer is HIDE_AND_BLOCK; a fault ends
// the purchase handling.
class IPostPurchaseActionProvider {
public:
    static constexpr const char* HIDE_AND_BLOCK = "hide&block";

    virtual ~IPostPurchaseActionProvider() = default;
    // flag: the item was bought now (false for an owned item taken from the inventory); lineItems:
    // the bought items as the purchase answered them; lineItem: the item to act on.
    virtual void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag = false,
                                         std::shared_ptr<ArrayCollection> lineItems = nullptr,
                                         std::shared_ptr<ILineItem> lineItem = nullptr) = 0;
};

}  // namespace kalvo
