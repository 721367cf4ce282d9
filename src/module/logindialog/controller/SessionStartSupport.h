#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Error.h"
#include "platform/value/Value.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/RemoteService.h"

// What the session start's members share: the answer inside a result event, the code and text
// of a fault, the signed-on user and the remote services by name.
namespace kalvo::sessionstart {

// The signed-on user of "com.kalvo::User"; null before there is one.
inline std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

// The stub of a remote service, or empty with one log line; a caller that cannot go on without
// it throws "no remote service <name>" itself.
using kalvo::remoteService;

}  // namespace kalvo::sessionstart
