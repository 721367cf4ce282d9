#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {

// A plain layer of the room view: it does not clip, has no scroll bars and leaves the components
// in it where they stand, at their explicit, percent or measured size. A component left out of
// layout is sized all the same: it only keeps out of its parent's measurement.
class World2RoomLayer : public UIComponent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void updateDisplayList(double w, double h) override;
};

using World2RoomLayerPtr = std::shared_ptr<World2RoomLayer>;

}  // namespace kalvo
