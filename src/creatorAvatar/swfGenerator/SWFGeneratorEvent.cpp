#include "creatorAvatar/swfGenerator/SWFGeneratorEvent.h"

namespace kalvo {

const ClassInfo& SWFGeneratorEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.creatorAvatar.swfGenerator::SWFGeneratorEvent",
                                 .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo
