#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/StagePointer.h"

namespace kalvo::platform {

class MouseEvent;

enum class ScrollBarDirection { Vertical, Horizontal };

// A part of a scroll bar: a box filled with the bar's "fillColors" and framed in "borderColor".
class ScrollBarPart : public UIComponent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void updateDisplayList(double w, double h) override;
};

// The dragged part of a scroll bar (pointer handlers of other components leave it alone).
class ScrollThumb : public ScrollBarPart {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// An arrow button at one end of a scroll bar; it carries a triangle pointing its way.
class ScrollArrow : public ScrollBarPart {
public:
    // -1: towards the start (up or left), +1: towards the end.
    explicit ScrollArrow(ScrollBarDirection direction, int towards) : direction_(direction), towards_(towards) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    int towards() const { return towards_; }

protected:
    void updateDisplayList(double w, double h) override;

private:
    ScrollBarDirection direction_;
    int towards_;
};

// A scroll bar: an arrow at each end, the track between them ("backgroundColor") and a thumb
// whose length shows the page among the whole range. A press on an arrow steps a line, on the
// track beside the thumb a page towards the pointer, and dragging the thumb follows the pointer;
// each dispatches "scroll" (ScrollEvent) with the new position. Assigning a position does not.
class ScrollBar : public UIComponent {
public:
    // The bar's breadth and each arrow's length.
    static constexpr double THICKNESS = 16;
    static constexpr double MIN_THUMB_LENGTH = 10;

    explicit ScrollBar(ScrollBarDirection direction);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    ScrollBarDirection direction() const { return direction_; }
    const char* directionName() const;

    double scrollPosition() const { return scrollPosition_; }
    // Clamped to the range; no event.
    void setScrollPosition(double v);
    double minScrollPosition() const { return minScrollPosition_; }
    double maxScrollPosition() const { return maxScrollPosition_; }
    void setMinScrollPosition(double v);
    void setMaxScrollPosition(double v);
    // The visible part of the range (the thumb's share of the track).
    double pageSize() const { return pageSize_; }
    void setPageSize(double v);
    double lineScrollSize() const { return lineScrollSize_; }
    void setLineScrollSize(double v) { lineScrollSize_ = v; }
    // A page step; NaN (the default): the page size.
    double pageScrollSize() const { return std::isnan(pageScrollSize_) ? pageSize_ : pageScrollSize_; }
    void setPageScrollSize(double v) { pageScrollSize_ = v; }
    void setScrollProperties(double pageSize, double minScrollPosition, double maxScrollPosition);

    // The steps a user takes, with their "scroll" event (none when the position stays).
    void lineScroll(int towards);
    void pageScroll(int towards);

    // Null before the children exist.
    ScrollThumb* thumb() const { return thumb_.get(); }
    ScrollArrow* upArrow() const { return upArrow_.get(); }
    ScrollArrow* downArrow() const { return downArrow_.get(); }
    // Where the thumb lies along the bar, and its length (for tests and hit checks).
    double thumbOffset() const;
    double thumbLength() const;
    bool dragging() const { return dragMove_.active(); }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    double along(double x, double y) const { return direction_ == ScrollBarDirection::Vertical ? y : x; }
    double length() const { return along(width(), height()); }
    double trackLength() const;
    // Moves to v (clamped) and dispatches "scroll" with detail when it moved.
    void scrollTo(double v, const char* detail);
    void placeThumb();
    void onPress(MouseEvent& e);
    void startThumbDrag(MouseEvent& e);
    void stopThumbDrag();

    ScrollBarDirection direction_;
    double scrollPosition_ = 0;
    double minScrollPosition_ = 0;
    double maxScrollPosition_ = 0;
    double pageSize_ = 0;
    double lineScrollSize_ = 1;
    double pageScrollSize_ = NaN;
    std::shared_ptr<ScrollArrow> upArrow_, downArrow_;
    std::shared_ptr<ScrollThumb> thumb_;
    // Where along the bar the drag began, and the position then.
    double pressAlong_ = 0, pressPosition_ = 0;
    StagePointerFollower dragMove_, dragUp_;
};

class VScrollBar : public ScrollBar {
public:
    VScrollBar() : ScrollBar(ScrollBarDirection::Vertical) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class HScrollBar : public ScrollBar {
public:
    HScrollBar() : ScrollBar(ScrollBarDirection::Horizontal) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

using ScrollBarPtr = std::shared_ptr<ScrollBar>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::HScrollBar;
using platform::ScrollBar;
using platform::ScrollBarDirection;
using platform::ScrollThumb;
using platform::VScrollBar;
}  // namespace kalvo
