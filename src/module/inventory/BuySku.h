#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo {

class BuyFromRoomPanel;
class ILineItem;
class IProduct;
class PurchaseType;
namespace platform {
class Event;
}

// One request of the buy dialog: finds the product of a sku, shows the buy panel, checks the
// avatar's sex, VIP membership and the balance of the product's currency, buys through the
// inventory and tells the notification centre what was bought. A panel buys at most once at a
// time: while its purchase runs the buy button does nothing, and a fault readies it again unless
// the product turned out owned.
class BuySku : public Object {
public:
    BuySku(Text sku, std::shared_ptr<IProduct> product, std::shared_ptr<PurchaseType> purchaseType);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void start();
    void closeBuyFromRoomPanel();

    const Text& currentRequestedSku() const { return currentRequestedSku_; }
    const std::shared_ptr<BuyFromRoomPanel>& buyFromRoomPanel() const { return panel_; }
    const std::shared_ptr<ILineItem>& boughtLineItem() const { return boughtLineItem_; }
    bool isFunctionalItem() const { return isFunctionalItem_; }
    // Done: the panel was shown and closed, there is nothing to show, or the request was replaced
    // (a lookup answer after that sets up no panel).
    bool finished() const { return finished_; }

private:
    void setupPanel(const std::shared_ptr<IProduct>& product);
    void buyNow(platform::Event& event);
    void doBuyingProcess(const std::shared_ptr<IProduct>& product);
    void purchased();
    void purchaseFaulted(const Value& fault);
    void functionalItemAnswered(bool ok, const Value& answer);
    void readyAgain();
    void listenToBuy();

    Text currentRequestedSku_;
    std::shared_ptr<IProduct> givenProduct_;
    std::shared_ptr<PurchaseType> purchaseType_;
    bool isFunctionalItem_ = false;
    bool onScreen_ = false;
    bool finished_ = false;
    std::shared_ptr<BuyFromRoomPanel> panel_;
    std::shared_ptr<ILineItem> boughtLineItem_;
    Subscription closeListener_;
    Subscription buyListener_;
};

}  // namespace kalvo
