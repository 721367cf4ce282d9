#pragma once

#include "platform/ui/skins/ProgrammaticSkin.h"

namespace kalvo {

namespace platform {
class SkinRegistry;
}

// The border of bubbles: the standard background and border (BorderSkin's styles) with a spike
// toward the owner. The spike takes SPIKE_WIDTH on the left when the bubble stands right of its
// owner ("horizontalAlign" "right" or "rightAligned"), else on the right; it points at the
// top, middle or bottom of the bubble by "verticalAlign" ("topAligned", "bottomAligned",
// anything else the middle). The style name "bubbleNoPointer" draws no spike.
class BubbleBorderSkin : public platform::ProgrammaticSkin {
public:
    static constexpr const char* CLASS_NAME = "com.kalvo.module.guimanager::BubbleBorderSkin";
    static constexpr double SPIKE_WIDTH = 15;
    static constexpr double SPIKE_HALF_HEIGHT = 6;
    static constexpr double SPIKE_INSET = 12;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The border's thickness on each side, and the spike's room on its side.
    platform::EdgeMetrics borderMetrics() const override;
    // 0: no spike; -1: on the left; 1: on the right.
    int spikeSide() const;

    static void registerSkin(platform::SkinRegistry& skins);

protected:
    void draw(double w, double h) override;
};

}  // namespace kalvo
