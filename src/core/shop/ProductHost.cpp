#include "core/shop/ProductHost.h"

#include "platform/events/Event.h"
#include "platform/value/Runtime.h"

namespace kalvo {

ProductHost& ProductHost::getInstance() {
    return Runtime::current().lazy<ProductHost>([] { return std::make_shared<ProductHost>(Token{}); });
}

const ClassInfo& ProductHost::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.shop::ProductHost", .base = &EventDispatcher::classInfoStatic()});
    return info;
}

void ProductHost::configure(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage) {
    rpc_ = rpc;
    stage_ = stage;
}

void ProductHost::changeLanguage() {
    dispatchEvent(std::make_shared<Event>(Text(LANGUAGE_CHANGED)));
}

}  // namespace kalvo
