#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "platform/log/Log.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Value.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/RemoteService.h"

// What the session start's members share: the answer inside a result event, the code and text
// of a fault, the signed-on user, the remote services by name and the read of a stored object.
namespace kalvo::sessionstart {

// The signed-on user of "com.kalvo::User"; null before there is one.
inline std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

// The stub of a remote service, or empty with one log line; a caller that cannot go on without
// it throws "no remote service <name>" itself.
using kalvo::remoteService;

// Reads a stored object now, or when it arrives while it loads. A read that fails in any
// other way counts as a failed load.
inline void readStored(const std::shared_ptr<ObjectRefImpl>& ref, const std::function<void(const Value&)>& arrived,
                       const std::function<void(const Value&)>& failed) {
    Value data;
    try {
        if (!readOrRetry([&] { data = ref->getData(); }, withResult(arrived), failed)) return;
    } catch (const std::exception& e) {
        platform::trace(Text(ref->uri().str() + " not read: " + e.what()));
        failed(Value());
        return;
    }
    arrived(data);
}

}  // namespace kalvo::sessionstart
