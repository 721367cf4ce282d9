#pragma once

#include "domain/Shared.gen.h"
#include "module/chat/ChatLineFields.h"

namespace kalvo {

// A purchase notice: the buyer's line with the list of PurchaseNotification {sku, type2} bought.
class PublicChatPurchaseMessageImpl : public ChatLineFields<PublicChatPurchaseMessage> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Value purchasedItems() const { return get("purchasedItems"); }
    void setPurchasedItems(Value items) { set(Text("purchasedItems"), std::move(items)); }
};

}  // namespace kalvo
