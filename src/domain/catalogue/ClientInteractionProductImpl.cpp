#include "domain/catalogue/ClientInteractionProductImpl.h"

namespace kalvo {

const ClassInfo& ClientInteractionProductImpl::classInfoStatic() {
    static const PropertyInfo properties[] = {tagsMapProperty()};
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::ClientInteractionProductImpl",
        .alias = ClientInteractionProduct::ALIAS,
        .base = &ClientInteractionProduct::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ClientInteractionProductImpl>()); },
        .properties = properties,
    });
    return info;
}

std::shared_ptr<ProductPrice> ClientInteractionProductImpl::getProductprice() {
    return priceFor(price(), dimesPrice(), groupCoinsPrice());
}

}  // namespace kalvo
