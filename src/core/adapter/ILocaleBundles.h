#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// The locale bundles that clips read texts from, as the client's locale resource manager
// offers them. It dispatches "change" when the bundles change.
class ILocaleBundles : public EventDispatcher {
public:
    static constexpr const char* CHANGE = "change";

    // The text of key in bundle with "{0}" ... filled from parameters (an array or null); locale
    // null: the current locale chain. Null when the key is missing.
    virtual Text getString(const Text& bundle, const Text& key, const Value& parameters, const Value& locale) = 0;
    virtual Value getObject(const Text& bundle, const Text& key, const Value& locale) = 0;
};

}  // namespace kalvo
