/*
 * Turns a toggle button into a check box by replacing its state names, its measurement, its label
 * position and its drawing. The base button keeps the selected flag; skinState turns the base's
 * name for it into the kit's, and drawOwnSkin picks its colours from that name.
 */
#include "uikit/view/controls/CheckBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/TextField.h"
#include "platform/ui/controls/ControlSupport.h"

namespace kalvo {

CheckBox::CheckBox() {
    setToggle(true);
}

Text CheckBox::skinState() const {
    const Text state = platform::Button::skinState();
    if (!selected()) return state;
    // "selectedOver" reads "overAndSelected".
    std::string name(state.view().substr(8));
    // The cut at 8 drops "selected" and leaves "Over", whose first letter is lowered by its ASCII
    // distance. This relies on the base prefixing every selected state that way.
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return Text(name + "AndSelected");
}

void CheckBox::measure() {
    platform::Button::measure();
    const auto& field = textField();
    const bool hasLabel = !label().empty();
    const double labelW = hasLabel ? std::ceil(field->textWidth()) + 2 * platform::TextField::kGutter : 0;
    const double labelH = hasLabel ? std::ceil(field->textHeight()) + 2 * platform::TextField::kGutter : 0;
    const double w = BOX_SIZE + (hasLabel ? LABEL_GAP + labelW : 0);
    const double h = std::max(BOX_SIZE, labelH);
    setMeasuredWidth(w);
    setMeasuredHeight(h);
    // The minimum equals the measured size, so a layout that respects minimums does not squeeze
    // the label.
    setMeasuredMinWidth(w);
    setMeasuredMinHeight(h);
}

void CheckBox::updateDisplayList(double w, double h) {
    platform::Button::updateDisplayList(w, h);
    // The label starts right of the box, not centred as on a button.
    const auto& field = textField();
    // Must follow the base pass, which places the label in its own way.
    field->setX(BOX_SIZE + LABEL_GAP);
    field->setY(std::round((h - field->height()) / 2));
}

void CheckBox::drawOwnSkin(double w, double h) {
    platform::Graphics& g = graphics();
    const Text state = skinState();
    const std::string_view s = state.view();
    const double top = std::round((h - BOX_SIZE) / 2);
    // The whole control takes the pointer, the label too.
    g.beginFill(0, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    const double alpha = enabled() ? 1 : 0.5;
    g.beginFill(platform::styleColor(*this, "borderColor", 0x666666), alpha);
    g.drawRect(0, top, BOX_SIZE, BOX_SIZE);
    g.endFill();
    uint32_t fill = 0xFFFFFF;
    // Matching the prefix covers the plain and the selected state at once. Up and disabled keep
    // the white fill; disabled differs by its alpha.
    if (s.starts_with("over"))
        fill = platform::styleColor(*this, "rollOverColor", 0xDDEEFF);
    else if (s.starts_with("down"))
        fill = platform::styleColor(*this, "selectionColor", 0xAACCEE);
    g.beginFill(fill, alpha);
    g.drawRect(1, top + 1, BOX_SIZE - 2, BOX_SIZE - 2);
    g.endFill();
    if (!selected()) return;
    g.beginFill(platform::styleColor(*this, "iconColor", 0x2B333C), alpha);
    // With a 14 pixel box the mark is a 6 x 6 square, 4 pixels in from each edge.
    g.drawRect(4, top + 4, BOX_SIZE - 8, BOX_SIZE - 8);
    g.endFill();
}

}  // namespace kalvo
