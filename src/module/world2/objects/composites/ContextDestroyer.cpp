#include "module/world2/objects/composites/ContextDestroyer.h"

#include "platform/log/Log.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.objects.composites.ContextDestroyer");
}

}  // namespace

void ContextDestroyer::initialize() {
    logger().info("initialize");
}

void ContextDestroyer::dispose() {
    logger().info("dispose");
}

Value ContextDestroyer::deleteContext() {
    // The context disposes this member too: keep it alive until the call returns.
    auto self = shared_from_this();
    if (auto context = facade()) context->deleteContext();
    return Value();
}

}  // namespace kalvo
