/*
 * Holds the state of one memory game and tells listeners about changes through an inner event
 * dispatcher. Each setter stores its value before raising the event, so a listener reading the
 * proxy sees the new state. Except for the deck, setting an equal value raises nothing.
 */
#include "module/memory/MemoryProxy.h"

#include <algorithm>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::memory {

MemoryProxy::MemoryProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

MemoryProxy::~MemoryProxy() = default;

Subscription MemoryProxy::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void MemoryProxy::changed(const char* property, const Value& oldValue, const Value& newValue) {
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), oldValue, newValue));
}

void MemoryProxy::setCardDeck(CardList deck) {
    cardDeck_ = std::move(deck);
    // Raised on every call and with empty old and new values, so listeners must read cardDeck()
    // themselves. The cards on the table are a separate list and stay as they were.
    changed("cardDeck", Value(), Value());
}

std::shared_ptr<CardInfo> MemoryProxy::getCardInfo(int32_t id) const {
    for (const auto& card : cardDeck_)
        if (card->cardId() == id) return card;
    return nullptr;
}

bool MemoryProxy::onTable(const CardInfo& card) const {
    // Compares addresses, not ids: a copy of a card with the same id does not count as on the
    // table.
    return std::any_of(available_.begin(), available_.end(), [&](const auto& c) { return c.get() == &card; });
}

void MemoryProxy::setCurrentPlayer(const Text& v) {
    if (v == currentPlayer_) return;
    // The exchange runs while the arguments are built, before changed() dispatches: going from
    // "none" to "playersMove" reports both, with the field already updated.
    changed("currentPlayer", Value(std::exchange(currentPlayer_, v)), Value(v));
}

void MemoryProxy::setStatusTextResource(const Text& v) {
    if (v == statusTextResource_) return;
    changed("statusTextResource", Value(std::exchange(statusTextResource_, v)), Value(v));
}

void MemoryProxy::setTimeLeftFactor(double v) {
    if (v == timeLeftFactor_) return;
    changed("timeLeftFactor", Value(std::exchange(timeLeftFactor_, v)), Value(v));
}

void MemoryProxy::setOwnScore(int32_t v) {
    if (v == ownScore_) return;
    changed("ownScore", Value(std::exchange(ownScore_, v)), Value(v));
}

void MemoryProxy::setOpponentScore(int32_t v) {
    if (v == opponentScore_) return;
    changed("opponentScore", Value(std::exchange(opponentScore_, v)), Value(v));
}

void MemoryProxy::setOpponentName(const Text& v) {
    if (v == opponentName_) return;
    changed("opponentName", Value(std::exchange(opponentName_, v)), Value(v));
}

Text MemoryProxy::getOwnName() const {
    // Looked up afresh on each call and never stored, so a changed name raises no event here.
    if (!facade()) return Text();
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    return user ? user->name() : Text();
}

}  // namespace kalvo::memory
