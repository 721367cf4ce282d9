#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// The second filter of chat lines and of the mini profile's editable texts, after the bad
// words. It masks nothing: the text comes back as given.
class ExternalIDFilter {
public:
    static Text matchExternalIds(Text text) { return text; }
};

}  // namespace kalvo
