/*
 * Gives members their logger and their way to other contexts, and cuts that way off once they have
 * left their own. setFacade records joining and leaving, and reachable() is the gate that the
 * lookups pass first.
 */
#include "runtime/mvc/Notifier.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IControllerMediator.h"

namespace kalvo {

// Only a null that follows a real facade counts as leaving; a null on a member that never joined
// changes nothing. Joining again clears both flags, so a later departure is logged anew.
void Notifier::setFacade(std::shared_ptr<IContextFacade> facade) {
    if (facade) {
        left_ = false;
        leftLogged_ = false;
    } else if (facade_) {
        left_ = true;
    }
    facade_ = std::move(facade);
}

platform::EventLoop& Notifier::loop() {
    return EventLoop::current();
}

platform::Runtime& Notifier::runtime() {
    return Runtime::current();
}

platform::Logger& Notifier::log() const {
    if (!log_) {
        std::string category(classInfo().qualifiedName());
        for (std::size_t at = category.find("::"); at != std::string::npos; at = category.find("::", at))
            category.replace(at, 2, ".");
        // A class name without a namespace has no dot after the replacement and shares this
        // general category.
        if (category.find('.') == std::string::npos) category = "com.kalvo.core.mvc.Member";
        log_ = Log::instance().getLogger(category);
    }
    return *log_;
}

std::shared_ptr<CallProxy> Notifier::available(std::string_view name) const {
    if (!reachable(name)) return nullptr;
    return Contexts::available(name);
}

// After leaving, this both logs through reachable(), the first time, and throws.
std::shared_ptr<CallProxy> Notifier::requireContext(std::string_view name) const {
    if (!reachable(name))
        throw Error(Text(memberName() + " has left its context and reaches no context " + std::string(name)));
    return Contexts::get(name);
}

bool Notifier::reachable(std::string_view what) const {
    if (!left_) return true;
    // The flag is set before the runtime check, so a first use without a runtime spends the one
    // log line.
    if (!leftLogged_) {
        leftLogged_ = true;
        if (Runtime::currentOrNull())
            log().warn(memberName() + " has left its context: " + std::string(what) + " is not reached");
    }
    return false;
}

// A getter that throws a standard exception falls back to the class name, so error texts can still
// be built.
std::string Notifier::memberName() const {
    try {
        if (const auto* mediator = dynamic_cast<const IControllerMediator*>(this))
            return mediator->getMediatorName().str();
        if (const auto* proxy = dynamic_cast<const IProxy*>(this)) return proxy->getProxyName().str();
    } catch (const std::exception&) {
        swallow(log(), "a member without a name of its own is named by its class");
    }
    return std::string(classInfo().qualifiedName());
}

// weakSelf also ends here when the member is not of the requested type.
void Notifier::throwNotShared() const {
    throw Error(Text(memberName() + " binds a callback before a shared_ptr holds it"));
}

}  // namespace kalvo
