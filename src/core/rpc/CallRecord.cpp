#include "core/rpc/CallRecord.h"

namespace kalvo {

const ClassInfo& CallRecord::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::CallRecord", .base = &Object::classInfoStatic()});
    return info;
}

}  // namespace kalvo
