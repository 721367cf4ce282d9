#pragma once

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The diagnostic window of the screen's colours: bands of the spectrum's colours and a grey
// ramp, to judge the colour depth and gamma of a display. Its close button dispatches "close".
class RainbowInfoWindow : public KalvoWindow {
public:
    static constexpr double BAND_WIDTH = 256;
    static constexpr double BAND_HEIGHT = 20;
    static constexpr int BANDS = 7;

    RainbowInfoWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The colour of the band at the given step (0 to 255) of its ramp.
    static uint32_t bandColor(int band, int step);

protected:
    void createChildren() override;
};

}  // namespace kalvo
