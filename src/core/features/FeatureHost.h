#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// The feature switches: every feature is on until something switches it off. A real change
// of a switch dispatches name + "Changed" ("landscapeChanged").
class FeatureHost : public EventDispatcher {
public:
    static FeatureHost& getInstance();  // of the current runtime, made on first use

    void disableFeature(std::string_view name);
    void enableFeature(std::string_view name);
    bool haveFeature(std::string_view name) const;
    const std::vector<std::string>& disabledFeatures() const { return disabled_; }

    // The name of the switch that says the client runs as an installed application.
    static constexpr std::string_view INSTALLED_APPLICATION = "installedApplication";

private:
    std::vector<std::string> disabled_;
};

}  // namespace kalvo
