/*
 * Turns presses, drags and assigned values into one clamped scroll position and draws the thumb
 * from it. A single listener on the bar sorts presses by target into line steps, page steps or a
 * thumb drag, and all of these go through scrollTo, which moves the position and dispatches the
 * event. Assigned positions and ranges bypass scrollTo and so stay silent. The thumb's length and
 * offset are computed on demand from range, page and bar size, so placeThumb has to run after any
 * of these change.
 */
#include "platform/ui/containers/ScrollBar.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/ui/containers/ScrollEvent.h"
#include "platform/ui/skins/ProgrammaticSkin.h"

namespace kalvo::platform {

// --- parts

void ScrollBarPart::updateDisplayList(double w, double h) {
    graphics().clear();
    drawButtonSkin(graphics(), *this, "upSkin", w, h);
}

void ScrollArrow::updateDisplayList(double w, double h) {
    ScrollBarPart::updateDisplayList(w, h);
    // A small triangle in the text colour, pointing along the bar.
    Graphics& g = graphics();
    // The triangle is half as deep as it is wide. In a 16 by 16 down arrow s is 4: the base runs
    // from 4 to 12 at y 6 and the tip is at y 10. A towards_ of -1 mirrors it.
    const double cx = w / 2, cy = h / 2, s = std::min(w, h) / 4;
    std::vector<uint32_t> color = colorsOf(getStyle("color"));
    g.beginFill(color.empty() ? 0 : color.front());
    if (direction_ == ScrollBarDirection::Vertical) {
        g.moveTo(cx - s, cy - towards_ * s / 2);
        g.lineTo(cx + s, cy - towards_ * s / 2);
        g.lineTo(cx, cy + towards_ * s / 2);
    } else {
        g.moveTo(cx - towards_ * s / 2, cy - s);
        g.lineTo(cx - towards_ * s / 2, cy + s);
        g.lineTo(cx + towards_ * s / 2, cy);
    }
    g.endFill();
}

// --- the bar

ScrollBar::ScrollBar(ScrollBarDirection direction) : direction_(direction) {
    addEventListener(Text(MouseEvent::MOUSE_DOWN), [this](Event& e) {
        onPress(static_cast<MouseEvent&>(e));
    }).detach();  // the bar's own registration
}

const char* ScrollBar::directionName() const {
    return direction_ == ScrollBarDirection::Vertical ? ScrollEvent::VERTICAL : ScrollEvent::HORIZONTAL;
}

void ScrollBar::createChildren() {
    upArrow_ = std::make_shared<ScrollArrow>(direction_, -1);
    downArrow_ = std::make_shared<ScrollArrow>(direction_, 1);
    thumb_ = std::make_shared<ScrollThumb>();
    for (const auto& part :
         {std::static_pointer_cast<ScrollBarPart>(upArrow_), std::static_pointer_cast<ScrollBarPart>(downArrow_),
          std::static_pointer_cast<ScrollBarPart>(thumb_)})
        addChild(part);
}

void ScrollBar::measure() {
    // Two arrows and the shortest thumb along the bar.
    const double len = 2 * THICKNESS + MIN_THUMB_LENGTH;
    setMeasuredWidth(direction_ == ScrollBarDirection::Vertical ? THICKNESS : len);
    setMeasuredHeight(direction_ == ScrollBarDirection::Vertical ? len : THICKNESS);
    setMeasuredMinWidth(measuredWidth());
    setMeasuredMinHeight(measuredHeight());
}

double ScrollBar::trackLength() const {
    // A bar shorter than its two arrows has no track, not a negative one.
    return std::max(0.0, length() - 2 * THICKNESS);
}

double ScrollBar::thumbLength() const {
    const double range = maxScrollPosition_ - minScrollPosition_;
    const double track = trackLength();
    // Nothing to scroll or no room gives 0, which placeThumb takes as the sign to hide the thumb
    // and onPress as the sign to ignore the track.
    if (!(range > 0) || track <= 0) return 0;
    // The page is compared with the whole content, range plus page: a track of 168, a page of 100
    // and a range of 300 give 168 * 100 / 400 = 42. Without a page the minimum length is used, and
    // a track shorter than the minimum caps the thumb.
    double len = pageSize_ > 0 ? track * pageSize_ / (range + pageSize_) : MIN_THUMB_LENGTH;
    return std::min(track, std::max(MIN_THUMB_LENGTH, len));
}

double ScrollBar::thumbOffset() const {
    const double range = maxScrollPosition_ - minScrollPosition_;
    if (!(range > 0)) return THICKNESS;
    // The thumb travels the track less its own length, so it ends flush with the far arrow. With
    // the numbers above, position 150 gives 16 + 126 * 0.5 = 79.
    return THICKNESS + (trackLength() - thumbLength()) * (scrollPosition_ - minScrollPosition_) / range;
}

void ScrollBar::updateDisplayList(double w, double h) {
    const bool vertical = direction_ == ScrollBarDirection::Vertical;
    // The track in "trackColors" across the bar; without them a clear fill, so a press on the
    // track still pages.
    SkinFill track = skinFillFromStyles(*this, "trackColors", "trackAlphas");
    track.rotationDegrees = vertical ? 0 : 90;
    if (track.empty()) track = SkinFill::solid(0, 0);
    graphics().clear();
    drawRoundRect(graphics(), 0, 0, w, h, {}, track);
    upArrow_->move(0, 0);
    upArrow_->setActualSize(vertical ? w : THICKNESS, vertical ? THICKNESS : h);
    // In a bar shorter than one arrow the end arrow stays at 0 instead of going negative.
    downArrow_->move(vertical ? 0 : std::max(0.0, w - THICKNESS), vertical ? std::max(0.0, h - THICKNESS) : 0);
    downArrow_->setActualSize(vertical ? w : THICKNESS, vertical ? THICKNESS : h);
    placeThumb();
}

void ScrollBar::placeThumb() {
    // The position and range setters call this, possibly before createChildren.
    if (!thumb_) return;
    const double len = thumbLength();
    thumb_->setVisible(len > 0);
    const bool vertical = direction_ == ScrollBarDirection::Vertical;
    const double off = thumbOffset();
    thumb_->move(vertical ? 0 : off, vertical ? off : 0);
    thumb_->setActualSize(vertical ? width() : len, vertical ? len : height());
}

void ScrollBar::setScrollPosition(double v) {
    // Comparisons with NaN are false, so std::clamp would let it through and it would be stored as
    // the position.
    if (std::isnan(v)) return;
    v = std::clamp(v, minScrollPosition_, std::max(minScrollPosition_, maxScrollPosition_));
    if (v == scrollPosition_) return;
    scrollPosition_ = v;
    placeThumb();
}

void ScrollBar::setMinScrollPosition(double v) {
    setScrollProperties(pageSize_, v, maxScrollPosition_);
}

void ScrollBar::setMaxScrollPosition(double v) {
    setScrollProperties(pageSize_, minScrollPosition_, v);
}

void ScrollBar::setPageSize(double v) {
    setScrollProperties(v, minScrollPosition_, maxScrollPosition_);
}

void ScrollBar::setScrollProperties(double pageSize, double minPos, double maxPos) {
    // Order matters: the maximum is raised to at least the new minimum, and the position is then
    // clamped to both. Values that are not finite fall back to 0, or to the minimum for the
    // maximum. Cutting a range to 0 to 50 moves a position of 80 to 50 without an event.
    pageSize_ = std::isfinite(pageSize) ? std::max(0.0, pageSize) : 0;
    minScrollPosition_ = std::isfinite(minPos) ? minPos : 0;
    maxScrollPosition_ = std::isfinite(maxPos) ? std::max(minScrollPosition_, maxPos) : minScrollPosition_;
    scrollPosition_ = std::clamp(scrollPosition_, minScrollPosition_, maxScrollPosition_);
    placeThumb();
}

void ScrollBar::scrollTo(double v, const char* detail) {
    const double old = scrollPosition_;
    setScrollPosition(v);
    // The end of a thumb drag is reported even though the position stands still; other steps that
    // hit a limit are dropped. The event's delta is the distance moved after clamping, not the one
    // asked for.
    if (scrollPosition_ == old && std::string_view(detail) != ScrollEvent::THUMB_POSITION) return;
    dispatchEvent(
        std::make_shared<ScrollEvent>(Text(detail), Text(directionName()), scrollPosition_, scrollPosition_ - old));
}

void ScrollBar::lineScroll(int towards) {
    scrollTo(scrollPosition_ + towards * lineScrollSize_, towards < 0 ? ScrollEvent::LINE_UP : ScrollEvent::LINE_DOWN);
}

void ScrollBar::pageScroll(int towards) {
    scrollTo(scrollPosition_ + towards * pageScrollSize(), towards < 0 ? ScrollEvent::PAGE_UP : ScrollEvent::PAGE_DOWN);
}

void ScrollBar::onPress(MouseEvent& e) {
    if (!enabled()) return;
    Object* target = e.target();
    if (target == upArrow_.get()) {
        lineScroll(-1);
    } else if (target == downArrow_.get()) {
        lineScroll(1);
    } else if (target == thumb_.get()) {
        startThumbDrag(e);
    } else if (target == this && thumbLength() > 0) {
        // Compared along the bar, in the same space as the thumb's offset. With a thumb from 79 to
        // 121, a press at 60 pages back, one at 121 pages on, and one in between does nothing.
        Point local = globalToLocal({e.stageX, e.stageY});
        const double at = along(local.x, local.y);
        if (at < thumbOffset())
            pageScroll(-1);
        else if (at >= thumbOffset() + thumbLength())
            pageScroll(1);
    }
}

void ScrollBar::startThumbDrag(MouseEvent& e) {
    Stage* s = stage();
    if (!s) return;
    Point local = globalToLocal({e.stageX, e.stageY});
    pressAlong_ = along(local.x, local.y);
    pressPosition_ = scrollPosition_;
    dragMove_.follow(*s, Text(MouseEvent::MOUSE_MOVE), [this](Event& ev) {
        auto& m = static_cast<MouseEvent&>(ev);
        // Read anew on each move, so a range or size that changes during the drag is respected. No
        // room means the thumb fills the track, and the division below would fail.
        const double room = trackLength() - thumbLength();
        if (room <= 0) return;
        Point p = globalToLocal({m.stageX, m.stageY});
        // Relative to the press, so a pointer that has not moved keeps the position exactly.
        const double moved = along(p.x, p.y) - pressAlong_;
        // Pixels become positions by the share of the room covered: 63 of 126 over a range of 300
        // adds 150. Counting from the press and not from the last move means a pointer that
        // overshot the end must come back before the thumb moves again.
        scrollTo(pressPosition_ + moved / room * (maxScrollPosition_ - minScrollPosition_), ScrollEvent::THUMB_TRACK);
    });
    dragUp_.follow(*s, Text(MouseEvent::MOUSE_UP), [this](Event&) {
        stopThumbDrag();
        // The moves have already set the position, so this only announces the final one, with a
        // delta of 0.
        scrollTo(scrollPosition_, ScrollEvent::THUMB_POSITION);
    });
}

void ScrollBar::stopThumbDrag() {
    dragMove_.reset();
    dragUp_.reset();
}

}  // namespace kalvo::platform
