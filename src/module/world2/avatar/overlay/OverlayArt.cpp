/*
 * Draws the overlay pictures with vector commands. The still icons are drawn once in their
 * constructors, while the animated clips hand drawFrames a function that paints one frame from its
 * number. No frame builds on the one before it, so a clip can be stopped, restarted or sent to
 * another frame freely.
 */
#include "module/world2/avatar/overlay/OverlayArt.h"

#include <cmath>

#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

// The disc stays 1 pixel clear of the box: a side of 24 gives a radius of 11. The fill is closed
// here, so callers begin their own for the mark on top.
void roundBadge(Graphics& g, double side, uint32_t color) {
    drawArtFrameBox(g, side, side);
    g.beginFill(color);
    g.drawCircle(side / 2, side / 2, side / 2 - 1);
    g.endFill();
}

// Draws each frame of an animation when it is entered: draw(g, frame) for frames 1 to n.
template <class Draw>
void drawFrames(MovieClip& clip, int frames, Draw draw) {
    clip.setTotalFrames(frames);
    // Frames count from 1 but addFrameScript is given an index from 0. Each script holds its own
    // copy of draw and frame, as it runs long after this function has returned.
    for (int frame = 1; frame <= frames; ++frame)
        clip.addFrameScript(frame - 1, [draw, frame](MovieClip& self) {
            self.graphics().clear();
            draw(self.graphics(), frame);
        });
}

// Two circles side by side form the top and a triangle the point. For size 16 around 0,0 the
// circles have radius 4 at x -4 and 4, and the triangle narrows from 16 wide at y -1 to its tip at
// y 8.
void heart(Graphics& g, double cx, double cy, double size, uint32_t color) {
    g.beginFill(color);
    g.drawCircle(cx - size / 4, cy - size / 8, size / 4);
    g.drawCircle(cx + size / 4, cy - size / 8, size / 4);
    g.moveTo(cx - size / 2, cy - size / 16);
    g.lineTo(cx + size / 2, cy - size / 16);
    g.lineTo(cx, cy + size / 2);
    g.lineTo(cx - size / 2, cy - size / 16);
    g.endFill();
}

}  // namespace

HighestPrestigeIcon::HighestPrestigeIcon() {
    roundBadge(graphics(), SIZE, COLOR);
    graphics().beginFill(0xFFFFFF);
    graphics().drawCircle(SIZE / 2, SIZE / 2 - 3, 3);
    graphics().drawEllipse(SIZE / 2 - 5, SIZE / 2 + 1, 10, 6);
    graphics().endFill();
}

HighestHomeValueIcon::HighestHomeValueIcon() {
    Graphics& g = graphics();
    roundBadge(g, SIZE, COLOR);
    // A house: roof and body.
    g.beginFill(0xFFFFFF);
    g.moveTo(SIZE / 2, 6);
    g.lineTo(SIZE - 7, SIZE / 2);
    g.lineTo(7, SIZE / 2);
    g.lineTo(SIZE / 2, 6);
    g.drawRect(10, SIZE / 2, SIZE - 20, SIZE / 2 - 7);
    g.endFill();
}

HighestLevel::HighestLevel() {
    drawArtFrameBox(graphics(), SIZE, SIZE);
    drawArtStar(graphics(), SIZE, COLOR);
}

AvatarInfoPanel_zzzAni::AvatarInfoPanel_zzzAni() {
    drawFrames(*this, FRAMES, [](Graphics& g, int frame) {
        // Multiplying before the integer division matters: the result steps through 0, 1 and 2 as
        // the clip runs, giving one to three marks. It cannot reach 3, because frame - 1 is less
        // than FRAMES.
        const int marks = 1 + (frame - 1) * 3 / FRAMES;
        drawArtFrameBox(g, 24, 24);
        g.lineStyle(1.5, 0x4A6FA5);
        for (int i = 0; i < marks; ++i) {
            // Each further mark is larger and stands higher to the right: the first is 4 wide at
            // 2,16, the second 6 wide at 9,7.
            const double s = 4 + 2 * i, x = 2 + 7 * i, y = 20 - 7 * i - s;
            g.moveTo(x, y);
            g.lineTo(x + s, y);
            g.lineTo(x, y + s);
            g.lineTo(x + s, y + s);
        }
    });
}

KissOverlay_HerzPfeil::KissOverlay_HerzPfeil() {
    drawFrames(*this, FRAMES, [](Graphics& g, int frame) {
        // Runs from exactly 0 on the first frame to 1 on the last, which needs at least two
        // frames.
        const double t = double(frame - 1) / (FRAMES - 1);
        drawArtFrameBox(g, 40, 36);
        // The sine makes one beat: size 20 at both ends, 26 halfway.
        heart(g, 20, 16, 20 + 6 * std::sin(t * M_PI), HEART_COLOR);
        // The arrow crosses from the lower left to the upper right.
        g.lineStyle(2, 0x6B4226);
        // The arrow's front end travels from 0,30 to 40,6, with its tail 14 to the left and 10
        // below.
        const double x = 40 * t;
        g.moveTo(x - 14, 30 - 24 * t + 10);
        g.lineTo(x, 30 - 24 * t);
    });
}

AnimationRouletteWin::AnimationRouletteWin() {
    drawFrames(*this, FRAMES, [](Graphics& g, int frame) {
        const double t = double(frame - 1) / (FRAMES - 1);
        for (int i = 0; i < 6; ++i) {
            // Straight up is -pi/2 because y grows downwards. The six chips fan out around it,
            // 0.35 radians apart, from -0.875 to 0.875.
            const double angle = -M_PI / 2 + (i - 2.5) * 0.35;
            // The chips fly from 8 to 48 pixels off the origin while their opacity drops from 1 to
            // 0.3.
            const double r = 8 + 40 * t;
            g.beginFill(CHIP_COLOR, 1 - 0.7 * t);
            g.drawCircle(r * std::cos(angle), r * std::sin(angle), 5);
            g.endFill();
        }
    });
}

}  // namespace kalvo
