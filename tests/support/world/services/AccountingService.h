#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class PaymentService;

// The coin balance of "AccountingService": "getTransientBalance" answers the balance set here
// as a TransientBalance (balance, coins per minute, transaction id). A fault or a hold for one
// call is a script of the world (TestWorld::script) on the same operation.
//
// The dime bundles: "getDimesExchangeBundles" answers a DimesExchangeBundle {bundleId, coins,
// dimes} per bundle set here, in order; "buyDimes" (bundle id) is recorded and answers the
// bundle's dimes (0 for an unknown id). A world with balances answers them from the first
// setDimesBundles on.
class AccountingService {
public:
    static constexpr const char* destination = "AccountingService";
    static constexpr const char* transientBalanceOperation = "getTransientBalance";

    explicit AccountingService(TestWorld& world);
    // The VIP sales alone, against the coin balances that `balances` keeps (a world whose balance
    // and dime operations others answer): "getVipBundles" answers vipDeals() in order,
    // "getGoldVipBundle" the monthly gold subscription {7, 999 hundredths, "EUR", 100 coins}.
    // "buyVipStatus" (a VipBundle) with enough coins debits its price, extends the buyer's
    // membership, pushes the new balance ("TransientBalanceChanged") and answers a
    // VipStatusChangedMessage with the seconds left of each membership; too few coins fail it as
    // "IllegalState.InsufficientCredit", changing nothing. Its reply can be held or dropped by a
    // script of the world, after the purchase has run.
    AccountingService(TestWorld& world, PaymentService& balances);

    void setTransientBalance(int32_t balance, int32_t rate, double tid);
    // The TransientBalance value the operation answers with; for a world whose balance operation
    // another service answers, a script of it (TestWorld::script) gives a balance.
    static Value transientBalance(int32_t balance, int32_t rate, double tid);

    // --- dime bundles
    struct DimesBundle {
        std::string bundleId;
        int32_t coins = 0;
        int32_t dimes = 0;
    };
    void setDimesBundles(std::vector<DimesBundle> bundles);
    // The bundle ids of the buyDimes calls, in order.
    std::vector<std::string> boughtBundles() const;

    // --- VIP membership
    static constexpr const char* userDestination = "userMessagingDestination";
    static constexpr int32_t kGoldVipBundleId = 7;
    static constexpr int32_t kGoldVipPrice = 999;
    static constexpr int32_t kGoldVipCoins = 100;
    static constexpr double kMonthSeconds = 30.0 * 24 * 3600;
    struct VipDeal {
        std::string id;
        int32_t coins = 0;
        bool goldVip = false;
        int32_t months = 0;
    };
    // "defaultMedium" one month for 300, "threeMonths" for 750, "goldSixMonths" of Gold VIP for 2000.
    static const std::vector<VipDeal>& vipDeals();
    // The payment wall or the store told the operator that the user's monthly gold subscription
    // is paid: a month more of Gold VIP and its coins, and the user's client hears of both
    // (balance, then the status as a notification).
    void completeGoldSubscription(int32_t profileId);
    // The user's coins are now `coins` (a gift, a correction): the user's client hears of it.
    void setCoins(int32_t profileId, int32_t coins);
    // The id of the next balance change: later than every one pushed before.
    double nextTransaction();
    // The deal ids of the buyVipStatus calls that bought, in order.
    std::vector<std::string> vipPurchases() const;

    // --- the VIP coin grant: "grantFromVip" of "ProfileService" (receiver id, amount), answered by
    // this object of a world with balances. It moves the coins from the caller to the receiver
    // (both clients hear of their balance) and answers null. Above the caller's daily limit
    // (setGrantLimit) it fails with "IllegalArgument.CoinTransferLimit" (or "...LimitEmail" after
    // an e-mail change) whose fault string is the amount still allowed, in decimal; an amount
    // of 0 or above the balance fails with "IllegalArgument.Amount". Calls are recorded.
    static constexpr const char* grantDestination = "ProfileService";
    void setGrantLimit(int32_t profileId, int32_t coins, bool afterEmailChange = false);
    struct Grant {
        int32_t sender = 0;
        int32_t receiver = 0;
        int32_t amount = 0;
        bool operator==(const Grant&) const = default;
    };
    std::vector<Grant> grants() const;

private:
    void addGrantHandler(TestWorld& world);
    void addDimesHandlers(TestWorld& world);
    bool dimesServed_ = false;
    void addVipHandlers(TestWorld& world);
    // The membership's seconds left as the server reports them.
    static Value vipStatusMessage(double vipSeconds, double goldSeconds);
    void pushBalance(int32_t profileId, int32_t balance);

    std::vector<DimesBundle> dimesBundles_;
    std::vector<std::string> bought_;
    TestWorld* world_ = nullptr;
    PaymentService* balances_ = nullptr;
    struct Membership {
        double vipSeconds = 0;
        double goldSeconds = 0;
    };
    std::map<int32_t, Membership> memberships_;
    std::vector<std::string> vipPurchases_;
    struct GrantLimit {
        int32_t left = 0;
        bool email = false;
    };
    std::map<int32_t, GrantLimit> grantLimits_;
    std::vector<Grant> grants_;
    double transaction_ = 1000;
    mutable std::mutex mutex_;
    int32_t balance_ = 0;
    int32_t rate_ = 0;
    double tid_ = 0;
};

}  // namespace kalvo::testing
