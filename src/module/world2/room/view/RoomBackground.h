#pragma once

#include <cstdint>

#include "platform/ui/UIComponent.h"

namespace kalvo {

// The room's background layer: holds one tile display per background tile. Its measured and
// minimum size is the area its tiles cover, from the layer's origin to their farthest edges, so
// a room whose file gives no size takes the size of its background.
class RoomBackground : public UIComponent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The covered area in whole pixels (fraction dropped).
    uint32_t contentWidth() const;
    uint32_t contentHeight() const;

protected:
    void measure() override;

private:
    struct Extent {
        double width = 0;
        double height = 0;
    };
    Extent extent() const;
};

}  // namespace kalvo
