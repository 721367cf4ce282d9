/*
 * Computes sizes and positions for two kinds of layout: a box that lines children up along one
 * axis, and a canvas that places each child on its own. The measure functions report preferred and
 * least sizes, and the layout functions turn a given size into setActualSize and move calls on the
 * children. Axis lets the same arithmetic serve width and height, and NaN stands for a value that
 * is not set. Nothing is kept between calls.
 */
#include "platform/ui/containers/ContainerLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

namespace {

// Picks the horizontal or vertical side of each size property, so the code below is written once
// for both axes.
struct Axis {
    bool horizontal;
    double explicitSize(const UIComponent& c) const { return horizontal ? c.explicitWidth() : c.explicitHeight(); }
    double percent(const UIComponent& c) const { return horizontal ? c.percentWidth() : c.percentHeight(); }
    double preferred(const UIComponent& c) const {
        return horizontal ? c.getExplicitOrMeasuredWidth() : c.getExplicitOrMeasuredHeight();
    }
    double min(const UIComponent& c) const { return horizontal ? c.minWidth() : c.minHeight(); }
    double max(const UIComponent& c) const { return horizontal ? c.maxWidth() : c.maxHeight(); }
    // What a child asks for at the least: its minimum when sized by percent, else its size.
    double least(const UIComponent& c) const { return std::isnan(percent(c)) ? preferred(c) : min(c); }
    // The minimum is applied last and wins a conflict: with a minimum of 50 and a maximum of 30
    // the result is 50. std::clamp would be undefined for such bounds.
    double clamp(const UIComponent& c, double v) const { return std::max(min(c), std::min(max(c), v)); }
};

// Zero is a set value; only NaN means absent.
bool isSet(double v) {
    return !std::isnan(v);
}

double constraint(const UIComponent& c, std::string_view name, bool constraints = true) {
    // With constraints off the styles are not even read, and the callers see every constraint as
    // absent.
    return constraints ? c.getStyleNumber(name) : UIComponent::NaN;
}

// Percent children of one axis share room: proportionally when the percents reach 100,
// else each takes its percent of the room; a child held at its minimum or maximum leaves the
// rest to the others.
std::vector<double> sharePercents(const std::vector<UIComponent*>& kids, const Axis& a, double room) {
    std::vector<double> size(kids.size(), 0);
    std::vector<bool> fixed(kids.size(), false);
    double total = 0;
    for (UIComponent* c : kids) total += std::max(0.0, a.percent(*c));
    // Also covers an empty list and children that all have 0 percent; this keeps the divisions
    // below away from a zero total.
    if (total <= 0) return size;
    // Below 100 each child is worked out alone: 30 and 20 percent of 400 give 120 and 80, and 200
    // stays free. Room gained or lost at a limit is not passed on to the others.
    if (total < 100) {
        for (std::size_t i = 0; i < kids.size(); ++i)
            size[i] = a.clamp(*kids[i], room * std::max(0.0, a.percent(*kids[i])) / 100);
        return size;
    }
    double left = room;
    double freePercent = total;
    // Three children of 50 percent in a room of 300 would get 100 each. If the first has a minimum
    // of 160, it is fixed there, leaving 140 and 100 percent, so the next pass gives the others 70
    // each. Each restart fixes one more child, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (fixed[i]) continue;
            double p = std::max(0.0, a.percent(*kids[i]));
            // Fixed children may have used more than the room; the others then start from 0
            // instead of a negative share.
            double want = freePercent > 0 ? std::max(0.0, left) * p / freePercent : 0;
            double got = a.clamp(*kids[i], want);
            // The exact comparison works because clamp returns the wanted value itself when it
            // lies within the limits.
            if (got != want) {
                size[i] = got;
                fixed[i] = true;
                left -= got;
                freePercent -= p;
                again = true;
                break;  // share the rest again without it
            }
            size[i] = want;
        }
    }
    return size;
}

}  // namespace

// Keeps the display order and drops display objects that are not components. The pointers are not
// owning, so they are good only as long as the children live.
std::vector<UIComponent*> layoutChildren(const std::vector<DisplayObjectPtr>& children) {
    std::vector<UIComponent*> out;
    for (const DisplayObjectPtr& child : children)
        if (auto* c = dynamic_cast<UIComponent*>(child.get()); c && c->includeInLayout()) out.push_back(c);
    return out;
}

double alignmentOf(const UIComponent& c, std::string_view style) {
    Value v = c.getStyle(style);
    // A style that is missing, not text or not a known word aligns to the start. The words of both
    // axes are accepted for either one.
    if (!v.isText()) return 0;
    const Text& t = v.asText();
    if (t == Text("center") || t == Text("middle")) return 0.5;
    if (t == Text("right") || t == Text("bottom")) return 1;
    return 0;
}

ContentSize measureBox(const std::vector<UIComponent*>& kids, const BoxSettings& s) {
    const Axis mainAxis{s.direction == BoxDirection::Horizontal};
    const Axis crossAxis{!mainAxis.horizontal};
    double main = 0, minMain = 0, cross = 0, minCross = 0;
    for (UIComponent* c : kids) {
        // Sizes add up along the main axis, while the largest child decides the cross axis. Widths
        // of 50 and 70 in a row with a gap of 10 and paddings of 5 give 50 + 70 + 10 + 10 = 140.
        main += mainAxis.preferred(*c);
        minMain += mainAxis.least(*c);
        cross = std::max(cross, crossAxis.preferred(*c));
        minCross = std::max(minCross, crossAxis.least(*c));
    }
    // The test for no children is needed because size() - 1 is unsigned and would wrap to a huge
    // count.
    const double gaps = kids.empty() ? 0 : s.gap * static_cast<double>(kids.size() - 1);
    main += gaps;
    minMain += gaps;
    const double padW = s.paddingLeft + s.paddingRight, padH = s.paddingTop + s.paddingBottom;
    if (mainAxis.horizontal) return {main + padW, cross + padH, minMain + padW, minCross + padH};
    return {cross + padW, main + padH, minCross + padW, minMain + padH};
}

void layoutBox(const std::vector<UIComponent*>& kids, const BoxSettings& s, double width, double height) {
    const Axis mainAxis{s.direction == BoxDirection::Horizontal};
    const Axis crossAxis{!mainAxis.horizontal};
    const double viewW = std::max(0.0, width - s.paddingLeft - s.paddingRight);
    const double viewH = std::max(0.0, height - s.paddingTop - s.paddingBottom);
    const double mainRoom = mainAxis.horizontal ? viewW : viewH;
    const double crossRoom = mainAxis.horizontal ? viewH : viewW;

    std::vector<UIComponent*> flexible;
    double fixedTotal = kids.empty() ? 0 : s.gap * static_cast<double>(kids.size() - 1);
    for (UIComponent* c : kids) {
        // Children with a percent wait until the fixed sizes and gaps are known, since they share
        // what those leave.
        if (isSet(mainAxis.percent(*c)))
            flexible.push_back(c);
        else
            fixedTotal += mainAxis.preferred(*c);
    }
    // The room can be negative when the fixed children overflow; the shares then fall to each
    // child's lower limit.
    std::vector<double> shares = sharePercents(flexible, mainAxis, mainRoom - fixedTotal);

    std::vector<double> mainSize(kids.size()), crossSize(kids.size());
    double used = kids.empty() ? 0 : s.gap * static_cast<double>(kids.size() - 1);
    // f advances only at percent children. It matches the right share because flexible was filled
    // in the same order with the same test.
    for (std::size_t i = 0, f = 0; i < kids.size(); ++i) {
        UIComponent& c = *kids[i];
        mainSize[i] = isSet(mainAxis.percent(c)) ? shares[f++] : mainAxis.preferred(c);
        double crossPercent = crossAxis.percent(c);
        // On the cross axis children do not compete, so a percent is taken of the full room.
        crossSize[i] =
            isSet(crossPercent) ? crossAxis.clamp(c, crossRoom * crossPercent / 100) : crossAxis.preferred(c);
        used += mainSize[i];
    }
    const double mainAlign = mainAxis.horizontal ? s.horizontalAlign : s.verticalAlign;
    const double crossAlign = mainAxis.horizontal ? s.verticalAlign : s.horizontalAlign;
    // A room of 300 with 180 used and a centre alignment starts at 60. When the children overflow,
    // the leftover counts as 0, so they start at the padding and run out at the end instead of at
    // both sides.
    double at = std::max(0.0, mainRoom - used) * mainAlign;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        UIComponent& c = *kids[i];
        const double crossAt = std::max(0.0, crossRoom - crossSize[i]) * crossAlign;
        if (mainAxis.horizontal) {
            c.setActualSize(mainSize[i], crossSize[i]);
            c.move(s.paddingLeft + at, s.paddingTop + crossAt);
        } else {
            c.setActualSize(crossSize[i], mainSize[i]);
            c.move(s.paddingLeft + crossAt, s.paddingTop + at);
        }
        at += mainSize[i] + s.gap;
    }
}

ContentSize measureCanvas(const std::vector<UIComponent*>& kids, bool constraints) {
    ContentSize out;
    for (UIComponent* c : kids) {
        for (bool horizontal : {true, false}) {
            const Axis a{horizontal};
            const double start = constraint(*c, horizontal ? "left" : "top", constraints);
            const double end = constraint(*c, horizontal ? "right" : "bottom", constraints);
            const double center = constraint(*c, horizontal ? "horizontalCenter" : "verticalCenter", constraints);
            const double pos = horizontal ? c->x() : c->y();
            // The smallest view that holds the child. A centred child needs twice its offset: size
            // 100 with offset 20 needs 140, where it lies from 40 to 140. Otherwise the insets add
            // up: left 10, width 50 and right 20 need 80. The child's own position counts only
            // when neither edge is set.
            auto extent = [&](double size) {
                if (isSet(center)) return size + 2 * std::abs(center);
                return (isSet(start) ? start : (isSet(end) ? 0 : pos)) + size + (isSet(end) ? end : 0);
            };
            double& pref = horizontal ? out.width : out.height;
            double& least = horizontal ? out.minWidth : out.minHeight;
            pref = std::max(pref, extent(a.preferred(*c)));
            least = std::max(least, extent(a.least(*c)));
        }
    }
    return out;
}

void layoutCanvas(const std::vector<UIComponent*>& kids, double width, double height, bool constraints) {
    for (UIComponent* c : kids) {
        double size[2], place[2];
        for (int i = 0; i < 2; ++i) {
            const bool horizontal = i == 0;
            const Axis a{horizontal};
            const double room = horizontal ? width : height;
            const double start = constraint(*c, horizontal ? "left" : "top", constraints);
            const double end = constraint(*c, horizontal ? "right" : "bottom", constraints);
            const double center = constraint(*c, horizontal ? "horizontalCenter" : "verticalCenter", constraints);
            double s;
            // Two set edges stretch the child unless it has an explicit size: a room of 400 with
            // left 10 and right 30 gives 360. This comes before a percent. With only left 10, 50
            // percent gives (400 - 10) / 2 = 195.
            if (isSet(start) && isSet(end) && !isSet(a.explicitSize(*c)))
                s = a.clamp(*c, room - start - end);
            else if (isSet(a.percent(*c)))
                s = a.clamp(*c, (room - (isSet(start) ? start : 0) - (isSet(end) ? end : 0)) * a.percent(*c) / 100);
            else
                s = a.preferred(*c);
            double p;
            // The centre wins over the edges, and the start edge over the end edge. A child
            // stretched between two edges but held at its maximum therefore stays at the start.
            if (isSet(center))
                p = (room - s) / 2 + center;
            else if (isSet(start))
                p = start;
            else if (isSet(end))
                p = room - end - s;
            else
                p = horizontal ? c->x() : c->y();
            // Insets larger than the room can make the size negative, for example 20 - 10 - 30 =
            // -20.
            size[i] = std::max(0.0, s);
            place[i] = p;
        }
        // Both axes are worked out before this, because each call takes the horizontal and
        // vertical value together.
        c->setActualSize(size[0], size[1]);
        c->move(place[0], place[1]);
    }
}

}  // namespace kalvo::platform
