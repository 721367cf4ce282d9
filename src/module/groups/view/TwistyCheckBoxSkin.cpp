/*
 * Paints a rounded square with a triangular mark, both chosen by the skin state of the owning
 * Button. The state is read anew at each draw and gives the fill colour, the angle and the opacity
 * of the mark.
 */
#include "module/groups/view/TwistyCheckBoxSkin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/controls/Button.h"

namespace kalvo::groups {

double TwistyCheckBoxSkin::markRotation(std::string_view state) {
    if (state == "up") return -90;
    if (state == "upAndSelected" || state == "overAndSelected" || state == "downAndSelected") return 0;
    return 0;
}

uint32_t TwistyCheckBoxSkin::fillColor(std::string_view state) {
    return state == "over" || state == "overAndSelected" ? OVER_FILL : DRAWN_FILL;
}

void TwistyCheckBoxSkin::draw(double w, double h) {
    auto* box = dynamic_cast<platform::Button*>(owner());
    drawnState_ = box ? box->skinState() : Text("up");
    // This view points into drawnState_, which must not be reassigned before drawing ends.
    const std::string_view state = drawnState_.view();
    auto& g = graphics();
    // A zero width or height falls back to SIZE.
    const double side = std::min(w, h) > 0 ? std::min(w, h) : SIZE;
    g.beginFill(fillColor(state), 1);
    g.drawRoundRect(0, 0, side, side, 4, 4);
    g.endFill();
    // A triangle pointing down about the centre, turned by the state's rotation.
    const double c = side / 2, r = side * 0.3;
    // With side 20, c is 10 and the tip lies 4.8 below it; at -90 degrees it moves to (14.8, 10),
    // pointing right.
    const double a = markRotation(state) * std::numbers::pi / 180;
    const double points[3][2] = {{-r, -r * 0.6}, {r, -r * 0.6}, {0, r * 0.8}};
    g.beginFill(MARK_COLOR, state.starts_with("disabled") ? 0.5 : 1);
    for (int i = 0; i < 3; ++i) {
        const double x = c + points[i][0] * std::cos(a) - points[i][1] * std::sin(a);
        const double y = c + points[i][0] * std::sin(a) + points[i][1] * std::cos(a);
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
    g.endFill();
}

}  // namespace kalvo::groups
