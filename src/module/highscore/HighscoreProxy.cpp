/*
 * Holds the selected ranking list and tells listeners when part of it changes. Each setter returns
 * early on an equal value, else stores the new one and then reports old and new through changed(),
 * so a listener that reads the getter already sees the new value. Shared pointers are compared by
 * identity: another object with the same content counts as a change.
 */
#include "module/highscore/HighscoreProxy.h"

#include <utility>

#include "domain/Shared.gen.h"
#include "module/highscore/HighscoreServerData.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

HighscoreProxy::HighscoreProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

HighscoreProxy::~HighscoreProxy() = default;

Subscription HighscoreProxy::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

// The proxy passes itself as the source, and property names the field without the trailing
// underscore.
void HighscoreProxy::changed(const char* property, const Value& oldValue, const Value& newValue) {
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), oldValue, newValue));
}

void HighscoreProxy::setIsLoadingData(bool v) {
    if (v == isLoadingData_) return;
    changed("isLoadingData", Value(std::exchange(isLoadingData_, v)), Value(v));
}

void HighscoreProxy::setCurrentCategory(std::shared_ptr<HighscoreCategory> v) {
    if (v == currentCategory_) return;
    auto old = std::exchange(currentCategory_, v);
    changed("currentCategory", Value(old), Value(v));
}

void HighscoreProxy::setCurrentPeriod(std::shared_ptr<HighscoreType> v) {
    if (v == currentPeriod_) return;
    auto old = std::exchange(currentPeriod_, v);
    changed("currentPeriod", Value(old), Value(v));
}

void HighscoreProxy::setActualData(std::shared_ptr<HighscoreServerData> v) {
    // The same list again changes nothing: the window keeps its scroll position.
    if (v == actualData_) return;
    auto old = std::exchange(actualData_, v);
    // The property change goes out before ACTUAL_DATA_CHANGED, and both after the new list is
    // stored.
    changed("actualData", Value(old), Value(v));
    events_->dispatchEvent(std::make_shared<platform::Event>(Text(ACTUAL_DATA_CHANGED)));
}

}  // namespace kalvo
