#include "callproxy/GeneratedCallProxy.h"

namespace kalvo {

const ClassInfo& GeneratedCallProxy::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.callproxy::GeneratedCallProxy", .base = &CallProxy::classInfoStatic()});
    return info;
}

}  // namespace kalvo
