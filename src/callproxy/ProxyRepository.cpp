/*
 * Keeps the callable that makes call proxies and registers itself with the current Runtime, which
 * is where getInstance looks it up. makeProxy hands a facade straight to the callable, while
 * create first checks the size of an argument list.
 */
#include "callproxy/ProxyRepository.h"

#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

ProxyRepository::ProxyRepository(ProxyClass proxyClass) : class_(std::move(proxyClass)) {
    Runtime::current().claim<ProxyRepository>(this, "trying to reinstantiate ProxyRepository");
}

ProxyRepository::~ProxyRepository() {
    Runtime::current().release<ProxyRepository>(this);
}

ProxyRepository& ProxyRepository::getInstance() {
    auto* r = Runtime::current().instance<ProxyRepository>();
    if (!r) throw Error("ProxyRepository is not created yet");
    return *r;
}

std::shared_ptr<CallProxy> ProxyRepository::create(Args arguments) const {
    // The proxy's constructor takes exactly one argument, the context's facade.
    constexpr std::size_t kParameters = 1;
    // With one parameter, an empty list throws, 1 to 10 arguments pass with those after the first
    // ignored, and 11 or more throw because the count must then be exact.
    if (arguments.size() > kMaxReflectiveArguments) {
        if (arguments.size() != kParameters) {
            throw Error("Constructors with more than " + std::to_string(kMaxReflectiveArguments) +
                        " arguments must supply the exact number of arguments (including optional).");
        }
    } else if (arguments.size() < kParameters) {
        throw Error("Incorrect number of constructor arguments supplied.");
    }
    return class_(arguments[0].as<IContextFacade>());
}

}  // namespace kalvo
