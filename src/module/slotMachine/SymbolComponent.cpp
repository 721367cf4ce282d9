/*
 * Draws the reel's pictures as plain vector shapes and builds the strip from the PICTURES table.
 * createChildren runs drawSymbol once for each row; after that the pictures are only held, and
 * nothing here redraws them.
 */
#include "module/slotMachine/SymbolComponent.h"

#include "platform/display/Graphics.h"

namespace kalvo {

namespace {

// Each symbol's colour on the strip.
uint32_t colourOf(std::string_view symbol) {
    if (symbol == "BAR") return 0x222222;
    if (symbol == "PLUM") return 0x7B2D8E;
    if (symbol == "ORANGE") return 0xF28C1E;
    if (symbol == "CHERRY") return 0xD0112B;
    if (symbol == "SEVEN") return 0x1E5FD0;
    // Also the answer for an unknown name, which drawSymbol then gives the circle.
    return 0xE8C21A;  // BELL
}

}  // namespace

void SymbolComponent::drawSymbol(platform::Graphics& g, std::string_view symbol) {
    const double s = SymbolComponent::PICTURE_SIZE;
    g.clear();
    g.beginFill(colourOf(symbol));
    if (symbol == "BAR")
        g.drawRoundRect(4, s / 2 - 10, s - 8, 20, 6);
    else if (symbol == "SEVEN") {
        g.moveTo(10, 8);
        g.lineTo(s - 10, 8);
        g.lineTo(s / 2 - 2, s - 6);
        g.lineTo(s / 2 - 14, s - 6);
        g.lineTo(s - 24, 18);
        g.lineTo(10, 18);
    } else if (symbol == "BELL")
        g.drawRoundRect(12, 8, s - 24, s - 16, 18);
    else
        g.drawCircle(s / 2, s / 2 + 2, s / 2 - 8);
    g.endFill();
}

SymbolComponent::SymbolComponent() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void SymbolComponent::createChildren() {
    UIComponent::createChildren();
    // The last three rows repeat the first three 360 lower (-395 and -35 are both PLUM), so the
    // symbols recur after six rows.
    for (std::size_t i = 0; i < PICTURES.size(); ++i) {
        auto picture = std::make_shared<platform::Shape>();
        picture->setName(Text(PICTURES[i].name));
        drawSymbol(picture->graphics(), PICTURES[i].symbol);
        picture->setX(13);
        picture->setY(PICTURES[i].offset);
        addChild(picture);
        // Moved last, because the setup and addChild above still need the pointer.
        pictures_[i] = std::move(picture);
    }
}

}  // namespace kalvo
