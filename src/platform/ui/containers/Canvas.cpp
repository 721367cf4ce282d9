/*
 * Measures and places the same contentLayoutChildren() through measureCanvas and layoutCanvas,
 * keeping no layout state of its own.
 */
#include "platform/ui/containers/Canvas.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo::platform {

ContentSize Canvas::measureContent() {
    return measureCanvas(contentLayoutChildren());
}

void Canvas::layoutContent(double w, double h) {
    layoutCanvas(contentLayoutChildren(), w, h);
}

}  // namespace kalvo::platform
