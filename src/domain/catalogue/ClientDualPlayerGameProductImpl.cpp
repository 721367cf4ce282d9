/*
 * Describes the class for the registry in one static record: the alias is taken from the generated
 * base class, and the factory creates the client class in its place.
 */
#include "domain/catalogue/ClientDualPlayerGameProductImpl.h"

namespace kalvo {

const ClassInfo& ClientDualPlayerGameProductImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::ClientDualPlayerGameProductImpl",
        .alias = ClientDualPlayerGameProduct::ALIAS,
        .base = &ClientDualPlayerGameProduct::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ClientDualPlayerGameProductImpl>()); },
    });
    return info;
}

}  // namespace kalvo
