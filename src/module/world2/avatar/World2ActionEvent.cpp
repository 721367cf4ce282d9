#include "module/world2/avatar/World2ActionEvent.h"

namespace kalvo {

const ClassInfo& World2ActionEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "World2ActionEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo
