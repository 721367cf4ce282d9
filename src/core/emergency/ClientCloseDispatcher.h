#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// The one source of the client-close event (type "close"), which the modules follow to tear
// their part down before the client goes.
class ClientCloseDispatcher : public EventDispatcher {
public:
    static constexpr const char* CLOSE = "close";

    static ClientCloseDispatcher& getInstance();  // of the current runtime, made on first use

    // Dispatches the client-close event to the listeners registered now.
    void dispatchClientClose();

    // Whether the client is the top-level content of its own page; written once at start-up.
    static bool isOwnSandbox();
    static void setOwnSandbox(bool value);

private:
    bool ownSandbox_ = false;
};

}  // namespace kalvo
