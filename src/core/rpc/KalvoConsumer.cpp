#include "core/rpc/KalvoConsumer.h"

namespace kalvo {

const ClassInfo& KalvoConsumer::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::KalvoConsumer",
         .base = &platform::Consumer::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<KalvoConsumer>()); }});
    return info;
}

}  // namespace kalvo
