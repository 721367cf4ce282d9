/*
 * Keeps one dispatcher per runtime, which carries both the close event and the own-sandbox flag.
 * Each dispatch builds a fresh event, so a second call announces the close again.
 */
#include "core/emergency/ClientCloseDispatcher.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

ClientCloseDispatcher& ClientCloseDispatcher::getInstance() {
    return platform::perRuntime<ClientCloseDispatcher>();
}

void ClientCloseDispatcher::dispatchClientClose() {
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

bool ClientCloseDispatcher::isOwnSandbox() {
    return getInstance().ownSandbox_;
}
void ClientCloseDispatcher::setOwnSandbox(bool value) {
    getInstance().ownSandbox_ = value;
}

}  // namespace kalvo
