/*
 * Defines the class description as a function-local static, so it is initialised on first use,
 * which C++ makes thread-safe, and the returned reference stays valid until program exit.
 */
#include "domain/catalogue/ClientMaxHelpExtensionProductImpl.h"

namespace kalvo {

const ClassInfo& ClientMaxHelpExtensionProductImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::ClientMaxHelpExtensionProductImpl",
        .alias = ClientMaxHelpExtensionProduct::ALIAS,
        .base = &ClientMaxHelpExtensionProduct::classInfoStatic(),
        .factory =
            [] { return std::static_pointer_cast<Object>(std::make_shared<ClientMaxHelpExtensionProductImpl>()); },
    });
    return info;
}

}  // namespace kalvo
