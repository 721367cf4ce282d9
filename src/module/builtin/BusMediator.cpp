/*
 * Keeps one relay per operation name in relays_ and ties its life to its targets. The first
 * registration creates the relay and hands it to the facade as a command; the removal that leaves
 * it without targets takes it out of both. Disposal withdraws what remains.
 */
#include "module/builtin/BusMediator.h"

#include "module/builtin/RelayCommandFactory.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void BusMediator::registerInterest(Text operationName, Text contextName, Value target) {
    auto facade = this->facade();
    // Checked before relays_ is touched, so a refused call leaves no empty entry behind.
    if (!facade) throw Error("registerInterest on a bus member that left its context");
    auto& relay = relays_[operationName.str()];
    if (!relay) {
        relay = std::make_shared<RelayCommandFactory>(operationName);
        facade->registerCommand(operationName, relay);
    }
    relay->registerTarget(std::move(contextName), std::move(target));
}

void BusMediator::unregisterInterest(Text operationName, Text contextName, Value target) {
    auto it = relays_.find(operationName.str());
    if (it == relays_.end()) return;
    // Held here so that the relay outlives its map entry until removeCommand() has used it.
    auto relay = it->second;
    relay->unregisterTarget(contextName, target);
    if (relay->length() > 0) return;
    relays_.erase(it);
    if (auto facade = this->facade()) facade->removeCommand(operationName, *relay);
}

std::size_t BusMediator::targetCount(const std::string& operationName) const {
    auto it = relays_.find(operationName);
    return it == relays_.end() ? 0 : it->second->length();
}

void BusMediator::dispose() {
    auto facade = this->facade();
    auto relays = std::move(relays_);
    relays_.clear();
    if (!facade) return;
    for (auto& [name, relay] : relays) facade->removeCommand(Text(name), *relay);
}

}  // namespace kalvo
