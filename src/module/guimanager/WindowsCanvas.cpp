/*
 * A canvas that neither scrolls nor clips: both scroll policies are off and clipping is disabled,
 * so children may lie and be drawn outside its bounds.
 */
#include "module/guimanager/WindowsCanvas.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

const ClassInfo& WindowsCanvas::classInfoStatic() {
    static const ClassInfo info(platform::componentClassInit<WindowsCanvas>(
        "com.kalvo.module.guimanager::WindowsCanvas", Canvas::classInfoStatic()));
    return info;
}

WindowsCanvas::WindowsCanvas() {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setClipContent(false);
}

}  // namespace kalvo
