#include "core/rpc/KalvoMultiTopicConsumer.h"

namespace kalvo {

const ClassInfo& KalvoMultiTopicConsumer::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::KalvoMultiTopicConsumer",
         .base = &platform::MultiTopicConsumer::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<KalvoMultiTopicConsumer>()); }});
    return info;
}

}  // namespace kalvo
