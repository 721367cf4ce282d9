/*
 * Wraps an empty collection in a list view for the ticker in initialize and lets go of it in
 * dispose; outside that span both getters return null.
 */
#include "module/userStreamBar/model/TickerDataProxy.h"

#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

TickerDataProxy::TickerDataProxy() = default;
TickerDataProxy::~TickerDataProxy() = default;

void TickerDataProxy::initialize() {
    description_ = std::make_shared<UserStreamBarSubViewDescriptorMutable>();
    tickerCollection_ = platform::ListCollectionView::create(std::make_shared<ArrayCollection>());
}

void TickerDataProxy::dispose() {
    description_.reset();
    tickerCollection_.reset();
}

std::shared_ptr<UserStreamBarSubViewDescriptor> TickerDataProxy::description() const {
    // Converts to the read-only base, which has no setters.
    return description_;
}

}  // namespace kalvo
