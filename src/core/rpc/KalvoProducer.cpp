#include "core/rpc/KalvoProducer.h"

namespace kalvo {

const ClassInfo& KalvoProducer::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::KalvoProducer",
         .base = &platform::Producer::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<KalvoProducer>()); }});
    return info;
}

}  // namespace kalvo
