#include "support/world/services/GiftService.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

GiftService::GiftService(TestWorld& world) {
    world.setHandler(destination, "markFiGiftAsRead", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t project = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        state->reads.push_back({project, call.loggedInUser});
        return WorldReply::ok();
    });
    world.setHandler(destination, "acceptGift", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t project = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        const std::string tag =
            call.arguments.size() > 2 ? platform::coerceText(call.arguments[2]).str() : std::string();
        state->accepted.push_back({project, tag});
        auto gift = state->gifts.find(project);
        if (gift == state->gifts.end()) return WorldReply::failure("IllegalArgument.UnknownGift", "no such gift");
        Value product = typedObject(
            "com.kalvo.domain.Product",
            {{"sku", Value(Text(gift->second.sku))},
             {"type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(gift->second.type2))}})}});
        Value key = typedObject("com.kalvo.domain.LineItemId",
                                {{"tag", Value(Text(tag))}, {"id", Value(gift->second.lineItemId)}});
        auto items = makeArray({typedObject("com.kalvo.domain.LineItem", {{"product", product}, {"itemId", key}})});
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(items)));
    });
}

void GiftService::setGift(int32_t giftProjectId, int32_t lineItemId, std::string sku, std::string type2) {
    std::lock_guard lock(state_->mutex);
    state_->gifts[giftProjectId] = {lineItemId, std::move(sku), std::move(type2)};
}

std::vector<GiftService::Accepted> GiftService::accepted() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

std::vector<GiftService::Read> GiftService::readMarks() const {
    std::lock_guard lock(state_->mutex);
    return state_->reads;
}

}  // namespace kalvo::testing
