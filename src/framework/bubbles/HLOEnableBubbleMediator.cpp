/*
 * Fills the bubble of an item that still has to be enabled. The constructor hands the view, sku,
 * key and counter to the base mediator and keeps the descriptor; initialize then pushes needs and
 * rewards, or just the server input, into the bubble and starts the headline lookup. showHeadline
 * reads the product from the cache and is also its own retry, so it can run more than once for one
 * bubble.
 */
#include "framework/bubbles/HLOEnableBubbleMediator.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

// Strips blanks and tabs at both ends; a string of nothing else comes back empty, and
// promotionTags skips it.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

HLOEnableBubbleMediator::HLOEnableBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku,
                                                 Text objectKey, uint32_t counter,
                                                 std::shared_ptr<HLObjectDescriptor> descriptor, bool preview,
                                                 Text bubbleStyle, bool isOthers)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), counter, clickNowFor(preview),
                            std::move(bubbleStyle), isOthers),
      descriptor_(std::move(descriptor)) {}

void HLOEnableBubbleMediator::initialize() {
    // The base class goes first; the bubble is asked for after it, and without one there is
    // nothing to fill.
    BaseHLOBubbleMediator::initialize();
    auto bubble = content();
    if (!bubble) return;
    const Value* inputs =
        descriptor_ && descriptor_->rewards() ? descriptor_->rewards()->members().find("server.inputs") : nullptr;
    // A missing or null entry becomes -1. That takes the else branch below, so descriptor_ is
    // dereferenced only when the number was read from it.
    const int32_t serverInputs = inputs && !inputs->isNullish() ? platform::toInt32(*inputs) : -1;
    if (serverInputs == 2 || serverInputs == 3 || serverInputs == 8 || serverInputs == 9) {
        if (descriptor_->needs() && descriptor_->needs()->length() > 0) bubble->setNeeds(descriptor_->needs());
        if (descriptor_->rewards()) bubble->setGives(descriptor_->rewards());
    } else {
        // No rewards are passed in this branch, so the number is set directly; in the other one
        // the bubble reads it out of the rewards when it commits them.
        bubble->setServerInput(serverInputs);
    }
    bubble->setInputs(HLObjectAction::ENABLE);
    showHeadline();
}

void HLOEnableBubbleMediator::showHeadline() {
    auto cache = productCache();
    auto bubble = content();
    if (!cache || !bubble || !registered()) return;
    readOrRetry(
        [&] {
            auto product = cache->as<IProductCacheController>().getProductBySku(sku());
            bubble->setHloStatusBubbleHeadlineText(headlineOf(product, "client.textFloor"));
            // Beside a shop tile or a list entry the product shows its promotion tags; an item in a room does not.
            if (product && !dynamic_cast<IInteractive*>(view().get())) {
                // A new array on each run, because the bubble compares arrays by pointer and would
                // ignore the same one refilled.
                auto names = std::make_shared<Array>();
                for (const Text& tag : promotionTags(*product)) names->push(Value(tag));
                bubble->setPromotionArray(names);
            }
        },
        weakly(&HLOEnableBubbleMediator::showHeadline));
}

std::vector<Text> HLOEnableBubbleMediator::promotionTags(const IProduct& product) {
    std::vector<Text> tags;
    if (ProductUtils::hasPositiveAttribute(&product, "isVip")) tags.emplace_back("vip");
    // A limit of 0 means no limit, and a sold-out product loses the tag: limit 10 with 10 sold
    // adds nothing.
    if (product.limit() > 0 && product.limit() > product.sold()) tags.emplace_back("limited");
    if (ProductUtils::hasPositiveAttribute(&product, "isUnique")) tags.emplace_back("unique");
    const Text names =
        platform::coerceText(ProductUtils::getAttributeValue(&product, "promotionName", Value(Text(""))));
    // Names containing "percent" are collected here and appended last: "sale, percent20,new" gives
    // sale, new, percent20.
    std::vector<Text> percent;
    const std::string all = names.isNull() ? std::string() : names.str();
    std::size_t from = 0;
    while (from <= all.size() && !all.empty()) {
        const std::size_t comma = all.find(',', from);
        const std::string name =
            trimmed(std::string_view(all).substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (!name.empty()) (name.find("percent") != std::string::npos ? percent : tags).emplace_back(name);
        if (comma == std::string::npos) break;
        // After a trailing comma this equals all.size(); the last piece is then empty, is skipped,
        // and the loop ends.
        from = comma + 1;
    }
    tags.insert(tags.end(), percent.begin(), percent.end());
    return tags;
}

void HLOEnableBubbleMediator::dispose() {
    BaseHLOBubbleMediator::dispose();
    descriptor_.reset();
}

}  // namespace kalvo
