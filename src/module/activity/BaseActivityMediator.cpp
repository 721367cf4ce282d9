/*
 * Finds the stream's model through the proxy name a subclass supplies and writes each received
 * page into it. Result and fault both end the initial loading, so "loaded" means answered, not
 * necessarily filled.
 */
#include "module/activity/BaseActivityMediator.h"

#include <algorithm>
#include <vector>

#include "domain/content/NotificationEnvelopes.gen.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void BaseActivityMediator::initialize() {
    data_ = std::dynamic_pointer_cast<IActivityMessagingData>(facade()->retrieveProxy(getModelProxyName()));
}

void BaseActivityMediator::dispose() {
    data_.reset();
}

Text BaseActivityMediator::getModelProxyName() const {
    throw Error(Text("override method in subclass"));
}

void BaseActivityMediator::loadStreamResult(const Value& result, const LoadStreamToken& token) {
    const Value list = resultOf(result);
    ValueList received;
    // A result that is neither a collection nor an array counts as an empty page.
    if (auto collection = list.as<ArrayCollection>())
        received = collection->items();
    else if (auto array = list.as<Array>())
        received = array->items();
    std::vector<std::shared_ptr<ActivityEnvelope>> entries;
    entries.reserve(received.size());
    for (const Value& v : received)
        if (auto entry = v.as<ActivityEnvelope>()) entries.push_back(std::move(entry));
    // The size compared is that of the raw page, before other types were filtered out: with 20
    // asked for, 20 received means more even if one was no envelope, while 19 means no more. A
    // negative itemsCount is taken as 0.
    if (data_) {
        // Fewer than asked for: the server has no more.
        data_->setHasMoreItems(static_cast<std::size_t>(std::max(token.itemsCount, 0)) <= received.size(),
                               token.commentsOnly);
        data_->addActivityItems(entries, token.commentsOnly);
    }
    isInitiallyLoading_ = false;
    isInitiallyLoaded_ = true;
}

void BaseActivityMediator::loadStreamFault(const Value&, const LoadStreamToken&) {
    isInitiallyLoading_ = false;
    isInitiallyLoaded_ = true;
}

}  // namespace kalvo
