/*
 * Draws colour ramps as plain filled rectangles, each running from black at the left to its full
 * colour at the right. bandColor works out one cell, and createChildren paints all 7 * 256 of them
 * into a single child.
 */
#include "module/guimanager/view/RainbowInfoWindow.h"

#include "module/guimanager/GuiManager.texts.h"
#include "platform/display/Shape.h"

namespace kalvo {

namespace {

// Red, yellow, green, cyan, blue, magenta at full strength, then white for the grey ramp.
constexpr uint32_t kBandTops[RainbowInfoWindow::BANDS] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                                          0x0000FF, 0xFF00FF, 0xFFFFFF};

}  // namespace

RainbowInfoWindow::RainbowInfoWindow() {
    setShowCloseButton(true);
    setAutomationName(Text("rainbowInfoWindow"));
    setTitle(texts::toolbar::rainbowInfoTitle());
    setWidth(BAND_WIDTH + 40);
    setHeight(BAND_HEIGHT * BANDS + 80);
}

// Each channel is scaled on its own: yellow 0xFFFF00 at step 128 gives 255 * 128 / 255 = 128, so
// 0x808000. A step above 255 would spill into the next channel; band 7 wraps round to red.
uint32_t RainbowInfoWindow::bandColor(int band, int step) {
    const uint32_t top = kBandTops[band % BANDS];
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const uint32_t channel = (top >> shift) & 0xFF;
        out |= (channel * static_cast<uint32_t>(step) / 255u) << shift;
    }
    return out;
}

void RainbowInfoWindow::createChildren() {
    KalvoWindow::createChildren();
    auto bands = std::make_shared<platform::UIComponent>();
    bands->setWidth(BAND_WIDTH);
    bands->setHeight(BAND_HEIGHT * BANDS);
    auto& g = bands->graphics();
    for (int band = 0; band < BANDS; ++band)
        for (int step = 0; step < 256; ++step) {
            g.beginFill(bandColor(band, step));
            g.drawRect(step * BAND_WIDTH / 256, band * BAND_HEIGHT, BAND_WIDTH / 256, BAND_HEIGHT);
            g.endFill();
        }
    addChild(bands);
}

}  // namespace kalvo
