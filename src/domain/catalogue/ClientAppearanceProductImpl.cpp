/*
 * Supplies the runtime description of the class, built once on the first call and shared
 * afterwards; its factory returns a new product as a plain Object pointer.
 */
#include "domain/catalogue/ClientAppearanceProductImpl.h"

namespace kalvo {

const ClassInfo& ClientAppearanceProductImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::ClientAppearanceProductImpl",
        .alias = ClientAppearanceProduct::ALIAS,
        .base = &ClientAppearanceProduct::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ClientAppearanceProductImpl>()); },
    });
    return info;
}

}  // namespace kalvo
