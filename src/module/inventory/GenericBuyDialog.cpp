/*
 * Starts buy requests for both entry points through start(), which closes the panel before it,
 * drops finished requests and then runs the new one. The current request is held by requests_ and
 * currentBuyObject_ alike.
 */
#include "module/inventory/GenericBuyDialog.h"

#include <utility>

#include "domain/catalogue/ShopQueries.gen.h"
#include "module/inventory/BuySku.h"

namespace kalvo {

void GenericBuyDialog::dispose() {
    for (const auto& request : requests_) request->closeBuyFromRoomPanel();
    requests_.clear();
    currentBuyObject_.reset();
}

void GenericBuyDialog::buySku(Text sku, std::shared_ptr<IProduct> product) {
    start(std::move(sku), std::move(product), PurchaseType::BUYABLE_OBJECT);
}

void GenericBuyDialog::buyFromActivityStream(Text sku) {
    start(std::move(sku), nullptr, PurchaseType::ACTIVITY_STREAM);
}

void GenericBuyDialog::start(Text sku, std::shared_ptr<IProduct> product, std::shared_ptr<PurchaseType> type) {
    if (currentBuyObject_) currentBuyObject_->closeBuyFromRoomPanel();
    std::erase_if(requests_, [](const auto& request) { return request->finished(); });
    currentBuyObject_ = std::make_shared<BuySku>(std::move(sku), std::move(product), std::move(type));
    // Stored before it starts, since start() may finish at once; such a request stays listed until
    // the next call clears it.
    requests_.push_back(currentBuyObject_);
    currentBuyObject_->start();
}

}  // namespace kalvo
