/*
 * Answers the shop calls for item descriptors, products, inventory and help purchases from tables
 * that a test fills beforehand. The handlers build their answers under one mutex and, except for
 * getHelpProducts, record what they were asked. The help purchase has the longest path: it records
 * the call, refuses it or charges each sku through the function given to sellHelps, adds the
 * bought helps and pushes the new totals to the buyer. The handlers capture this, so the object
 * must stay alive and in place while the world can call them.
 */
#include "support/world/services/FunctionalItemShop.h"

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

Value productValue(const FunctionalItemShop::Product& p) {
    // Only the sku is sent in every case. Empty type2, tags and attributes are left out, so the
    // client sees a missing member rather than an empty one.
    std::vector<std::pair<const char*, Value>> members{{"sku", Value(Text(p.sku))}};
    if (!p.type2.empty())
        members.emplace_back("type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(p.type2))}}));
    if (!p.tags.empty()) {
        auto tags = std::make_shared<platform::ArrayCollection>();
        for (const auto& tag : p.tags) {
            // The tag "type:hlo" splits into kind "type" and name "hlo", and "a:b:c" into "a" and
            // "b:c". Without a colon find gives npos, so substr takes the whole tag as the kind
            // and the name stays empty.
            const auto colon = tag.find(':');
            const std::string kind = tag.substr(0, colon);
            const std::string name = colon == std::string::npos ? std::string() : tag.substr(colon + 1);
            tags->addItem(
                typedObject("com.kalvo.domain.ProductTag",
                            {{"identifier", Value(Text(tag))},
                             {"name", Value(Text(name))},
                             {"type", typedObject("com.kalvo.domain.ProductTagType", {{"name", Value(Text(kind))}})}}));
        }
        members.emplace_back("productTags", Value(std::static_pointer_cast<Object>(tags)));
    }
    if (!p.attributes.empty()) {
        auto map = makeObject();
        for (const auto& [name, value] : p.attributes) map->set(Text(name), Value(Text(value)));
        members.emplace_back("attributes", Value(map));
    }
    // The sold count goes out only together with a limit: with limit 0, a sold of 5 is not sent.
    if (p.limit > 0) {
        members.emplace_back("limit", Value(p.limit));
        members.emplace_back("sold", Value(p.sold));
    }
    return typedObject("com.kalvo.domain.Product", std::move(members));
}

std::vector<std::string> skusOf(const WorldCall& call) {
    std::vector<std::string> skus;
    // A call without arguments gives an empty list, so the handlers need no check of their own.
    for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0]))
        skus.push_back(coerceText(v).str());
    return skus;
}

// User 42 is reached on the topic "user.42". The header names the message type, while the body
// brings its own type name from typedObject.
void pushTo(TestWorld& world, int32_t userId, const char* type, Value body) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(type));
    m->body = std::move(body);
    world.push("userMessagingDestination", "user." + std::to_string(userId), Value(m));
}

}  // namespace

FunctionalItemShop::FunctionalItemShop(TestWorld& world) : world_(world) {
    world_.setHandler(destination, "getHLObjectDescriptors", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const auto skus = skusOf(call);
        // Recorded as asked, before skus without a descriptor drop out of the answer.
        descriptorRequests_.push_back(skus);
        auto map = makeObject();
        for (const auto& sku : skus) {
            const auto it = descriptors_.find(sku);
            if (it == descriptors_.end()) continue;
            // The descriptor's needs are a collection, as the server sends them.
            auto needs = std::make_shared<platform::ArrayCollection>();
            for (const auto& n : it->second.needs)
                needs->addItem(typedObject("com.kalvo.domain.HLONeedItem",
                                           {{"sku", Value(Text(n.sku))}, {"neededCount", Value(n.count)}}));
            auto rewards = makeObject();
            for (const auto& [key, value] : it->second.rewards) rewards->set(Text(key), Value(Text(value)));
            map->set(Text(sku), typedObject("com.kalvo.domain.HLObjectDescriptor",
                                            {{"needs", Value(std::static_pointer_cast<Object>(needs))},
                                             {"rewards", Value(rewards)}}));
        }
        return WorldReply::ok(Value(map));
    });
    world_.setHandler(destination, "getHlosOrFisBySku", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const auto skus = skusOf(call);
        productRequests_.push_back(skus);
        auto products = makeArray();
        // The answer follows the order of the request and lists a sku twice when it is asked
        // twice. Unknown skus are skipped, so positions in the answer need not match those in the
        // request.
        for (const auto& sku : skus)
            if (const auto it = products_.find(sku); it != products_.end()) products->push(productValue(it->second));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(products)));
    });
    world_.setHandler(destination, "getHelpProducts", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto products = makeArray();
        for (const auto& p : helpProducts_) products->push(productValue(p));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(products)));
    });
    world_.setHandler(destination, "purchaseHelpProducts", [this](const WorldCall& call) {
        const auto skus = skusOf(call);
        Charge charge;
        {
            std::lock_guard lock(mutex_);
            std::string entry = std::to_string(call.profileId);
            for (const auto& sku : skus) entry += " " + sku;
            // Recorded before the fault check, so helpPurchases() lists refused calls too. Buyer 7
            // with the skus a and b becomes "7 a b".
            helpPurchases_.push_back(entry);
            if (!helpPurchaseFault_.empty()) return WorldReply::failure(helpPurchaseFault_, "help purchase refused");
            // Copied so that it can be called after the lock is gone, even if sellHelps sets
            // another one meanwhile.
            charge = charge_;
        }
        // Without a charge nothing is given either: the purchase succeeds, the helps stay as they
        // are and no message goes out.
        if (!charge) return WorldReply::ok();
        // Charged outside the lock: the charge pushes the balance left.
        for (const auto& sku : skus)
            if (const std::string refused = charge(call.profileId, sku); !refused.empty())
                return WorldReply::failure(refused, "help purchase refused");
        Value info;
        {
            std::lock_guard lock(mutex_);
            // A buyer without an entry starts at 0 of 0. The binding is a reference, so the sums
            // go straight into helps_: a buyer at 2 of 5 who gets a product with helps "3" and
            // maxhelps "1" ends at 5 of 6.
            auto& [count, maxCount] = helps_[call.profileId];
            // A sku bought twice adds its helps twice, and count is not capped at maxCount.
            for (const auto& sku : skus)
                for (const auto& p : helpProducts_) {
                    if (p.sku != sku) continue;
                    const auto amount = [&](const char* name) {
                        const auto it = p.attributes.find(name);
                        // A missing attribute adds 0. One that is present must begin with a number
                        // in the range of int, as std::stoi throws otherwise.
                        return it == p.attributes.end() ? 0 : std::stoi(it->second);
                    };
                    count += amount("helps");
                    maxCount += amount("maxhelps");
                }
            // Built under the same lock as the sums, so the message shows the totals right after
            // this purchase. helpInfo() would lock the mutex a second time, which std::mutex does
            // not allow.
            info = helpInfoLocked(call.profileId);
        }
        // Pushed after the lock is released, so code that reacts to the message can call
        // helpInfo() at once.
        pushTo(world_, call.profileId, "com.kalvo.service.room.message.HelpInfoChangedMessage",
               typedObject("com.kalvo.domain.HelpInfoChangedMessage", {{"helpInfo", info}}));
        return WorldReply::ok();
    });
    world_.setHandler(destination, "getFunctionalItemInventory", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // A call without an attempt number is recorded as -1.
        attempts_.push_back(call.arguments.empty() ? -1 : toInt32(call.arguments[0]));
        auto map = makeObject();
        // The counts have no user in their key: every caller gets the same ones, zeros included.
        for (const auto& [sku, count] : counts_) map->set(Text(sku), Value(count));
        return WorldReply::ok(Value(map));
    });
}

void FunctionalItemShop::setDescriptor(const std::string& sku, std::vector<Need> needs,
                                       std::map<std::string, std::string> rewards) {
    std::lock_guard lock(mutex_);
    // Replaces the whole descriptor of the sku; needs and rewards from an earlier call are not
    // merged in.
    descriptors_[sku] = {std::move(needs), std::move(rewards)};
}

void FunctionalItemShop::addProduct(Product product) {
    std::lock_guard lock(mutex_);
    // std::move only casts, so product.sku is still intact when it picks the entry; the contents
    // move in the assignment after that. A product with the same sku is replaced.
    products_[product.sku] = std::move(product);
}

void FunctionalItemShop::addHelpProduct(Product product) {
    std::lock_guard lock(mutex_);
    // Appended rather than keyed by sku: two help products with the same sku are both listed, and
    // buying that sku adds the helps of both.
    helpProducts_.push_back(std::move(product));
}

void FunctionalItemShop::setCount(const std::string& sku, int32_t count) {
    std::lock_guard lock(mutex_);
    counts_[sku] = count;
}

std::vector<std::vector<std::string>> FunctionalItemShop::descriptorRequests() const {
    std::lock_guard lock(mutex_);
    return descriptorRequests_;
}

std::vector<std::vector<std::string>> FunctionalItemShop::productRequests() const {
    std::lock_guard lock(mutex_);
    return productRequests_;
}

std::vector<int32_t> FunctionalItemShop::inventoryAttempts() const {
    std::lock_guard lock(mutex_);
    return attempts_;
}

std::vector<std::string> FunctionalItemShop::helpPurchases() const {
    std::lock_guard lock(mutex_);
    return helpPurchases_;
}

void FunctionalItemShop::setHelpPurchaseFault(std::string code) {
    std::lock_guard lock(mutex_);
    helpPurchaseFault_ = std::move(code);
}

void FunctionalItemShop::sellHelps(Charge charge) {
    std::lock_guard lock(mutex_);
    // An empty function turns charging off again, and with it the giving of helps.
    charge_ = std::move(charge);
}

void FunctionalItemShop::setHelps(int32_t profileId, int32_t count, int32_t maxCount) {
    std::lock_guard lock(mutex_);
    helps_[profileId] = {count, maxCount};
}

Value FunctionalItemShop::helpInfo(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    return helpInfoLocked(profileId);
}

// The caller must already hold mutex_, as helpInfo() and the purchase handler do.
Value FunctionalItemShop::helpInfoLocked(int32_t profileId) const {
    // Uses find because operator[] would add an entry and is not available in a const method. An
    // unknown user gets 0 of 0.
    const auto it = helps_.find(profileId);
    const auto [count, maxCount] = it == helps_.end() ? std::pair{0, 0} : it->second;
    return typedObject("com.kalvo.domain.HelpInfo", {{"count", Value(count)},
                                                     {"maxCount", Value(maxCount)},
                                                     {"lastIncrementDelta", Value(0.0)},
                                                     {"addPerUpdate", Value(1)}});
}

// Only sends the message: counts_ stays as it is, so a test whose inventory has to agree also
// calls setCount.
void FunctionalItemShop::pushIncrement(TestWorld& world, int32_t userId, const std::string& sku, int32_t delta) {
    pushTo(world, userId, "com.kalvo.service.room.message.FunctionalItemIncrementedMessage",
           typedObject("com.kalvo.domain.FunctionalItemIncrementedMessage",
                       {{"sku", Value(Text(sku))}, {"delta", Value(delta)}}));
}

// Sends the three numbers as given. No energy total is kept here, so the caller has to make energy
// and delta fit each other.
void FunctionalItemShop::pushEnergy(TestWorld& world, int32_t userId, int32_t energy, int32_t delta,
                                    int32_t transactionId) {
    pushTo(world, userId, "com.kalvo.service.room.message.EnergyChangedMessage",
           typedObject("com.kalvo.domain.EnergyChangedMessage",
                       {{"energy", Value(energy)}, {"delta", Value(delta)}, {"transactionId", Value(transactionId)}}));
}

}  // namespace kalvo::testing
