#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// The arguments of the count-watch commands: the sku, the event name and the further values.
// Missing ones are unset: scripts are not held to a count.
struct WatchArguments {
    static constexpr std::string_view LOG_LINE = "exec fku: {0}, event: {1}, rest: {2}";

    explicit WatchArguments(Args args);
    // The three values of the debug line.
    ValueList logValues() const;

    Text sku;
    Text eventName;
    std::shared_ptr<Array> rest;
};

}  // namespace kalvo
