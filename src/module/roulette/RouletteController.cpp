/*
 * Holds the state changes and remote calls of one roulette table. Setters write into the shared
 * RouletteProxy, which the mediator reads, while enter, add, remove and clear go to a remote
 * service created on first use and named after the table's isrn, so setIsrn must run before them.
 * Room news from the world bus ends the session by deleting the context once the user leaves the
 * table's room. Won amounts pass through a pending delta on the user, which keeps the shown
 * balance down until the win is released.
 */
#include "module/roulette/RouletteController.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/services/CallerServices.gen.h"
#include "module/roulette/RouletteProxy.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Registering and unregistering both walk this list, so a name added here is also taken off the
// bus on disposal.
constexpr const char* kBusNews[] = {"leaveRoom", "changeRoom"};

// The comma goes in only once something is written: {3, 7} gives "3,7" and an empty list gives an
// empty text.
std::string joined(const std::vector<int32_t>& ids) {
    std::string out;
    for (const int32_t id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace

RouletteController::RouletteController() = default;
RouletteController::~RouletteController() = default;

void RouletteController::initialize() {
    // A proxy that is already set is kept; the lookup fills the member only when it is null.
    if (!rouletteProxy && facade())
        rouletteProxy = std::dynamic_pointer_cast<RouletteProxy>(facade()->retrieveProxy(Text(RouletteProxy::NAME)));
    if (auto bus = available<IBus>(contexts::WorldBus))
        for (const char* news : kBusNews) bus->registerInterest(Text(news), facade()->getContext());
}

void RouletteController::dispose() {
    log().debug("RouletteController dispose");
    // The held-back win is the user's: it shows now.
    if (rouletteProxy && rouletteProxy->pendingWinAmount != 0) {
        addToPendingDelta(rouletteProxy->pendingWinAmount);
        rouletteProxy->pendingWinAmount = 0;
    }
    // Tests service_ instead of calling service(), which would create a service or throw without
    // an isrn in the middle of disposal.
    if (rouletteProxy && rouletteProxy->hasEntered && service_) {
        log().debug("RouletteController leave");
        service_->leave(std::make_shared<FireAndForgetResponder>());
    }
    if (auto bus = Contexts::available(contexts::WorldBus); bus && facade())
        for (const char* news : kBusNews) bus->as<IBus>().unregisterInterest(Text(news), facade()->getContext());
    service_ = nullptr;
}

void RouletteController::leaveRoom(Text roomId) {
    log().debug("RouletteController leaveRoom: {0}", {Value(roomId)});
    leaveTable(roomId);
}

void RouletteController::changeRoom(Text currentRoomId, Text nextRoomId) {
    log().debug("RouletteController changeRoom: {0}",
                {Value(Text(currentRoomId.str() + "/" + (nextRoomId.isNull() ? std::string() : nextRoomId.str())))});
    leaveTable(currentRoomId);
}

// Leaving some other room keeps the session, and so does any leave before setIsrn has stored a
// room.
void RouletteController::leaveTable(const Text& roomLeft) {
    if (!rouletteProxy || rouletteProxy->isrn.isNull() || roomLeft != rouletteProxy->isrn) return;
    if (auto f = facade()) f->deleteContext();
}

void RouletteController::setIsrn(Text isrn) {
    log().debug("RouletteController setIsrn: {0}", {Value(isrn)});
    rouletteProxy->isrn = std::move(isrn);
}

void RouletteController::setProperties(const Value& settings) {
    log().debug("RouletteController setProperties: {0}", {settings});
    auto record = settings.asObject();
    // Thrown before the first assignment, so missing settings leave the stored stakes and currency
    // as they were.
    if (!record) throw Error(Text("the roulette table's settings are missing"));
    rouletteProxy->minStake = platform::toUint32(record->get("minStake"));
    rouletteProxy->maxStake = platform::toUint32(record->get("maxStake"));
    // A currency that is not text becomes a null Text, which matches neither branch of
    // addToPendingDelta, so wins are then not held back.
    rouletteProxy->currency = record->get("currency").isText() ? record->get("currency").asText() : Text();
}

std::shared_ptr<RouletteService> RouletteController::service() {
    if (service_) return service_;
    if (!rouletteProxy || rouletteProxy->isrn.isNull() || rouletteProxy->isrn.empty()) throw Error(Text(NO_ISRN));
    // The isrn becomes part of the service name, and the result is cached: a later setIsrn does
    // not redirect an existing service.
    service_ = remote<RouletteService>(std::string(RouletteService::NAME) + "(" + rouletteProxy->isrn.str() + ")");
    if (!service_) throw Error(Text("no roulette service for " + rouletteProxy->isrn.str()));
    return service_;
}

void RouletteController::enter(std::shared_ptr<IResponder> responder) {
    log().debug("RouletteController enter");
    service()->enter(std::move(responder));
}

double RouletteController::sentRoundId(bool useLastRoundId) const {
    const double id = rouletteProxy->roundId.value_or(0);
    // With round 42 stored, a normal bet is sent for 42 and one with useLastRoundId for 41.
    return useLastRoundId ? id - 1 : id;
}

void RouletteController::add(uint32_t amount, std::shared_ptr<ArrayCollection> fields,
                             std::shared_ptr<IResponder> responder, bool useLastRoundId) {
    service()->add(std::move(responder), std::move(fields), amount, sentRoundId(useLastRoundId));
}

void RouletteController::remove(uint32_t amount, std::shared_ptr<ArrayCollection> fields,
                                std::shared_ptr<IResponder> responder, bool useLastRoundId) {
    service()->remove(std::move(responder), std::move(fields), amount, sentRoundId(useLastRoundId));
}

void RouletteController::clear(std::shared_ptr<IResponder> responder, bool useLastRoundId) {
    service()->clear(std::move(responder), sentRoundId(useLastRoundId));
}

void RouletteController::setHistory(std::vector<int32_t> history) {
    rouletteProxy->history = std::move(history);
}

void RouletteController::setRoundId(double roundId) {
    // An equal or older id is dropped, so a late message cannot move bets back: with 7 stored, 5
    // and 7 are ignored and 8 is taken.
    if (rouletteProxy->roundId && roundId <= *rouletteProxy->roundId) return;
    rouletteProxy->roundId = roundId;
}

void RouletteController::setHasEntered(bool entered) {
    rouletteProxy->hasEntered = entered;
}

void RouletteController::setLastWinNumber(int32_t number) {
    auto& history = rouletteProxy->history;
    // The history keeps the length of the enter reply: the newest in, the oldest out.
    if (!history.empty()) {
        // With {5, 12, 30} stored, an 8 gives {12, 30, 8}. An empty history stays empty, so it
        // must be filled before the first result is applied.
        history.push_back(number);
        history.erase(history.begin());
    }
    rouletteProxy->lastWinNumber = number;
}

// Books on the balance that matches the table's currency; without a user, a proxy or a known
// currency nothing is booked.
void RouletteController::addToPendingDelta(int32_t delta) {
    auto user = available<IUserController>(contexts::User);
    if (!user || !rouletteProxy) return;
    if (rouletteProxy->currency == Text("coins"))
        user->addToPendingBalanceDelta(delta);
    else if (rouletteProxy->currency == Text("dimes"))
        user->addToPendingDimesDelta(delta);
}

void RouletteController::setPendingWinAmount(int32_t amount) {
    // The old amount is returned first, so the bookings cancel out: 50 books -50, a following 20
    // books +50 and -20, and a final 0 books +20, which brings the sum back to zero.
    if (rouletteProxy->pendingWinAmount != 0) addToPendingDelta(rouletteProxy->pendingWinAmount);
    rouletteProxy->pendingWinAmount = amount;
    if (amount != 0) addToPendingDelta(-amount);
}

void RouletteController::setLastWinnerProfileIds(std::vector<int32_t> ids) {
    log().debug("RouletteController setLastWinnerProfileIds: {0}", {Value(Text(joined(ids)))});
    rouletteProxy->lastWinnerProfileIds = std::move(ids);
}

void RouletteController::setPendingFirstRoundWinMessageEvent(std::shared_ptr<platform::AsyncMessage> message) {
    rouletteProxy->pendingFirstRoundWinMessageEvent = std::move(message);
}

}  // namespace kalvo
