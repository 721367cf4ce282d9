#pragma once

#include "platform/ui/containers/Canvas.h"

namespace kalvo {

// A window layer of the screen: it places windows by their x and y and by constraint styles;
// the GUI manager only adds, moves, removes and counts its children and reads its size.
class WindowsCanvas : public Canvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Windows wider than the layer go off its edge; the layer shows no scroll bars.
    WindowsCanvas();
};

using WindowsCanvasPtr = std::shared_ptr<WindowsCanvas>;

}  // namespace kalvo
