/*
 * Looks up remote service stubs through the remote-call manager's context and turns each failure
 * into a null result and one warning.
 */
#include "runtime/mvc/RemoteService.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/log/Log.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// The logger is optional and only borrowed for the call; without one, the warning goes to a
// general category.
void report(platform::Logger* log, const std::string& text) {
    if (log) return log->warn(text);
    // Without a runtime there is no log to write to, and nothing to reach either.
    if (Runtime::currentOrNull()) Log::instance().getLogger("com.kalvo.core.mvc.RemoteService")->warn(text);
}

}  // namespace

// The two warnings tell the cases apart: the manager's context is not available, or the manager
// has no stub for the name.
std::shared_ptr<IKalvoService> remoteServiceStub(std::string_view name, platform::Logger* log) {
    auto rpc = Contexts::available(contexts::RPCManager);
    if (!rpc) {
        report(log, "no remote-call manager for " + std::string(name));
        return nullptr;
    }
    auto stub = IRPCManager::Stub(rpc).getRemoteService(Text(name));
    if (!stub) report(log, "no remote service " + std::string(name));
    return stub;
}

// Only logs; what to return is left to the caller.
void remoteServiceOfAnotherKind(std::string_view name, platform::Logger* log) {
    report(log, "remote service " + std::string(name) + " is a stub of another kind");
}

}  // namespace kalvo
