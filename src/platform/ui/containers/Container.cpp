/*
 * Puts a component's content children in an inner pane and decides how much of that pane shows,
 * with a border skin beneath and scroll bars above. The content operations forward to the pane and
 * ask for a new measure or layout, while the pane, skin and bars are added through the
 * DisplayObjectContainer methods. A layout pass in updateDisplayList picks the bars, records the
 * view size, overflow and scroll ranges, and ends in applyScroll. The scroll setters and a user's
 * bar scroll change the stored positions and call applyScroll directly, without a new layout.
 */
#include "platform/ui/containers/Container.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/ui/containers/ScrollEvent.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// The casts are unchecked: the property table below belongs to Container's class info, so its
// accessors must be handed a Container or a subclass.
Container& self(Object& o) {
    return static_cast<Container&>(o);
}
const Container& self(const Object& o) {
    return static_cast<const Container&>(o);
}

// Writes convert the value and then go through the public setters, so their rules hold here too:
// an unknown policy text throws, and a position that is not finite is ignored.
const PropertyInfo kProperties[] = {
    {"horizontalScrollPolicy", "String", true,
     [](const Object& o) { return Value(scrollPolicyText(self(o).horizontalScrollPolicy())); },
     [](Object& o, const Value& v) { self(o).setHorizontalScrollPolicy(scrollPolicyFromText(toDisplayText(v))); }},
    {"verticalScrollPolicy", "String", true,
     [](const Object& o) { return Value(scrollPolicyText(self(o).verticalScrollPolicy())); },
     [](Object& o, const Value& v) { self(o).setVerticalScrollPolicy(scrollPolicyFromText(toDisplayText(v))); }},
    {"clipContent", "Boolean", true, [](const Object& o) { return Value(self(o).clipContent()); },
     [](Object& o, const Value& v) { self(o).setClipContent(toBoolean(v)); }},
    {"horizontalScrollPosition", "Number", true,
     [](const Object& o) { return Value(self(o).horizontalScrollPosition()); },
     [](Object& o, const Value& v) { self(o).setHorizontalScrollPosition(toNumber(v)); }},
    {"verticalScrollPosition", "Number", true, [](const Object& o) { return Value(self(o).verticalScrollPosition()); },
     [](Object& o, const Value& v) { self(o).setVerticalScrollPosition(toNumber(v)); }},
};

}  // namespace

ScrollPolicy scrollPolicyFromText(const Text& t) {
    if (t == Text("auto")) return ScrollPolicy::Auto;
    if (t == Text("on")) return ScrollPolicy::On;
    if (t == Text("off")) return ScrollPolicy::Off;
    throw Error(Text("Unknown scroll policy '" + t.str() + "': expected auto, on or off."));
}

Text scrollPolicyText(ScrollPolicy p) {
    switch (p) {
        case ScrollPolicy::On:
            return Text("on");
        case ScrollPolicy::Off:
            return Text("off");
        case ScrollPolicy::Auto:
            // Auto shares the return after the switch, which also answers for a value outside the
            // enum.
            break;
    }
    return Text("auto");
}

// --- pane

void ContentPane::measure() {
    // A content child changed size: its container measures and lays out again.
    if (UIComponent* owner = parentComponent()) {
        // The pane sets no measured size of its own. Both requests are made because measure() and
        // updateDisplayList() are separate steps of the container.
        owner->invalidateSize();
        owner->invalidateDisplayList();
    }
}

// --- container

Container::Container() = default;
Container::~Container() = default;

// Class info written by hand: its property table is code.
const ClassInfo& Container::classInfoStatic() {
    // Built on the first call, which obtains the base's class info as part of the construction.
    static const ClassInfo info({
        .qualifiedName = "Container",
        .base = &UIComponent::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Container>()); },
        .properties = kProperties,
    });
    return info;
}

// Can run before createChildren, since adding a child to a new container already needs the pane.
void Container::ensurePane() {
    if (pane_) return;
    pane_ = std::make_shared<ContentPane>();
    pane_->setIncludeInLayout(false);
    // The qualified call matters: Container::addChildAt would forward to pane_ and try to put the
    // pane into itself.
    DisplayObjectContainer::addChildAt(pane_, 0);
}

UIComponent& Container::contentPane() {
    ensurePane();
    return *pane_;
}

// The pane comes first, because both it and the skin are inserted at index 0: the later insertion
// ends up below.
void Container::createChildren() {
    ensurePane();
    updateBorderSkin();
}

std::shared_ptr<UIComponent> Container::makeBorderSkin() {
    return SkinRegistry::getInstance().createFromStyle(*this, "borderSkin");
}

void Container::updateBorderSkin() {
    Value name = getStyle("borderSkin");
    // An existing skin is kept only when both names are text and equal. If the last lookup gave no
    // skin, the same name is looked up again.
    if (borderSkin_ && name.isText() && borderSkinName_.isText() && name.asText() == borderSkinName_.asText()) return;
    // The old skin has to leave the raw children before the pointer is replaced, or it would stay
    // on display beside the new one.
    if (borderSkin_) DisplayObjectContainer::removeChild(borderSkin_);
    borderSkinName_ = name;
    borderSkin_ = makeBorderSkin();
    // Below the content pane and every chrome part.
    if (borderSkin_) DisplayObjectContainer::addChildAt(borderSkin_, 0);
}

void Container::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    // Without a pane there is nothing to update yet, as createChildren makes the skin later. An
    // empty name is treated like a change of "borderSkin"; the name comparison in updateBorderSkin
    // then avoids needless rebuilding.
    if (pane_ && (name.empty() || name == Text("borderSkin"))) updateBorderSkin();
}

DisplayObject& Container::addChild(const DisplayObjectPtr& child) {
    ensurePane();
    DisplayObject& added = pane_->addChild(child);
    invalidateSize();
    invalidateDisplayList();
    return added;
}

DisplayObject& Container::addChildAt(const DisplayObjectPtr& child, int index) {
    ensurePane();
    // The index counts content children only, so the skin and the bars never shift it.
    DisplayObject& added = pane_->addChildAt(child, index);
    invalidateSize();
    invalidateDisplayList();
    return added;
}

DisplayObjectPtr Container::removeChild(const DisplayObjectPtr& child) {
    ensurePane();
    DisplayObjectPtr removed = pane_->removeChild(child);
    invalidateSize();
    invalidateDisplayList();
    return removed;
}

DisplayObjectPtr Container::removeChildAt(int index) {
    ensurePane();
    DisplayObjectPtr removed = pane_->removeChildAt(index);
    invalidateSize();
    invalidateDisplayList();
    return removed;
}

void Container::removeAllChildren() {
    ensurePane();
    pane_->removeChildren();
    invalidateSize();
    invalidateDisplayList();
}

const DisplayObjectPtr& Container::getChildAt(int index) const {
    // No pane means no content, so every index is out of range. A const method does not create the
    // pane just to find that out.
    if (!pane_) throw Error(Text("The supplied index is out of bounds."));
    return pane_->getChildAt(index);
}

int Container::getChildIndex(const DisplayObjectPtr& child) const {
    return pane_ ? pane_->getChildIndex(child) : -1;
}

void Container::setChildIndex(const DisplayObjectPtr& child, int index) {
    ensurePane();
    pane_->setChildIndex(child, index);
    // A new order asks for placement only; sizes are not measured again.
    invalidateDisplayList();
}

int Container::numChildren() const {
    return pane_ ? pane_->numChildren() : 0;
}

const std::vector<DisplayObjectPtr>& Container::contentChildren() const {
    // Gives the returned reference something that outlives the call while there is no pane.
    static const std::vector<DisplayObjectPtr> none;
    return pane_ ? pane_->children() : none;
}

std::vector<UIComponent*> Container::contentLayoutChildren() const {
    return layoutChildren(contentChildren());
}

// --- scrolling

void Container::setHorizontalScrollPolicy(ScrollPolicy p) {
    if (p == horizontalScrollPolicy_) return;
    horizontalScrollPolicy_ = p;
    // The size is affected as well as the layout, because measure() reserves room for a bar whose
    // policy is On.
    invalidateSize();
    invalidateDisplayList();
}

void Container::setVerticalScrollPolicy(ScrollPolicy p) {
    if (p == verticalScrollPolicy_) return;
    verticalScrollPolicy_ = p;
    invalidateSize();
    invalidateDisplayList();
}

void Container::setClipContent(bool v) {
    if (v == clipContent_) return;
    clipContent_ = v;
    // Clipping does not enter the measured size. The layout pass ends in applyScroll, which sets
    // or removes the scroll rectangle.
    invalidateDisplayList();
}

void Container::setHorizontalScrollPosition(double v) {
    // NaN would pass through std::clamp unchanged and be stored, so it is stopped here along with
    // infinities. With a maximum of 120, setting 500 stores 120 after a layout; before the first
    // one 500 is kept and -5 becomes 0.
    if (!std::isfinite(v)) return;
    // Before the first layout the range is unknown: the layout clamps it then.
    horizontalScrollPosition_ = laidOut_ ? std::clamp(v, 0.0, maxHorizontalScrollPosition_) : std::max(0.0, v);
    applyScroll();
}

void Container::setVerticalScrollPosition(double v) {
    if (!std::isfinite(v)) return;
    verticalScrollPosition_ = laidOut_ ? std::clamp(v, 0.0, maxVerticalScrollPosition_) : std::max(0.0, v);
    applyScroll();
}

ScrollBar* Container::horizontalScrollBar() const {
    // A bar that is no longer needed stays allocated, so the flag tells whether it is shown, not
    // the pointer.
    return hBarShown_ ? hBar_.get() : nullptr;
}

ScrollBar* Container::verticalScrollBar() const {
    return vBarShown_ ? vBar_.get() : nullptr;
}

// Makes the bar on first need and returns the same one afterwards, so the scroll listener is
// registered once per bar.
ScrollBar& Container::bar(ScrollBarDirection d) {
    std::shared_ptr<ScrollBar>& b = d == ScrollBarDirection::Vertical ? vBar_ : hBar_;
    if (!b) {
        b = d == ScrollBarDirection::Vertical ? std::static_pointer_cast<ScrollBar>(std::make_shared<VScrollBar>())
                                              : std::static_pointer_cast<ScrollBar>(std::make_shared<HScrollBar>());
        b->setIncludeInLayout(false);
        // Held by the bar for its life, called only while this container lives.
        b->addEventListener(
             Text(ScrollEvent::SCROLL), [this](Event& e) { onBarScroll(static_cast<ScrollEvent&>(e)); }, weakOf(this))
            .detach();
        // Appended as a raw child, which puts it above the pane. Container::addChild would place
        // it among the content, where it would scroll along.
        DisplayObjectContainer::addChild(b);
    }
    return *b;
}

void Container::onBarScroll(ScrollEvent& e) {
    // Any direction other than vertical counts as horizontal. The position is taken as reported;
    // updateDisplayList gave the bar its range.
    if (e.direction() == Text(ScrollEvent::VERTICAL))
        verticalScrollPosition_ = e.position();
    else
        horizontalScrollPosition_ = e.position();
    // The positions are applied before the event goes out, so listeners on the container already
    // read the new ones. A new event carries the values on, instead of the bar's event being
    // dispatched a second time.
    applyScroll();
    dispatchEvent(std::make_shared<ScrollEvent>(e.detail(), e.direction(), e.position(), e.delta()));
}

void Container::applyScroll() {
    if (!pane_) return;
    const bool scrolled = horizontalScrollPosition_ != 0 || verticalScrollPosition_ != 0;
    // Content that fits and sits at 0, 0 needs no rectangle. With clipContent_ off the positions
    // are still stored and passed to the bars, but the pane is not shifted.
    if (clipContent_ && (overflow_ || scrolled))
        pane_->setScrollRect(Rectangle{horizontalScrollPosition_, verticalScrollPosition_, viewWidth_, viewHeight_});
    else
        pane_->setScrollRect(std::nullopt);
    if (hBar_) hBar_->setScrollPosition(horizontalScrollPosition_);
    if (vBar_) vBar_->setScrollPosition(verticalScrollPosition_);
}

// --- metrics

double Container::paddingStyle(std::string_view name) const {
    double v = getStyleNumber(name, 0);
    // One NaN or infinite padding would spread through the sums of every metric built on it, so it
    // counts as 0.
    return std::isfinite(v) ? v : 0;
}

EdgeMetrics Container::borderMetrics() const {
    // The cast gives null both for a missing skin and for one that does not implement IBorder;
    // either way there are no insets.
    if (auto* skin = dynamic_cast<const IBorder*>(borderSkin_.get())) return skin->borderMetrics();
    return {};
}

EdgeMetrics Container::viewMetrics() const {
    EdgeMetrics m = borderMetrics();
    // Reflects the bars of the last layout, unlike measure(), which goes by the policies.
    if (vBarShown_) m.right += ScrollBar::THICKNESS;
    if (hBarShown_) m.bottom += ScrollBar::THICKNESS;
    return m;
}

EdgeMetrics Container::viewMetricsAndPadding() const {
    EdgeMetrics m = viewMetrics();
    m.left += paddingStyle("paddingLeft");
    m.top += paddingStyle("paddingTop");
    m.right += paddingStyle("paddingRight");
    m.bottom += paddingStyle("paddingBottom");
    return m;
}

// --- validation

ContentSize Container::measureContent() {
    return measureCanvas(contentLayoutChildren(), false);
}

void Container::layoutContent(double w, double h) {
    layoutCanvas(contentLayoutChildren(), w, h, false);
}

void Container::drawBackground(double w, double h) {
    if (!borderSkin_) return;
    // The skin spans the full size, the area under the scroll bars included.
    borderSkin_->move(0, 0);
    borderSkin_->setActualSize(w, h);
}

void Container::measure() {
    ContentSize content = measureContent();
    EdgeMetrics m = borderMetrics();
    // Only a policy of On reserves room: whether an Auto bar appears depends on the final size,
    // which is not known yet. Content of 100 x 50 with a border of 2 on each side and both
    // policies Auto measures 104 x 54.
    if (verticalScrollPolicy_ == ScrollPolicy::On) m.right += ScrollBar::THICKNESS;
    if (horizontalScrollPolicy_ == ScrollPolicy::On) m.bottom += ScrollBar::THICKNESS;
    const double extraW = m.left + m.right, extraH = m.top + m.bottom;
    setMeasuredWidth(content.width + extraW);
    setMeasuredHeight(content.height + extraH);
    setMeasuredMinWidth(content.minWidth + extraW);
    setMeasuredMinHeight(content.minHeight + extraH);
}

std::pair<double, double> Container::contentExtent() const {
    double right = 0, bottom = 0;
    for (const DisplayObjectPtr& child : contentChildren()) {
        // Hidden children do not extend the scroll range, but children left out of layout do,
        // since this walks all the content. Starting from 0, content left of or above the origin
        // adds nothing. A child at x 150, 100 wide, with a right padding of 10 reaches 260.
        if (!child->visible()) continue;
        double w, h;
        if (auto* c = dynamic_cast<UIComponent*>(child.get())) {
            w = c->width();
            h = c->height();
        } else {
            w = child->width();
            h = child->height();
        }
        right = std::max(right, child->x() + w);
        bottom = std::max(bottom, child->y() + h);
    }
    return {right + paddingStyle("paddingRight"), bottom + paddingStyle("paddingBottom")};
}

void Container::updateDisplayList(double w, double h) {
    ensurePane();
    drawBackground(w, h);
    const EdgeMetrics b = borderMetrics();
    bool showH = horizontalScrollPolicy_ == ScrollPolicy::On;
    bool showV = verticalScrollPolicy_ == ScrollPolicy::On;
    double vw = 0, vh = 0;
    std::pair<double, double> extent;
    // A bar that appears narrows the view and may bring the other: at most one more round
    // for each bar. A bar once shown stays for this layout, so the rounds always end.
    for (int round = 0; round < 3; ++round) {
        // Take a 200 x 200 box without border, content reaching 190 x 300 and a thickness of 15.
        // Round one brings the vertical bar, the view narrows to 185, round two brings the
        // horizontal bar, and round three changes nothing. The last round's view size therefore
        // matches the final flags.
        vw = std::max(0.0, w - b.left - b.right - (showV ? ScrollBar::THICKNESS : 0));
        vh = std::max(0.0, h - b.top - b.bottom - (showH ? ScrollBar::THICKNESS : 0));
        layoutContent(vw, vh);
        extent = contentExtent();
        const bool needH = showH || (horizontalScrollPolicy_ == ScrollPolicy::Auto && extent.first > vw);
        const bool needV = showV || (verticalScrollPolicy_ == ScrollPolicy::Auto && extent.second > vh);
        if (needH == showH && needV == showV) break;
        showH = needH;
        showV = needV;
    }
    viewWidth_ = vw;
    viewHeight_ = vh;
    // Counts under a policy of Off too: such content is clipped and can still be scrolled through
    // the setters.
    overflow_ = extent.first > vw || extent.second > vh;
    maxHorizontalScrollPosition_ = std::max(0.0, extent.first - vw);
    maxVerticalScrollPosition_ = std::max(0.0, extent.second - vh);
    // Content that shrank pulls the position back: 300 with a new maximum of 120 becomes 120. No
    // "scroll" event is sent for this.
    horizontalScrollPosition_ = std::clamp(horizontalScrollPosition_, 0.0, maxHorizontalScrollPosition_);
    verticalScrollPosition_ = std::clamp(verticalScrollPosition_, 0.0, maxVerticalScrollPosition_);
    hBarShown_ = showH;
    vBarShown_ = showV;
    // From here on the setters clamp to the ranges just computed.
    laidOut_ = true;

    // The pane starts inside the border and has the size of the view, so content coordinates count
    // from the border's inner corner.
    pane_->move(b.left, b.top);
    pane_->setActualSize(vw, vh);
    if (showH) {
        ScrollBar& hb = bar(ScrollBarDirection::Horizontal);
        hb.setVisible(true);
        hb.setScrollProperties(vw, 0, maxHorizontalScrollPosition_);
        hb.setLineScrollSize(ScrollBar::THICKNESS);
        // Each bar runs along the view only, so when both show, the corner where they would meet
        // stays free.
        hb.move(b.left, b.top + vh);
        hb.setActualSize(vw, ScrollBar::THICKNESS);
    } else if (hBar_) {
        // Hidden rather than removed; bar() hands out the same object when it is needed again.
        hBar_->setVisible(false);
    }
    if (showV) {
        ScrollBar& vb = bar(ScrollBarDirection::Vertical);
        vb.setVisible(true);
        vb.setScrollProperties(vh, 0, maxVerticalScrollPosition_);
        vb.setLineScrollSize(ScrollBar::THICKNESS);
        vb.move(b.left + vw, b.top);
        vb.setActualSize(ScrollBar::THICKNESS, vh);
    } else if (vBar_) {
        vBar_->setVisible(false);
    }
    // Comes last because it reads the view size and overflow set above, and the bars should have
    // their new ranges before they get their positions.
    applyScroll();
}

}  // namespace kalvo::platform
