#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/preloading/IStartUpInterested.h"

namespace kalvo {

// The weighted progress of the named start-up parts (the login reports "login"), pushed to
// the registered listeners. One state per runtime.
class StartUpProgress {
public:
    // Adds the listener unless present and tells it the current fraction at once. Listeners
    // are held weakly: one that is gone is simply no longer told.
    static void registerForUpdates(const std::shared_ptr<IStartUpInterested>& listener);
    static void unregisterForUpdates(const IStartUpInterested& listener);
    // Sets the part's weight and its value to 0.
    static void registerProgress(std::string_view part, double weight);
    // A value other than 0 tells the listeners.
    static void setProgress(std::string_view part, double value);
    // Adds the delta (a part without a value takes it as its value); a delta other than 0 tells the listeners.
    static void updateProgress(std::string_view part, double delta);
    // The last fraction told: the values of the weighted parts over the sum of the weights,
    // 0 while no weight is registered, never above 1.
    static double fraction();

private:
    static StartUpProgress& state();
    void update();

    std::vector<std::weak_ptr<IStartUpInterested>> listeners_;
    std::unordered_map<std::string, double> weights_;
    std::unordered_map<std::string, double> values_;
    double fraction_ = 0;
};

}  // namespace kalvo
