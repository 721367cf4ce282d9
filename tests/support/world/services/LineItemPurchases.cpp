/*
 * Serves the purchase, deletion, count and update calls of one destination from in-memory tables
 * that tests fill and read back. A purchase call is unpacked into skus, priced, checked against
 * the caller's balance and recorded in one locked step, and the balance pushes go out after the
 * lock is released. The charge method takes a single sku's price along the same path without a
 * purchase call. Both share the balances, the charge count and the transaction numbers. Prices and
 * balances have to be set before the call that relies on them, since an unset balance counts as
 * zero.
 */
#include "support/world/services/LineItemPurchases.h"

#include <utility>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Null and undefined become the empty string before any coercion, so a missing argument and an
// empty one read alike.
std::string textOfValue(const Value& v) {
    return v.isNullish() ? std::string() : platform::coerceText(v).str();
}

// An enum may arrive as an object carrying its name in "val" or as plain text; {val: "X"} and "X"
// both give "X".
std::string enumText(const Value& v) {
    if (auto object = v.asObject())
        if (object->has("val")) return textOfValue(object->get("val"));
    return textOfValue(v);
}

// Collection wrappers keep their array under "source", so this recurses until it reaches an Array.
// Anything else, null included, yields an empty list, which lets callers loop without checking.
ValueList listOf(const Value& v) {
    if (auto object = v.asObject()) {
        if (object->has("source")) return listOf(object->get("source"));
        if (auto array = std::dynamic_pointer_cast<Array>(object)) return ValueList(array->items());
    }
    return {};
}

// The message kind travels in the KalvoType header, apart from the body.
Value pushed(const char* type, Value body) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text(type)));
    message->body = std::move(body);
    return Value(std::static_pointer_cast<Object>(message));
}

}  // namespace

LineItemPurchases::LineItemPurchases(TestWorld& world) : world_(world) {
    // The handlers capture this, so the object has to outlive every call the world can still route
    // to them.
    world.setHandler(destination, "purchase", [this](const WorldCall& call) {
        const auto arg = [&](std::size_t i) { return i < call.arguments.size() ? call.arguments[i] : Value(); };
        const std::string tag = textOfValue(arg(0));
        ValueList requests;
        std::string type;
        // The argument count tells the two forms apart: (tag, main, [a, b], type) becomes the
        // requests main, a, b, with the type at index 3 instead of 2.
        if (call.arguments.size() >= 4) {
            requests.push_back(arg(1));
            for (const Value& v : listOf(arg(2))) requests.push_back(v);
            type = enumText(arg(3));
        } else {
            requests = listOf(arg(1));
            type = enumText(arg(2));
        }
        // Filled under the lock but sent after it. The mutex is not recursive, so a push that led
        // back into this object while it was held would deadlock.
        std::vector<Value> pushes;
        WorldReply reply = [&] {
            std::lock_guard lock(mutex_);
            int32_t coins = 0, dimes = 0;
            std::vector<std::string> skus;
            for (const Value& r : requests) {
                auto object = r.asObject();
                // A request that is not an object keeps its place with an empty sku, so the
                // answers still line up with the requests.
                skus.push_back(object ? textOfValue(object->get("sku")) : std::string());
                auto price = prices_.find(skus.back());
                // An unpriced sku adds nothing to the totals but stays in skus, so it is still
                // bought and answered.
                if (price == prices_.end()) continue;
                (price->second.second ? dimes : coins) += price->second.first;
            }
            // An unknown profile gets a zero balance here, which is enough only when both totals
            // are zero.
            auto& balance = balances_[call.profileId];
            // Both totals are checked before either is taken, so a call is charged whole or not at
            // all. With 100 coins, items of 60 and 50 total 110 and are refused, and the balance
            // stays 100.
            if (coins > balance.first || dimes > balance.second)
                return WorldReply::failure("IllegalState.InsufficientCredit", "not enough credit");
            balance.first -= coins;
            balance.second -= dimes;
            // Counts calls, not items, and includes a call whose total is zero.
            ++charges_;
            auto answer = makeArray();
            for (const auto& sku : skus) {
                purchases_.push_back({tag, sku, type});
                auto set = ids_.find(sku);
                // A set id is reused for each purchase of its sku, and only unset skus advance the
                // counter. Buying a (set to 42), b, b on a fresh object gives 42, 5001, 5002.
                const int32_t id = set != ids_.end() ? set->second : nextId_++;
                bought_.push_back({tag, id, sku});
                Value key = typedObject("com.kalvo.domain.LineItemId", {{"tag", Value(Text(tag))}, {"id", Value(id)}});
                answer->push(typedObject("com.kalvo.domain.LineItemPurchaseResponse", {{"lineItemId", key}}));
            }
            // One number is drawn per accepted call, even a free one, and a call that spends both
            // currencies puts the same number in both pushes.
            const double tid = transaction_++;
            if (coins > 0)
                pushes.push_back(
                    pushed("com.kalvo.service.room.message.TransientBalanceChanged",
                           typedObject("com.kalvo.user.accounting.TransientBalanceImpl",
                                       {{"balance", Value(balance.first)}, {"rate", Value(0)}, {"tid", Value(tid)}})));
            if (dimes > 0)
                pushes.push_back(
                    pushed("com.kalvo.service.room.message.DimesBalanceChangedMessage",
                           typedObject("com.kalvo.domain.DimesBalanceChangedMessage",
                                       {{"dimes", Value(balance.second)}, {"transactionId", Value(tid)}})));
            return WorldReply::ok(Value(std::static_pointer_cast<Object>(answer)));
        }();
        // The pushes are handed to the world before the reply is returned. A refused purchase
        // leaves the list empty.
        for (auto& message : pushes)
            world_.pushTo(call.profileId, userDestination, "user." + std::to_string(call.profileId), message);
        return reply;
    });
    // Only the id is recorded; bought_ keeps the item. A call without a key object still adds an
    // empty entry.
    world.setHandler(destination, "deleteLineItem", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto key = call.arguments.empty() ? nullptr : call.arguments[0].asObject();
        deletions_.push_back(key ? std::to_string(platform::toInt32(key->get("id"))) : std::string());
        return WorldReply::ok(Value::null());
    });
    world.setHandler(destination, "deleteLineItemsBySku", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // The two arguments between the tag and the skus are ignored: ("t", x, y, ["a", "b"]) is
        // recorded as "t a b".
        std::string line = call.arguments.empty() ? std::string() : textOfValue(call.arguments[0]);
        for (const Value& sku : call.arguments.size() > 3 ? listOf(call.arguments[3]) : ValueList{})
            line += " " + textOfValue(sku);
        deletions_.push_back(line);
        return WorldReply::ok(typedObject("com.kalvo.domain.DeleteLineItemsResult", {}));
    });
    world.setHandler(destination, "getFunctionalItemCount", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string sku = call.arguments.empty() ? std::string() : textOfValue(call.arguments[0]);
        return WorldReply::ok(Value(counts_[sku]));
    });
    world.setHandler(destination, "incrementFunctionalItemCount", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string sku = call.arguments.empty() ? std::string() : textOfValue(call.arguments[0]);
        // A missing amount adds zero, so the call then just answers the current count; a count of
        // 3 raised by 2 answers 5.
        counts_[sku] += call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
        return WorldReply::ok(Value(counts_[sku]));
    });
    world.setHandler(destination, "updateLineItems", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<int32_t> ids;
        // Entries without an itemId object are skipped, yet the call still records its list,
        // possibly empty, so updates() has one element per call.
        for (const Value& r : call.arguments.empty() ? ValueList{} : listOf(call.arguments[0]))
            if (auto object = r.asObject())
                if (auto key = object->get("itemId").asObject()) ids.push_back(platform::toInt32(key->get("id")));
        updates_.push_back(std::move(ids));
        return WorldReply::ok(Value::null());
    });
}

void LineItemPurchases::setFunctionalItemCount(const std::string& sku, int32_t count) {
    std::lock_guard lock(mutex_);
    counts_[sku] = count;
}

std::vector<std::string> LineItemPurchases::deletions() const {
    std::lock_guard lock(mutex_);
    return deletions_;
}

// A sku has one price in one currency; setting it again replaces both.
void LineItemPurchases::setPrice(const std::string& sku, int32_t price, bool dimes) {
    std::lock_guard lock(mutex_);
    prices_[sku] = {price, dimes};
}

// Replaces both amounts and pushes nothing to the user.
void LineItemPurchases::setBalance(int32_t profileId, int32_t coins, int32_t dimes) {
    std::lock_guard lock(mutex_);
    balances_[profileId] = {coins, dimes};
}

// Uses find because indexing would insert an entry, which a const method cannot do.
int32_t LineItemPurchases::coins(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    auto it = balances_.find(profileId);
    return it == balances_.end() ? 0 : it->second.first;
}

void LineItemPurchases::setPurchasedLineItem(const std::string& sku, int32_t lineItemId) {
    std::lock_guard lock(mutex_);
    ids_[sku] = lineItemId;
}

std::vector<LineItemPurchases::Purchase> LineItemPurchases::purchases() const {
    std::lock_guard lock(mutex_);
    return purchases_;
}

int LineItemPurchases::charges() const {
    std::lock_guard lock(mutex_);
    return charges_;
}

std::vector<LineItemPurchases::Bought> LineItemPurchases::bought() const {
    std::lock_guard lock(mutex_);
    return bought_;
}

std::vector<std::vector<int32_t>> LineItemPurchases::updates() const {
    std::lock_guard lock(mutex_);
    return updates_;
}

// An unpriced sku returns the same empty text as a successful charge, but nothing is counted or
// pushed. A sku priced at 0 is counted and pushed. Purchases and bought items are left untouched.
std::string LineItemPurchases::charge(int32_t profileId, const std::string& sku) {
    std::vector<Value> pushes;
    {
        std::lock_guard lock(mutex_);
        const auto price = prices_.find(sku);
        if (price == prices_.end()) return {};
        auto& balance = balances_[profileId];
        // A reference into the stored balance, so the subtraction below is already visible in the
        // amounts that are pushed.
        int32_t& held = price->second.second ? balance.second : balance.first;
        if (price->second.first > held) return "IllegalState.InsufficientCredit";
        held -= price->second.first;
        ++charges_;
        const double tid = transaction_++;
        if (!price->second.second)
            pushes.push_back(
                pushed("com.kalvo.service.room.message.TransientBalanceChanged",
                       typedObject("com.kalvo.user.accounting.TransientBalanceImpl",
                                   {{"balance", Value(balance.first)}, {"rate", Value(0)}, {"tid", Value(tid)}})));
        else
            pushes.push_back(pushed("com.kalvo.service.room.message.DimesBalanceChangedMessage",
                                    typedObject("com.kalvo.domain.DimesBalanceChangedMessage",
                                                {{"dimes", Value(balance.second)}, {"transactionId", Value(tid)}})));
    }
    // Sent outside the locked block, for the same reason as in the purchase handler.
    for (auto& message : pushes)
        world_.pushTo(profileId, userDestination, "user." + std::to_string(profileId), message);
    return {};
}

}  // namespace kalvo::testing
