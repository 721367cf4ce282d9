#pragma once

#include "platform/remoting/AbstractMessage.h"

namespace kalvo {

// The session's access code "ac" as the client's consumers and producer carry it: one value per
// runtime, set for all of them at once together with ac of Mapping, and sent as the header "ac"
// of every message they send or subscribe with.
struct KalvoAccessCode {
    static const Text& get();
    static void set(Text code);
    static void stamp(platform::AbstractMessage& message);
};

}  // namespace kalvo
