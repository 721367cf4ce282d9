#include "platform/remoting/AsyncResponder.h"

namespace kalvo::platform {

const ClassInfo& AsyncResponder::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "mx.rpc::AsyncResponder", .base = &Object::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform
