/*
 * Helpers that hand context proxies to callers and bring failed calls into fault-event form, with
 * events made here going through pending::faultEvent.
 */
#include "module/world2/hlo/HloServices.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/PendingTable.h"
#include "domain/services/ShopService.gen.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"

namespace kalvo::hlo {

void onContext(std::string_view name, std::function<void(const std::shared_ptr<CallProxy>&)> fn) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || !rt->instance<Contexts>()) return;
    // A context that is not available yet goes on only if the manager has it declared; any other
    // name ends here and fn is dropped uncalled.
    if (!Contexts::available(name) && !Contexts::getInstance().manager().isDeclared(name)) return;
    Contexts::resolve({Text(name)}, [fn = std::move(fn)](const std::vector<Value>& proxies) {
        if (proxies.empty()) return;
        if (auto proxy = proxies.front().as<CallProxy>()) fn(proxy);
    });
}

Value faultEvent(Text code, Text text) {
    return pending::faultEvent(std::move(code), std::move(text));
}

Value asFaultEvent(const Value& fault) {
    // A fault that is already an event is returned as it came, so its own code and text survive;
    // another value is wrapped under Client.Error.
    if (fault.as<platform::FaultEvent>()) return fault;
    return pending::faultEvent(Text("Client.Error"), toDisplayText(fault));
}

}  // namespace kalvo::hlo
