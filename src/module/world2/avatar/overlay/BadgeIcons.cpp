/*
 * Draws round badges, a cup and a ring of moving sparks with vector commands. The BadgeIcon
 * constructor does the drawing for the whole badge family; a BadgePicture adds only a name, a
 * colour and a mark number as template arguments. Badges and cup are drawn once on construction,
 * while the sparks are painted anew by a script on each frame.
 */
#include "module/world2/avatar/overlay/BadgeIcons.h"

#include <cmath>
#include <numbers>

#include "uikit/view/images/KitArt.h"

namespace kalvo {

BadgeIcon::BadgeIcon(uint32_t color, int mark) : color_(color) {
    Graphics& g = graphics();
    drawArtFrameBox(g, SIZE, SIZE);
    g.beginFill(color);
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2 - 1);
    g.endFill();
    g.beginFill(0xFFFFFF);
    switch (mark) {
        case 0:
            g.drawCircle(SIZE / 2, SIZE / 2, 3);
            break;
        case 1:
            g.drawRect(6, SIZE / 2 - 2, SIZE - 12, 4);
            break;
        case 2:
            g.drawCircle(SIZE / 2, SIZE / 2, 6);
            g.endFill();
            // The smaller disc in the badge colour covers the middle of the white one, leaving a
            // ring 3 wide.
            g.beginFill(color);
            g.drawCircle(SIZE / 2, SIZE / 2, 3);
            break;
        case 3:
            g.drawCircle(SIZE / 2 - 4, SIZE / 2, 2.5);
            g.drawCircle(SIZE / 2 + 4, SIZE / 2, 2.5);
            break;
        // Any number outside 0 to 3 ends here too.
        default:
            g.moveTo(SIZE / 2, 6);
            g.lineTo(SIZE - 6, SIZE - 7);
            g.lineTo(6, SIZE - 7);
            g.lineTo(SIZE / 2, 6);
            break;
    }
    g.endFill();
}

template <const char* Name, uint32_t Color, int Mark>
const ClassInfo& BadgePicture<Name, Color, Mark>::classInfoStatic() {
    return kitArtInfo<BadgePicture>(Name, BadgeIcon::classInfoStatic());
}

// The body of classInfoStatic is visible only in this file, so each argument set behind a header
// alias needs its instantiation here, with the same colour and mark, or the program does not link.
template class BadgePicture<kEventPictureName, 0xE0662A, 0>;
template class BadgePicture<kSubSpieleName, 0x2A7DE0, 1>;
template class BadgePicture<kRouletteChipsStapel1Name, 0xC42A2A, 2>;
template class BadgePicture<kRouletteChipsStapel2Name, 0xA8122A, 3>;
template class BadgePicture<kRouletteChipsStapel3Name, 0x7E0A1C, 4>;
template class BadgePicture<kTelefonName, 0x2AA85A, 1>;
template class BadgePicture<kWebcamName, 0x5A2AA8, 2>;
template class BadgePicture<kWebcamTeleName, 0x2AA8A0, 3>;

WinnerSymbol::WinnerSymbol() {
    Graphics& g = graphics();
    drawArtFrameBox(g, SIZE, SIZE);
    g.beginFill(COLOR);
    g.moveTo(5, 3);
    g.lineTo(SIZE - 5, 3);
    g.lineTo(SIZE / 2 + 3, SIZE * 0.6);
    g.lineTo(SIZE / 2 - 3, SIZE * 0.6);
    g.lineTo(5, 3);
    g.drawRect(SIZE / 2 - 2, SIZE * 0.6, 4, 6);
    g.drawRect(8, SIZE - 6, SIZE - 16, 4);
    g.endFill();
}

ChangeDressAnimation::ChangeDressAnimation() {
    setTotalFrames(FRAMES);
    for (int frame = 1; frame <= FRAMES; ++frame)
        addFrameScript(frame - 1, [frame](MovieClip& self) {
            Graphics& g = self.graphics();
            // Without this the sparks of earlier frames would stay and pile up.
            g.clear();
            drawArtFrameBox(g, SIZE, SIZE);
            g.beginFill(COLOR, 0.8);
            for (int spark = 0; spark < 6; ++spark) {
                // Sparks stand 60 degrees apart and each frame turns them by 30. Frame 12 adds a
                // full turn, so going on to frame 1 is one more equal step and the loop shows no
                // jump.
                const double angle = 2 * std::numbers::pi * (spark / 6.0 + frame / static_cast<double>(FRAMES));
                g.drawCircle(SIZE / 2 + std::cos(angle) * SIZE / 3, SIZE / 2 + std::sin(angle) * SIZE / 3, 6);
            }
            g.endFill();
        });
}

}  // namespace kalvo
