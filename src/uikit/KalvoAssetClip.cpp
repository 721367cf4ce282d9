#include "uikit/KalvoAssetClip.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

const ClassInfo& KalvoAssetClip::classInfoStatic() {
    static const ClassInfo info(platform::componentClassInit<KalvoAssetClip>("com.kalvo.uikit::KalvoAssetClip",
                                                                             UIMovieClip::classInfoStatic()));
    return info;
}

}  // namespace kalvo
