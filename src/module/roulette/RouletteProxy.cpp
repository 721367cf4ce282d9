/*
 * Resets the table's state to its start values, on request and on disposal; initialize only logs.
 */
#include "module/roulette/RouletteProxy.h"

#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"

namespace kalvo {

RouletteProxy::RouletteProxy() = default;
RouletteProxy::~RouletteProxy() = default;

void RouletteProxy::initialize() {
    log().debug("RouletteProxy init");
}

void RouletteProxy::dispose() {
    log().debug("RouletteProxy dispose");
    reset();
}

// The values repeat the header's initializers by hand, so a field added there needs a line here
// too.
void RouletteProxy::reset() {
    minStake = 0;
    maxStake = 0;
    currency = Text();
    isrn = Text();
    roundId.reset();
    history.clear();
    hasEntered = false;
    pendingWinAmount = 0;
    lastWinNumber = 0;
    lastWinnerProfileIds.clear();
    pendingFirstRoundWinMessageEvent = nullptr;
}

}  // namespace kalvo
