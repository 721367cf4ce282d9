#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Features.gen.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

namespace platform {
class Runtime;
}

// The feature switches: every feature is on until something switches it off. A real change
// of a switch dispatches name + "Changed" ("landscapeChanged"). Code names a switch by its
// constant (features::mobile); the texts are for switches that data names (scripts, task triggers).
class FeatureHost : public EventDispatcher {
public:
    static FeatureHost& of(platform::Runtime& runtime);  // made on first use, ended with the runtime

    void disableFeature(std::string_view name);
    void enableFeature(std::string_view name);
    bool haveFeature(std::string_view name) const;
    const std::vector<std::string>& disabledFeatures() const { return disabled_; }

    bool on(features::Switch s) const { return haveFeature(s.name()); }
    void enable(features::Switch s) { enableFeature(s.name()); }
    void disable(features::Switch s) { disableFeature(s.name()); }

private:
    std::vector<std::string> disabled_;
};

// The switches of the runtime that runs now: the one place that finds them.
namespace features {

FeatureHost& host();  // for listeners ("landscapeChanged") and switches that data names
inline bool on(Switch s) {
    return host().on(s);
}
inline void enable(Switch s) {
    host().enable(s);
}
inline void disable(Switch s) {
    host().disable(s);
}

}  // namespace features

}  // namespace kalvo
