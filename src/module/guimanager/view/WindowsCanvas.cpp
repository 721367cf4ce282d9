/*
 * Sets up a canvas that neither scrolls nor clips, so children may reach past its edges.
 */
#include "module/guimanager/view/WindowsCanvas.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

WindowsCanvas::WindowsCanvas() {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setClipContent(false);
}

}  // namespace kalvo
