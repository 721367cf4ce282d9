#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BuySku;

// The member "GenericBuyDialog" of "com.kalvo::Inventory": buys one product outside the shops, from
// a link, a start parameter, a room object offered for sale again or the activity stream. Each
// call starts a new request and closes the panel of the one before.
class GenericBuyDialog : public ControllerMediator, public IGenericBuyDialog {
public:
    static constexpr std::string_view NAME = "GenericBuyDialog";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGenericBuyDialog::desc}; }
    void initialize() override {}
    void dispose() override;

    void buySku(Text sku, std::shared_ptr<IProduct> product) override;
    void buyFromActivityStream(Text sku) override;

    const std::shared_ptr<BuySku>& currentBuyObject() const { return currentBuyObject_; }

private:
    void start(Text sku, std::shared_ptr<IProduct> product, std::shared_ptr<PurchaseType> type);

    std::shared_ptr<BuySku> currentBuyObject_;
    // Requests still running: a replaced one's lookup answer is dropped, its purchase ends on its own.
    std::vector<std::shared_ptr<BuySku>> requests_;
};

}  // namespace kalvo
