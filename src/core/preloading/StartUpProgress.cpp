/*
 * Keeps one set of weights, values and weak listeners per runtime and turns it into a single
 * fraction. The static methods change that state, and update() recomputes the fraction and passes
 * it to the listeners.
 */
#include "core/preloading/StartUpProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/value/PerRuntime.h"

namespace kalvo {

StartUpProgress& StartUpProgress::state() {
    return platform::perRuntime<StartUpProgress>();
}

void StartUpProgress::registerForUpdates(const std::shared_ptr<IStartUpInterested>& listener) {
    if (!listener) return;
    auto& s = state();
    // Expired entries are dropped on registration, which keeps the list from growing with
    // listeners long gone.
    std::erase_if(s.listeners_, [](const auto& w) { return w.expired(); });
    const bool present =
        std::any_of(s.listeners_.begin(), s.listeners_.end(), [&](const auto& w) { return w.lock() == listener; });
    if (!present) s.listeners_.push_back(listener);
    listener->progress(s.fraction_);
}

void StartUpProgress::unregisterForUpdates(const IStartUpInterested& listener) {
    std::erase_if(state().listeners_, [&](const auto& w) {
        auto l = w.lock();
        return !l || l.get() == &listener;
    });
}

void StartUpProgress::registerProgress(std::string_view part, double weight) {
    auto& s = state();
    // Registering a part again resets its value, but the stored fraction stays as it was until the
    // next update().
    s.weights_[std::string(part)] = weight;
    s.values_[std::string(part)] = 0;
}

void StartUpProgress::setProgress(std::string_view part, double value) {
    auto& s = state();
    s.values_[std::string(part)] = value;
    if (value != 0) s.update();
}

void StartUpProgress::updateProgress(std::string_view part, double delta) {
    auto& s = state();
    s.values_[std::string(part)] += delta;  // a new entry starts at 0, so it takes the delta
    if (delta != 0) s.update();
}

double StartUpProgress::fraction() {
    return state().fraction_;
}

void StartUpProgress::update() {
    double total = 0;
    double done = 0;
    for (const auto& [part, weight] : weights_) {
        total += weight;
        // Only parts with a weight count. Weights 3 and 1 with values 1.5 and 0.5 give 2 / 4 =
        // 0.5, so a value is measured in units of its weight, not in percent.
        if (auto it = values_.find(part); it != values_.end()) done += it->second;
    }
    // No weight yet would divide by zero; values above their weights would pass "complete".
    const double f = total > 0 ? done / total : 0;
    fraction_ = std::isnan(f) ? 0 : std::min(f, 1.0);
    // Iterates over a copy, because a listener may register or unregister from within progress()
    // and change the original list.
    auto listeners = listeners_;
    for (const auto& w : listeners)
        if (auto l = w.lock()) l->progress(fraction_);
}

}  // namespace kalvo
