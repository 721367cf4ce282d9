#include "uikit/KalvoSound.h"

namespace kalvo {

const ClassInfo& KalvoSound::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::KalvoSound", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<KalvoSound>());
         }});
    return info;
}

}  // namespace kalvo
