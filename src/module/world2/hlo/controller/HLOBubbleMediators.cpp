/*
 * Fills the status bubbles of functional items with counters, needs, rewards and headline texts.
 * Each initialize() runs the base's first and then fills the bubble's content. Apart from the help
 * bubble, which gets its data through the constructor, the headline comes from the item's product.
 * While that product loads, fill() returns early and is run again once it is there, so it must
 * bear being run more than once.
 */
#include "module/world2/hlo/controller/HLOBubbleMediators.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// The item's product, or none while it loads (then again() runs once it is there).
std::shared_ptr<IProduct> productOr(BaseHLOBubbleMediator& bubble, std::function<void()> again) {
    // Without a product cache the result is null and again is not kept, so no later run follows;
    // callers treat both kinds of null alike and just return.
    auto cache = Contexts::available(HLOStatusBubble::PRODUCT_CACHE);
    if (!cache) return nullptr;
    std::shared_ptr<IProduct> product;
    readOrRetry([&] { product = cache->as<IProductCacheController>().getProductBySku(bubble.sku()); },
                [again](const Value&) { again(); });
    return product;
}

std::string replaced(std::string text, std::string_view placeholder, const std::string& by) {
    // The search resumes behind the inserted text, so a replacement that itself holds the
    // placeholder is not expanded again. With "{1} of {1}" and "5", the first hit at 0 gives "5 of
    // {1}", and the search goes on from 1 to the hit at 5. The placeholder must not be empty, as
    // an empty one matches at every position and the loop would not end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + by.size()))
        text.replace(at, placeholder.size(), by);
    return text;
}

}  // namespace

// --- help

HLOHelpBubbleMediator::HLOHelpBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku,
                                             Text objectKey, int32_t helpDelta,
                                             std::shared_ptr<HLObjectDescriptor> helperDescriptor, bool isOthers)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), 0, clickNowFor(false), Text("auto"),
                            isOthers),
      helpDelta_(helpDelta),
      descriptor_(std::move(helperDescriptor)) {}

// The counter is the help delta only when that is above both NO_HELP_DELTA and 0, so the cast to
// unsigned never sees a negative number: a delta of 3 shows as 3, while 0 or -2 gives 0.
void HLOHelpBubbleMediator::initialize() {
    BaseHLOBubbleMediator::initialize();
    auto bubble = content();
    if (!bubble) return;
    // The help still taken shows as the counter of a visitor's progress line.
    bubble->setCounter(helpDelta_ > HLObjectStatus::NO_HELP_DELTA && helpDelta_ > 0 ? static_cast<uint32_t>(helpDelta_)
                                                                                    : 0);
    if (!descriptor_) return;
    // An empty list of needs is not handed over, which leaves the bubble's needs as they were; the
    // rewards are set without such a test.
    if (descriptor_->needs() && descriptor_->needs()->length() > 0) bubble->setNeeds(descriptor_->needs());
    bubble->setGives(descriptor_->rewards());
}

// --- intermediate

HLOIntermediateBubbleMediator::HLOIntermediateBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view,
                                                             Text sku, Text objectKey, uint32_t counter,
                                                             std::shared_ptr<HLObjectExtendedStatus> status,
                                                             bool skippable)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), counter, clickNowFor(false)),
      status_(std::move(status)),
      skippable_(skippable) {}

void HLOIntermediateBubbleMediator::initialize() {
    BaseHLOBubbleMediator::initialize();
    // Kept apart from initialize() so that the retry after the product's load repeats the filling
    // without the base's set-up.
    fill();
}

void HLOIntermediateBubbleMediator::fill() {
    auto bubble = content();
    if (!bubble || !status_) return;
    // Set ahead of the product lookup, so it takes effect even while the headline still waits.
    bubble->setInputs(0);
    auto product = productOr(*this, refill(&HLOIntermediateBubbleMediator::fill));
    if (!product) return;
    auto util = Contexts::available(HLOStatusBubble::UTIL);
    // A positive click timeout wins over the finish delta: with a timeout of 30 and a delta of 600
    // the duration is 30, with a timeout of 0 it is 600.
    const int32_t seconds = status_->clickTimeout() > 0 ? status_->clickTimeout() : status_->finishDeltaPlain();
    // Without the formatting helper the text falls back to the whole duration as a bare number of
    // seconds, such as "600", with the creation time left out.
    const std::string remaining =
        util ? util->as<IHLOUtil>().formatTime(status_->creation(), seconds).str() : std::to_string(seconds);
    bubble->setHloStatusBubbleHeadlineText(
        Text(replaced(headlineOf(product, "client.textIntermediate").str(), "{1}", remaining)));
}

// --- ceiling

HLOCeilingBubbleMediator::HLOCeilingBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku,
                                                   Text objectKey, uint32_t counter, bool skippable)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), counter, clickNowFor(false)),
      skippable_(skippable) {}

void HLOCeilingBubbleMediator::initialize() {
    BaseHLOBubbleMediator::initialize();
    fill();
}

void HLOCeilingBubbleMediator::fill() {
    auto bubble = content();
    // With no content there is nothing to fill, and the product is not asked for, so no retry is
    // arranged either.
    if (!bubble) return;
    bubble->setInputs(0);
    auto product = productOr(*this, refill(&HLOCeilingBubbleMediator::fill));
    if (product) bubble->setHloStatusBubbleHeadlineText(headlineOf(product, "client.textCeiling"));
}

// --- rewards

HLORewardActiveBubbleMediator::HLORewardActiveBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view,
                                                             Text sku, Text objectKey, uint32_t counter)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), counter, clickNowFor(false)) {}

void HLORewardActiveBubbleMediator::initialize() {
    BaseHLOBubbleMediator::initialize();
    fill();
}

void HLORewardActiveBubbleMediator::fill() {
    // The product is asked for before the content is tested, so a pending product arranges the
    // retry even when there is no content at this moment.
    auto product = productOr(*this, refill(&HLORewardActiveBubbleMediator::fill));
    if (product && content()) content()->setHloStatusBubbleHeadlineText(headlineOf(product, "client.textReward"));
}

HLORewardExpiredBubbleMediator::HLORewardExpiredBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view,
                                                               Text sku, Text objectKey, uint32_t counter)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), counter, clickNowFor(false)) {}

Text HLORewardExpiredBubbleMediator::getMediatorName() const {
    // The object key makes the name differ from item to item, so the bubbles of several items can
    // be told apart by name; the other bubbles here have one fixed name for each class.
    return Text(std::string(PREFIX) + objectKey().str());
}

void HLORewardExpiredBubbleMediator::initialize() {
    BaseHLOBubbleMediator::initialize();
    fill();
}

void HLORewardExpiredBubbleMediator::fill() {
    auto product = productOr(*this, refill(&HLORewardExpiredBubbleMediator::fill));
    if (product && content()) content()->setHloStatusBubbleHeadlineText(headlineOf(product, "client.textExpired"));
}

}  // namespace kalvo
