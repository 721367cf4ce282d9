/*
 * Draws the home-value house as a still icon on a disc and as a clip of FRAMES pictures. Both go
 * through drawHouse and share one house colour; the clip redraws itself from a script on each
 * frame.
 */
#include "uikit/view/images/HomeValueArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/events/Event.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

// A house whose body is w wide, its lower left corner at (x, bottom).
void drawHouse(Graphics& g, double x, double bottom, double w, uint32_t color) {
    // The roof adds half of w above the walls, so the house is 1.1 w high, and its eaves reach
    // 0.15 w past both sides. For w = 12 the walls are 7.2 high and the roof 6.
    const double body = w * 0.6;
    g.beginFill(color);
    g.drawRect(x, bottom - body, w, body);
    g.endFill();
    g.beginFill(color);
    drawArtPolygon(
        g, {{x - w * 0.15, bottom - body}, {x + w / 2, bottom - body - w * 0.5}, {x + w * 1.15, bottom - body}});
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawRect(x + w * 0.4, bottom - w * 0.35, w * 0.2, w * 0.35);
    g.endFill();
}

}  // namespace

RewardIconHomeValue::RewardIconHomeValue() {
    auto& g = graphics();
    g.lineStyle(1, 0xA07A10);
    g.beginFill(DISC_COLOR);
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2 - 0.5);
    g.endFill();
    g.lineStyle();
    drawHouse(g, SIZE * 0.3, SIZE * 0.78, SIZE * 0.4, HOUSE_COLOR);
}

HomeValueAnimation::HomeValueAnimation() {
    setTotalFrames(FRAMES);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        // Script indexes start at 0, frame numbers at 1.
        addFrameScript(frame - 1, [frame](MovieClip& clip) {
            auto& self = static_cast<HomeValueAnimation&>(clip);
            self.drawFrame(frame);
            if (frame < FRAMES) return;
            // Stops before dispatching, so a listener that restarts the clip is not overruled.
            self.stop();
            self.dispatchEvent(std::make_shared<Event>(Text(ANIMATION_COMPLETE)));
        });
    }
    drawFrame(1);
}

void HomeValueAnimation::drawFrame(int frame) {
    auto& g = graphics();
    g.clear();
    drawArtFrameBox(g, WIDTH, HEIGHT);
    // Runs from 0 on frame 1 to 1 on the last frame; FRAMES must stay above 1 for the division.
    const double t = static_cast<double>(frame - 1) / (FRAMES - 1);
    // The glow widens and fades; the house swells once and settles.
    const double glow = 12 + 14 * t;
    g.beginFill(GLOW_COLOR, 0.9 * (1 - t) + 0.1);
    g.drawCircle(WIDTH / 2, HEIGHT / 2, glow);
    g.endFill();
    // Half a sine wave: 24 wide at both ends, about 31 in the middle.
    const double house = 24 * (1 + 0.3 * std::sin(t * std::numbers::pi));
    drawHouse(g, (WIDTH - house) / 2, HEIGHT / 2 + house * 0.5, house, RewardIconHomeValue::HOUSE_COLOR);
}

}  // namespace kalvo
