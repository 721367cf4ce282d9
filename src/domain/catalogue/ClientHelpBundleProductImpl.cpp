/*
 * Holds the single class description of help bundles, which names the generated class as base and
 * lets a caller create an instance without knowing its C++ type.
 */
#include "domain/catalogue/ClientHelpBundleProductImpl.h"

namespace kalvo {

const ClassInfo& ClientHelpBundleProductImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::ClientHelpBundleProductImpl",
        .alias = ClientHelpBundleProduct::ALIAS,
        .base = &ClientHelpBundleProduct::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ClientHelpBundleProductImpl>()); },
    });
    return info;
}

}  // namespace kalvo
