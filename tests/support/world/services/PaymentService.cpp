/*
 * Plays the coin shop's server: it offers bundles and PINs set by the test, and credits a purchase
 * when the test declares it paid. Setters fill a mutex-guarded state that the registered handlers
 * share; each handler builds its result under the lock and passes it through shaped, which applies
 * faults and holds. completePayment looks for the bundle among those set, so they must be set
 * first. It then raises the balance in the state and, with the lock released, pushes the new
 * balance and a top-up notice to the user.
 */
#include "support/world/services/PaymentService.h"

#include <chrono>

#include "platform/amf/UnknownAliasObject.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/AuthenticationService.h"

namespace kalvo::testing {

namespace {

// The bundle operations of the stub, each answering the bundles set for it.
constexpr const char* kBundleOperations[] = {"getCoinsBundlesForPayPal",
                                             "getCoinsBundlesForMoneybookers",
                                             "getCoinsBundlesForPaySafeCard",
                                             "getCoinsBundlesForVivaCard",
                                             "getCoinsBundlesForPayByCall",
                                             "getCoinsBundlesForFenloPayment",
                                             "getCoinsBundlesForFenloMobilePayment",
                                             "getCoinsBundlesForFenloOtherPayment",
                                             "getCoinsBundlesForISP",
                                             "getCoinsBundlesForFacebookPayment",
                                             "getCoinsBundlesForEurogabki",
                                             "getCoinsBundlesForQuarnel",
                                             "getCoinsBundlesForWexaVotes",
                                             "getCoinsBundlesForUlmarosk",
                                             "getCoinsBundlesForBromVesklar",
                                             "getCoinsBundlesForKimbel",
                                             "getCoinsBundlesForBoaCompraCard",
                                             "getCoinsBundlesForBoaCompraTransfer",
                                             "getCoinsBundlesForBoaCompraOnlineWallet",
                                             "getCoinsBundlesForBoaCompraCash",
                                             "getCoinsBundlesForFacebookCredits"};

// The common link of each provider and the method its page is named after.
constexpr std::pair<const char*, const char*> kProviderLinks[] = {{"payPalUrl", "paypal"},
                                                                  {"moneybookersUrl", "moneybookers"},
                                                                  {"paySafeCardRestUrl", "paysafe"},
                                                                  {"paymentWallUrl", "paymentWall"},
                                                                  {"vivaUrl", "viva"},
                                                                  {"daoPayUrl", "daopay"},
                                                                  {"mopayUrl", "mopay"},
                                                                  {"kanzarooUrl", "kanzaroo"},
                                                                  {"sponsorPayUrl", "sponsorPay"},
                                                                  {"ultimatePayUrl", "ultimatePay"},
                                                                  {"peanutLabsUrl", "peanutLabs"},
                                                                  {"fenloPaymentUrl", "fenlo"},
                                                                  {"bromVesklarUrl", "bromVesklar"},
                                                                  {"peltorisUrl", "peltoris"},
                                                                  {"sorvatUrl", "sorvat"},
                                                                  {"kimbelUrl", "kimbel"},
                                                                  {"boaCompraUrl", "boaCompra"},
                                                                  {"paymentWallGoldVipUrl", "goldVip"}};

// The kind completes the class alias, so "CoinsBundleDaoPay" becomes
// "com.kalvo.domain.CoinsBundleDaoPay". A kind must therefore be a bare class name without a
// package.
Value bundleValue(const PaymentService::Bundle& b) {
    std::vector<std::pair<const char*, Value>> fields{{"id", Value(b.id)},
                                                      {"coins", Value(b.coins)},
                                                      {"price", Value(b.price)},
                                                      {"currencyCode", Value(Text(b.currencyCode))}};
    // The member is left out entirely when no country is set, instead of being sent as empty text.
    if (!b.countryCode.empty()) fields.emplace_back("countryCode", Value(Text(b.countryCode)));
    return typedObject("com.kalvo.domain." + b.kind, std::move(fields));
}

// A message on the user's own channel, as the server pushes it.
Value userMessage(const char* type, Value body) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(type));
    m->body = std::move(body);
    return Value(m);
}

// Milliseconds since 1970 as a double, the unit and type that an envelope's timestamp uses.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

PaymentService::PaymentService(TestWorld& world, std::string baseUrl) : world_(world) {
    // One handler serves the whole table, so each lambda needs its own copy of the operation name
    // to find its bundles, fault and hold. Copying the pointer is enough because the names are
    // string literals, which live as long as the program.
    for (const char* operation : kBundleOperations)
        world.setHandler(destination, operation,
                         [state = state_, operation](const WorldCall&) { return answer(*state, operation); });
    world.setHandler(destination, pinOperation,
                     [state = state_](const WorldCall& call) { return answerPin(*state, call); });
    // The links are built once, here, and the same value answers each call. The operation belongs
    // to another service, so its answer is replaced instead of a new one being added under this
    // destination.
    world.replaceHandler("ProfileService", "getCommonLinks",
                         [links = commonLinks(baseUrl)](const WorldCall&) { return WorldReply::ok(links); });
}

Value PaymentService::commonLinks(const std::string& baseUrl) {
    std::vector<std::pair<std::string, Value>> links;
    for (const auto& [field, method] : kProviderLinks)
        links.emplace_back(field, Value(Text(std::string(providerHost) + method)));
    return withMembers(AuthenticationService::commonLinks(baseUrl), std::move(links));
}

// Reads faults and holds without locking, so the caller must hold state.mutex; locking again here
// would block, as std::mutex is not recursive.
WorldReply PaymentService::shaped(const State& state, const std::string& operation, Value result) {
    // A fault wins over a hold: the failure returns at once and the result is dropped, even if the
    // operation also has a hold.
    if (auto fault = state.faults.find(operation); fault != state.faults.end())
        return WorldReply::failure(fault->second, "payment service is down");
    WorldReply reply = WorldReply::ok(std::move(result));
    if (auto hold = state.holds.find(operation); hold != state.holds.end()) reply.held(hold->second);
    return reply;
}

// Locks for the whole build because the lists are read in place. An operation without bundles
// still yields an empty collection, which a fault can then replace.
WorldReply PaymentService::answer(const State& state, const std::string& operation) {
    std::lock_guard lock(state.mutex);
    auto list = std::make_shared<platform::ArrayCollection>();
    if (auto set = state.bundles.find(operation); set != state.bundles.end())
        for (const auto& b : set->second) list->addItem(bundleValue(b));
    // Pay-by-call nests its bundles one level deeper, with a container for each country. Two
    // countries with three and one bundles give two containers, holding three and one. Bundles set
    // for this operation through setBundles come before them as plain entries.
    if (operation == payByCallOperation)
        for (const auto& country : state.payByCall) {
            auto bundles = std::make_shared<platform::ArrayCollection>();
            for (const auto& b : country) bundles->addItem(bundleValue(b));
            list->addItem(typedObject("com.kalvo.domain.ListContainer", {{"list", Value(bundles)}}));
        }
    return shaped(state, operation, Value(list));
}

WorldReply PaymentService::answerPin(const State& state, const WorldCall& call) {
    std::lock_guard lock(state.mutex);
    // A call without arguments is looked up as bundle 0, which normally ends in the "-1" answer
    // below.
    const int32_t id = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
    auto pin = state.pins.find(id);
    // An unset PIN is a successful reply with the text "-1", not a failure; only a fault set for
    // pinOperation makes the call fail.
    return shaped(state, pinOperation, Value(Text(pin == state.pins.end() ? "-1" : pin->second)));
}

// Replaces the operation's earlier bundles instead of adding to them. The name must match a
// registered operation exactly for a client to see them.
void PaymentService::setBundles(const std::string& operation, std::vector<Bundle> bundles) {
    std::lock_guard lock(state_->mutex);
    state_->bundles[operation] = std::move(bundles);
}

// Replaces the countries as a whole, so a later call must repeat those that should stay.
void PaymentService::setPayByCallBundles(std::vector<std::vector<Bundle>> countries) {
    std::lock_guard lock(state_->mutex);
    state_->payByCall = std::move(countries);
}

void PaymentService::setKanzalooPin(int32_t bundleId, std::string pin) {
    std::lock_guard lock(state_->mutex);
    state_->pins[bundleId] = std::move(pin);
}

// One fault is kept per operation, and a new code overwrites the old one. Clearing an operation
// that has no fault does nothing.
void PaymentService::fail(const std::string& operation, const std::string& code) {
    std::lock_guard lock(state_->mutex);
    if (code.empty())
        state_->faults.erase(operation);
    else
        state_->faults[operation] = code;
}

void PaymentService::hold(const std::string& operation, const std::string& key) {
    std::lock_guard lock(state_->mutex);
    state_->holds[operation] = key;
}

// Changes only the stored figure and pushes nothing; the user's client hears of a balance through
// completePayment.
void PaymentService::setBalance(int32_t profileId, int32_t balance) {
    std::lock_guard lock(state_->mutex);
    state_->balances[profileId] = balance;
}

// A profile that was never set or credited has 0, the same starting point completePayment uses.
int32_t PaymentService::balance(int32_t profileId) const {
    std::lock_guard lock(state_->mutex);
    auto found = state_->balances.find(profileId);
    return found == state_->balances.end() ? 0 : found->second;
}

// Works in two steps: under the lock it finds the bundle and books the coins, copying out what the
// messages need; after unlocking it pushes them. The mutex is thus not held while the world
// delivers.
bool PaymentService::completePayment(int32_t profileId, int32_t bundleId) {
    int32_t coins = 0, balance = 0;
    double transaction = 0;
    {
        std::lock_guard lock(state_->mutex);
        // Points into the stored bundles, so it may only be used inside this locked block; a
        // setter could replace them afterwards. The search does not stop at a match, so if several
        // bundles share an id the last one found counts, with pay-by-call bundles searched last.
        const Bundle* paid = nullptr;
        for (const auto& [operation, bundles] : state_->bundles)
            for (const auto& b : bundles)
                if (b.id == bundleId) paid = &b;
        for (const auto& country : state_->payByCall)
            for (const auto& b : country)
                if (b.id == bundleId) paid = &b;
        if (!paid) return false;
        coins = paid->coins;
        // Indexing starts an unknown profile at 0, so a first purchase of 500 coins gives 500 and
        // a second one 1000.
        balance = state_->balances[profileId] += coins;
        // Incremented before use, so the first payment is transaction 1. The counter is shared by
        // all profiles, which keeps the notice keys below distinct between users.
        transaction = ++state_->transaction;
    }
    const std::string channel = "user." + std::to_string(profileId);
    world_.pushTo(profileId, userDestination, channel,
                  userMessage("com.kalvo.service.room.message.TransientBalanceChanged",
                              AccountingService::transientBalance(balance, 0, transaction)));
    // The notice carries the coins of this purchase, not the new balance. The transaction is cast
    // to an integer for the key because formatting the double would add decimals: the first
    // payment gives "TOPUP_1", not "TOPUP_1.000000".
    world_.pushTo(
        profileId, userDestination, channel,
        userMessage(
            "com.kalvo.service.notification.UserNotificationMessage",
            typedObject("com.kalvo.domain.NotificationEnvelope",
                        {{"timestamp", Value(nowMs())},
                         {"content", typedObject("com.kalvo.domain.TopUpMessage", {{"toppedUpAmount", Value(coins)}})},
                         {"isRead", Value(false)},
                         {"key", Value(Text("TOPUP_" + std::to_string(static_cast<int64_t>(transaction))))}})));
    return true;
}

}  // namespace kalvo::testing
