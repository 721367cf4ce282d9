#include "module/world2/view/TileEvent.h"

namespace kalvo {

const ClassInfo& TileEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "TileEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo
