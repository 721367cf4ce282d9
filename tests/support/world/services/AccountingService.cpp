/*
 * Plays the server side of a test world's coin, dime and VIP calls and keeps the results for the
 * test to read back. The constructor used decides which handlers are registered: balance and
 * dimes, or VIP sales and grants against the coins a PaymentService keeps. A purchase or grant
 * stores the new balance first and then pushes it to the client, numbered by one rising
 * transaction counter. Handlers that capture this need the object alive for as long as the world
 * may call them. mutex_ is not recursive, so every push happens after it is released.
 */
#include "support/world/services/AccountingService.h"

#include <algorithm>
#include <chrono>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::testing {

namespace {

// A message on the user's own channel, as the server pushes it.
Value userMessage(const char* type, Value body) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(type));
    m->body = std::move(body);
    return Value(m);
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Leaves world_ and balances_ null, so setCoins and completeGoldSubscription, which go through
// both, need an object built by the other constructor.
AccountingService::AccountingService(TestWorld& world) {
    addDimesHandlers(world);
    dimesServed_ = true;
    world.setHandler(destination, transientBalanceOperation, [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        return WorldReply::ok(transientBalance(balance_, rate_, tid_));
    });
}

Value AccountingService::transientBalance(int32_t balance, int32_t rate, double tid) {
    return typedObject("com.kalvo.user.accounting.TransientBalanceImpl",
                       {{"balance", Value(balance)}, {"rate", Value(rate)}, {"tid", Value(tid)}});
}

// --- dime bundles

void AccountingService::setDimesBundles(std::vector<DimesBundle> bundles) {
    {
        std::lock_guard lock(mutex_);
        dimesBundles_ = std::move(bundles);
    }
    // The bundles are stored before the handlers exist, so the first call already finds them.
    // Later calls only swap the list, because dimesServed_ is then true.
    if (!dimesServed_ && world_) addDimesHandlers(*world_);
    dimesServed_ = true;
}

std::vector<std::string> AccountingService::boughtBundles() const {
    std::lock_guard lock(mutex_);
    return bought_;
}

void AccountingService::addDimesHandlers(TestWorld& world) {
    world.setHandler(destination, "getDimesExchangeBundles", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = makeArray();
        for (const auto& b : dimesBundles_)
            list->push(typedObject(
                "com.kalvo.domain.DimesExchangeBundle",
                {{"bundleId", Value(Text(b.bundleId))}, {"coins", Value(b.coins)}, {"dimes", Value(b.dimes)}}));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
    });
    world.setHandler(destination, "buyDimes", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        // Recorded before the lookup, so boughtBundles() also lists unknown ids, and an empty
        // string for a call without arguments. No coins are debited here.
        bought_.push_back(id);
        for (const auto& b : dimesBundles_)
            if (b.bundleId == id) return WorldReply::ok(Value(b.dimes));
        return WorldReply::ok(Value(0));
    });
}

// Sets all three under one lock, so a reply never mixes old and new values. Nothing is pushed; the
// client sees the change at its next balance call.
void AccountingService::setTransientBalance(int32_t balance, int32_t rate, double tid) {
    std::lock_guard lock(mutex_);
    balance_ = balance;
    rate_ = rate;
    tid_ = tid;
}

// --- VIP membership

AccountingService::AccountingService(TestWorld& world, PaymentService& balances)
    : world_(&world), balances_(&balances) {
    // dimesServed_ stays false here, which lets the first setDimesBundles register the dime
    // handlers through world_.
    addVipHandlers(world);
    addGrantHandler(world);
}

void AccountingService::addGrantHandler(TestWorld& world) {
    world.setHandler(grantDestination, "grantFromVip", [this](const WorldCall& call) {
        const int32_t sender = call.caller();
        const int32_t receiver = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        const int32_t amount = call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
        // Declared outside the locked block because the pushes after it need both values.
        int32_t senderBalance = 0, receiverBalance = 0;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the checks, so grants() lists refused grants too.
            grants_.push_back({sender, receiver, amount});
            const int32_t balance = balances_->balance(sender);
            // With a balance of 300, an amount of 300 passes, while 301 and 0 fail. This comes
            // before the limit check, so such a refusal leaves the limit untouched.
            if (amount <= 0 || amount > balance) return WorldReply::failure("IllegalArgument.Amount", "no such amount");
            // A sender without an entry has no limit. With 50 left, a grant of 30 leaves 20, and a
            // second grant of 30 fails with the fault string "20".
            if (auto limit = grantLimits_.find(sender); limit != grantLimits_.end()) {
                if (amount > limit->second.left)
                    return WorldReply::failure(limit->second.email ? "IllegalArgument.CoinTransferLimitEmail"
                                                                   : "IllegalArgument.CoinTransferLimit",
                                               std::to_string(limit->second.left));
                limit->second.left -= amount;
            }
            senderBalance = balance - amount;
            receiverBalance = balances_->balance(receiver) + amount;
            balances_->setBalance(sender, senderBalance);
            balances_->setBalance(receiver, receiverBalance);
        }
        // pushBalance takes mutex_ through nextTransaction, so calling it inside the block above
        // would deadlock.
        pushBalance(sender, senderBalance);
        pushBalance(receiver, receiverBalance);
        return WorldReply::ok();
    });
}

// Replaces what is left rather than adding to it. Only successful grants lower it, and only
// another call here raises it again.
void AccountingService::setGrantLimit(int32_t profileId, int32_t coins, bool afterEmailChange) {
    std::lock_guard lock(mutex_);
    grantLimits_[profileId] = {coins, afterEmailChange};
}

std::vector<AccountingService::Grant> AccountingService::grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

// The list is built once and never changes, so buyVipStatus can keep a pointer to one of its
// elements.
const std::vector<AccountingService::VipDeal>& AccountingService::vipDeals() {
    static const std::vector<VipDeal> deals = {
        {"defaultMedium", 300, false, 1}, {"threeMonths", 750, false, 3}, {"goldSixMonths", 2000, true, 6}};
    return deals;
}

Value AccountingService::vipStatusMessage(double vipSeconds, double goldSeconds) {
    return typedObject("com.kalvo.domain.VipStatusChangedMessage",
                       {{"vipExpiryDelta", Value(vipSeconds)}, {"goldVipExpiryDelta", Value(goldSeconds)}});
}

std::vector<std::string> AccountingService::vipPurchases() const {
    std::lock_guard lock(mutex_);
    return vipPurchases_;
}

void AccountingService::setCoins(int32_t profileId, int32_t coins) {
    balances_->setBalance(profileId, coins);
    pushBalance(profileId, coins);
}

// Counts up from 1000, so the first id is 1001. It locks mutex_ itself and must not be called with
// the lock held.
double AccountingService::nextTransaction() {
    std::lock_guard lock(mutex_);
    return ++transaction_;
}

// Sends a rate of 0 whatever setTransientBalance was given. It only reports the balance, so
// callers store it in balances_ first.
void AccountingService::pushBalance(int32_t profileId, int32_t balance) {
    const double transaction = nextTransaction();
    world_->pushTo(profileId, userDestination, "user." + std::to_string(profileId),
                   userMessage("com.kalvo.service.room.message.TransientBalanceChanged",
                               transientBalance(balance, 0, transaction)));
}

void AccountingService::addVipHandlers(TestWorld& world) {
    world.setHandler(destination, "getVipBundles", [](const WorldCall&) {
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& deal : vipDeals())
            list->addItem(typedObject(
                "com.kalvo.domain.VipBundle",
                {{"id", Value(Text(deal.id))}, {"coins", Value(deal.coins)}, {"goldVip", Value(deal.goldVip)}}));
        return WorldReply::ok(Value(list));
    });
    world.setHandler(destination, "getGoldVipBundle", [](const WorldCall&) {
        return WorldReply::ok(
            typedObject("com.kalvo.domain.GoldVipBundle", {{"id", Value(kGoldVipBundleId)},
                                                           {"price", Value(kGoldVipPrice)},
                                                           {"currencyCode", Value(Text("EUR"))},
                                                           {"coins", Value(kGoldVipCoins)},
                                                           {"orderCoinsUrlQuery", Value(Text("goldVip=1"))}}));
    });
    world.setHandler(destination, "buyVipStatus", [this](const WorldCall& call) {
        // Only the id of the bundle sent is read; price and duration come from vipDeals(),
        // whatever else the client put in the object.
        const std::string id = call.arguments.empty() ? std::string() : textOf(memberOf(call.arguments[0], "id"));
        const VipDeal* deal = nullptr;
        for (const auto& d : vipDeals())
            if (d.id == id) deal = &d;
        if (!deal) return WorldReply::failure("IllegalArgument.UnknownVipBundle", "no such VIP bundle");
        const int32_t buyer = call.caller();
        const int32_t balance = balances_->balance(buyer);
        // A balance equal to the price is enough: 750 coins buy "threeMonths" and leave 0, while
        // 749 fail before anything is changed or recorded.
        if (balance < deal->coins) return WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins");
        balances_->setBalance(buyer, balance - deal->coins);
        Membership now;
        {
            std::lock_guard lock(mutex_);
            Membership& m = memberships_[buyer];
            // A month is 2,592,000 seconds, so "threeMonths" adds 7,776,000. Stored seconds do not
            // run down with time; they change only by purchases and completed subscriptions.
            const double added = deal->months * kMonthSeconds;
            if (deal->goldVip) {
                m.goldSeconds = std::max(0.0, m.goldSeconds) + added;
                // Gold includes plain VIP, so VIP is raised to at least the gold time, not
                // extended by it. With 7,776,000 VIP seconds, buying "goldSixMonths" sets both to
                // 15,552,000. A plain deal bought afterwards extends VIP alone.
                m.vipSeconds = std::max(m.vipSeconds, m.goldSeconds);
            } else {
                m.vipSeconds = std::max(0.0, m.vipSeconds) + added;
            }
            // Copied under the lock, so the reply shows the membership as this purchase left it.
            now = m;
            vipPurchases_.push_back(id);
        }
        pushBalance(buyer, balance - deal->coins);
        return WorldReply::ok(vipStatusMessage(now.vipSeconds, now.goldSeconds));
    });
}

// Extends the membership, credits the coins, then pushes the balance and the status, in that
// order. No coins are charged, and vipPurchases() does not list it.
void AccountingService::completeGoldSubscription(int32_t profileId) {
    Membership now;
    {
        std::lock_guard lock(mutex_);
        Membership& m = memberships_[profileId];
        m.goldSeconds = std::max(0.0, m.goldSeconds) + kMonthSeconds;
        // A longer VIP time is kept: 7,776,000 VIP seconds stay as they are when the first gold
        // month brings gold to 2,592,000.
        m.vipSeconds = std::max(m.vipSeconds, m.goldSeconds);
        now = m;
    }
    const int32_t balance = balances_->balance(profileId) + kGoldVipCoins;
    balances_->setBalance(profileId, balance);
    pushBalance(profileId, balance);
    double transaction = 0;
    {
        std::lock_guard lock(mutex_);
        // Shares the counter with the balance pushes, which gives each notification its own key.
        // On a new object the balance above takes 1001 and the key ends in 1002; the integer cast
        // below keeps decimals out of it.
        transaction = ++transaction_;
    }
    world_->pushTo(profileId, userDestination, "user." + std::to_string(profileId),
                   userMessage("com.kalvo.service.notification.UserNotificationMessage",
                               typedObject("com.kalvo.domain.NotificationEnvelope",
                                           {{"timestamp", Value(nowMs())},
                                            {"content", vipStatusMessage(now.vipSeconds, now.goldSeconds)},
                                            {"isRead", Value(false)},
                                            {"key", Value(Text("VIPSTATUSCHANGED" +
                                                               std::to_string(static_cast<int64_t>(transaction))))}})));
}

}  // namespace kalvo::testing
