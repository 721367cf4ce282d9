#pragma once

#include <memory>

#include "uikit/view/controls/TileList.h"

namespace kalvo {

// A tile list whose tiles act on their own: no selection, no roll-over and no caret marks, and
// a press selects nothing.
class TileListWithoutIndicator : public TileList {
public:
    TileListWithoutIndicator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
