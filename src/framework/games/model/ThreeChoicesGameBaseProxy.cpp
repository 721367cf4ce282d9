/*
 * Stores the game's values and reports each real change to listeners. Every setter follows the
 * same path: return if the value is equal, swap in the new one, then pass old and new to changed,
 * which dispatches the event. Since the swap happens before changed runs, a listener that calls
 * the getter sees the new value. Setting a default again on a fresh proxy raises nothing, so a
 * view has to read the starting values itself.
 */
#include "framework/games/model/ThreeChoicesGameBaseProxy.h"

#include <utility>

#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

namespace {

// A double holds every uint32_t exactly, so large counts keep their value.
Value number(uint32_t v) {
    return Value(static_cast<double>(v));
}

}  // namespace

ThreeChoicesGameBaseProxy::ThreeChoicesGameBaseProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

ThreeChoicesGameBaseProxy::~ThreeChoicesGameBaseProxy() = default;

Subscription ThreeChoicesGameBaseProxy::addEventListener(const Text& type,
                                                         std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

// The property string is what listeners match on, and the compiler doesn't check it against the
// member.
void ThreeChoicesGameBaseProxy::changed(const char* property, const Value& oldValue, const Value& newValue) {
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), oldValue, newValue));
}

void ThreeChoicesGameBaseProxy::setWon(uint32_t v) {
    if (v == won_) return;
    // std::exchange stores v and returns the previous value: going from 2 to 3 sends old 2, new 3.
    changed("won", number(std::exchange(won_, v)), number(v));
}

void ThreeChoicesGameBaseProxy::setLost(uint32_t v) {
    if (v == lost_) return;
    changed("lost", number(std::exchange(lost_, v)), number(v));
}

void ThreeChoicesGameBaseProxy::setDraw(uint32_t v) {
    if (v == draw_) return;
    changed("draw", number(std::exchange(draw_, v)), number(v));
}

// Virtual, so an override has to call this version to keep the stored round and its event.
void ThreeChoicesGameBaseProxy::setCurrentRound(uint32_t v) {
    if (v == currentRound_) return;
    changed("currentRound", number(std::exchange(currentRound_, v)), number(v));
}

void ThreeChoicesGameBaseProxy::setOpponentReady(bool v) {
    if (v == opponentReady_) return;
    changed("opponentReady", Value(std::exchange(opponentReady_, v)), Value(v));
}

void ThreeChoicesGameBaseProxy::setOpponentName(const Text& v) {
    if (v == opponentName_) return;
    changed("opponentName", Value(std::exchange(opponentName_, v)), Value(v));
}

void ThreeChoicesGameBaseProxy::setCurrentSelection(const Value& v) {
    // The second test makes a switch between undefined and any other value, null included, count
    // as a change whatever strictEquals says, so clearing a pick is announced.
    if (strictEquals(v, currentSelection_) && v.isUndefined() == currentSelection_.isUndefined()) return;
    const Value old = std::exchange(currentSelection_, v);
    changed("currentSelection", old, v);
}

void ThreeChoicesGameBaseProxy::setSelfTimeLeft(int32_t v) {
    // The field starts at INITIAL_TIME_LEFT, so a first call with 8 is silent, while 7 reports 8
    // to 7.
    if (v == selfTimeLeft_) return;
    changed("selfTimeLeft", Value(std::exchange(selfTimeLeft_, v)), Value(v));
}

void ThreeChoicesGameBaseProxy::setLastResultText(const Text& v) {
    if (v == lastResultText_) return;
    changed("lastResultText", Value(std::exchange(lastResultText_, v)), Value(v));
}

void ThreeChoicesGameBaseProxy::setShowPossibleMoves(bool v) {
    if (v == showPossibleMoves_) return;
    changed("showPossibleMoves", Value(std::exchange(showPossibleMoves_, v)), Value(v));
}

void ThreeChoicesGameBaseProxy::setShowingResult(bool v) {
    if (v == showingResult_) return;
    changed("showingResult", Value(std::exchange(showingResult_, v)), Value(v));
}

}  // namespace kalvo
