/*
 * Stores the model values and announces their changes through one dispatcher. A setter first
 * compares, then swaps the new value in, and only then calls changed(), so a listener that reads
 * the getter during the event sees the new value. dispose() goes through the same setters.
 */
#include "module/petProfile/PetProfileProxy.h"

#include <utility>

#include "domain/Shared.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Geometry.gen.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

PetProfileProxy::PetProfileProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

PetProfileProxy::~PetProfileProxy() = default;

// Clearing through the setters tells listeners that each value has gone; a value that is already
// null raises no event.
void PetProfileProxy::dispose() {
    setPetProfile(nullptr);
    setPetBaseProfile(nullptr);
    setCurrentp2D(nullptr);
}

Subscription PetProfileProxy::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void PetProfileProxy::changed(const char* property, const Value& oldValue, const Value& newValue) {
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), oldValue, newValue));
}

void PetProfileProxy::setPetProfileId(Text v) {
    // Null and empty are kept apart: going from a null id to an empty one counts as a change.
    if (v.isNull() == petProfileId_.isNull() && v.view() == petProfileId_.view()) return;
    auto old = std::exchange(petProfileId_, v);
    changed("petProfileId", Value(old), Value(v));
}

void PetProfileProxy::setCurrentp2D(std::shared_ptr<P2D> v) {
    if (v == currentp2D_) return;
    auto old = std::exchange(currentp2D_, v);
    changed("currentp2D", Value(old), Value(v));
}

void PetProfileProxy::setPetProfile(std::shared_ptr<PetProfile> v) {
    if (v == petProfile_) return;
    auto old = std::exchange(petProfile_, v);
    changed("petProfile", Value(old), Value(v));
}

void PetProfileProxy::setPetBaseProfile(std::shared_ptr<BasePetProfile> v) {
    if (v == petBaseProfile_) return;
    auto old = std::exchange(petBaseProfile_, v);
    changed("petBaseProfile", Value(old), Value(v));
}

void PetProfileProxy::setIsPetInRoom(bool v) {
    if (v == isPetInRoom_) return;
    // Arguments are evaluated before the call, so the field already holds v when listeners run.
    changed("isPetInRoom", Value(std::exchange(isPetInRoom_, v)), Value(v));
}

}  // namespace kalvo
