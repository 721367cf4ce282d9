/*
 * Holds, for one display, the box and the line of its model's frontier in layer coordinates, and
 * decides from them whether the display belongs under or over another. A record is taken from a
 * pool, tied to display, model and layer by init, and disposed when given back. Model events
 * refresh the geometry and queue the record with its layer. In a pass the layer first sets the
 * child indexes and then calls finalCheck, which moves the display through the layer.
 */
#include "module/world2/pathfinding/depthsorting/SapSortableObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "domain/support/WireEventSource.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Records waiting for reuse, one pool per runtime for all its layers.
struct SapSortableObjectPool {
    // Records in here have been disposed, so they keep no display, model or layer alive.
    std::vector<std::unique_ptr<SapSortableObject>> free;
};

// Null when no runtime is current; take() then makes a new record, and give() lets the record be
// destroyed.
SapSortableObjectPool* pool() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    return &rt->lazy<SapSortableObjectPool>([] { return std::make_shared<SapSortableObjectPool>(); });
}

double orZero(double v) {
    return std::isnan(v) ? 0 : v;
}

// std::min alone would depend on the argument order: with 1 and NaN it gives 1, with NaN and 1 it
// gives NaN. Here a NaN on either side wins.
double least(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN() : std::min(a, b);
}

double most(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN() : std::max(a, b);
}

// The middle of two edges as a whole number: their sum wrapped to 32 bits, halved toward
// minus infinity.
double middle(double low, double high) {
    // Edges 2 and 5 give 3, edges -2 and -3 give -3. A fraction in the sum is dropped before the
    // halving: 2.5 and 4.4 sum to 6.9, count as 6 and give 3.
    return static_cast<double>(toInt32(low + high) >> 1);
}

}  // namespace

std::unique_ptr<SapSortableObject> SapSortableObject::take() {
    SapSortableObjectPool* p = pool();
    if (!p || p->free.empty()) return std::make_unique<SapSortableObject>();
    std::unique_ptr<SapSortableObject> record = std::move(p->free.back());
    p->free.pop_back();
    return record;
}

void SapSortableObject::give(std::unique_ptr<SapSortableObject> record) {
    if (!record) return;
    // The listeners capture the record's raw address, so they must end before it is pooled or
    // destroyed.
    record->dispose();
    if (SapSortableObjectPool* p = pool()) p->free.push_back(std::move(record));
}

void SapSortableObject::init(const DisplayObjectPtr& display, SapSorterComponent& sorter) {
    ui_ = display;
    auto* sorted = dynamic_cast<IDepthSortedDisplay*>(display.get());
    host_ = sorted ? sorted->host() : nullptr;
    sorter_ = &sorter;
    isDirty_ = false;
    queued_ = false;
    index_ = -1;
    // A pooled record may carry a pass number from its former layer; if it equalled a pass of this
    // layer, doTheSort would skip a pair.
    pairedInPass_ = 0;
    minX_ = maxX_ = minY_ = maxY_ = midX_ = midY_ = 0;
    frontierMinX_ = frontierMaxX_ = frontierMinY_ = frontierMaxY_ = 0;
    position_ = {};
    points_.clear();
    if (host_) {
        takeScreenPosition();
        takeFrontier();
    }
    pRId_ = sorter.nextRecordId();
    // Only wire models announce their changes; any other model is sorted as it was when added.
    if (auto* events = dynamic_cast<WireEventSource*>(host_.get())) {
        onScreenPosition_ =
            events->addEventListener(Text("screenPositionChanged"), [this](Event&) { takeScreenPosition(); });
        onFrontier_ = events->addEventListener(Text("frontierChanged"), [this](Event&) { takeFrontier(); });
    }
    // Invalidation leaves the frontier geometry alone and only queues the record, since the
    // display's bounds are measured again in the pass.
    onInvalidated_ = display->addEventListener(Text("displayInvalidated"), [this](Event&) { setDirty(); });
    setDirty();
}

void SapSortableObject::dispose() {
    // The listeners go before host_, because the model handlers use it without a null check.
    onScreenPosition_.reset();
    onFrontier_.reset();
    onInvalidated_.reset();
    screenPosition_.reset();
    frontier_.reset();
    points_.clear();
    host_.reset();
    sorter_ = nullptr;
    ui_.reset();
    isDirty_ = false;
    queued_ = false;
}

void SapSortableObject::setDirty() {
    // isDirty_ is not the same as being listed: brute() clears it while the record stays queued,
    // and addDirtyObject then relies on queued_ to avoid a second entry.
    if (isDirty_ || !sorter_ || !sorter_->stage()) return;
    isDirty_ = true;
    sorter_->addDirtyObject(*this);
}

void SapSortableObject::takeScreenPosition() {
    // A model that drops its screen position leaves the box where it was.
    const std::shared_ptr<P2D>& p = host_->screenPosition();
    if (!p) return;
    screenPosition_ = p;
    position_ = {p->x(), p->y()};
    updateBox();
    setDirty();
}

void SapSortableObject::takeFrontier() {
    frontier_ = host_->frontier();
    points_.clear();
    // With no frontier the old extents and box stay, but without points heightAt finds nothing, so
    // comparisons fall back to the lower edges.
    if (!frontier_) return;
    for (const Value& item : frontier_->items())
        if (const auto* p = item.asPtr<P2D>()) points_.push_back({p->x(), p->y()});  // anything else is no point
    // Over all points, a NaN among them making the extent NaN, which then counts 0; a line
    // without points has extents 0.
    double x0 = points_.empty() ? 0 : points_[0].x, x1 = x0;
    double y0 = points_.empty() ? 0 : points_[0].y, y1 = y0;
    for (const Point& p : points_) {
        x0 = least(x0, p.x);
        x1 = most(x1, p.x);
        y0 = least(y0, p.y);
        y1 = most(y1, p.y);
    }
    // NaN is replaced only after the loop; inside it has to persist, or a later point would hide
    // it.
    frontierMinX_ = orZero(x0);
    frontierMaxX_ = orZero(x1);
    frontierMinY_ = orZero(y0);
    frontierMaxY_ = orZero(y1);
    updateBox();
    setDirty();
}

// A frontier through (-20, 0), (0, 10) and (20, 0) at position (100, 50) gives a box from 80 to
// 120 and 50 to 60, with its middle at (100, 55).
void SapSortableObject::updateBox() {
    minX_ = orZero(position_.x + frontierMinX_);
    maxX_ = orZero(position_.x + frontierMaxX_);
    minY_ = orZero(position_.y + frontierMinY_);
    maxY_ = orZero(position_.y + frontierMaxY_);
    midX_ = middle(minX_, maxX_);
    midY_ = middle(minY_, maxY_);
}

// Segments count only when they run left to right, and h is left untouched when the result is
// false. A segment from (0, 0) to (10, 20) at position (100, 50) has slope 2 and gives h = 60 at x
// = 105.
bool SapSortableObject::heightAt(double x, double& h) const {
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const double sx = points_[i].x + position_.x, sy = points_[i].y + position_.y;
        const double ex = points_[i + 1].x + position_.x, ey = points_[i + 1].y + position_.y;
        // Vertical and empty segments give no height; the next segment may.
        if (!(sx <= x && x <= ex) || sx == ex) continue;
        const double m = (ey - sy) / (ex - sx);
        h = m * x + (sy - m * sx);
        return true;
    }
    return false;
}

// Boxes apart in y are settled at once. Otherwise the x ranges choose which line is measured and
// where: the wider record's line at the narrower one's middle, or the other's line at this
// record's end that reaches into it.
bool SapSortableObject::isBehind(const SapSortableObject& b) const {
    // Screen y grows toward the viewer.
    if (maxY_ < b.minY_) return true;
    if (minY_ >= b.maxY_) return false;
    double h = 0;
    if (minX_ >= b.minX_ && maxX_ < b.maxX_) {
        // A larger y is nearer the viewer, so this record is behind when the other's line runs at
        // or below its middle: line at 60, middle at 55, behind.
        if (b.heightAt(midX_, h)) return h >= midY_;
    } else if (b.minX_ >= minX_ && b.maxX_ < maxX_) {
        if (heightAt(b.midX_, h)) return h < b.midY_;
    } else if (minX_ < b.minX_ && maxX_ < b.maxX_) {
        // This record sticks out to the left, so its last point is the one compared; the branch
        // for the right side uses the first point.
        if (!points_.empty()) {
            const Point p{points_.back().x + position_.x, points_.back().y + position_.y};
            if (b.heightAt(p.x, h)) return h >= p.y;
        }
    } else if (maxX_ >= b.maxX_ && minX_ >= b.minX_) {
        if (!points_.empty()) {
            const Point p{points_.front().x + position_.x, points_.front().y + position_.y};
            if (b.heightAt(p.x, h)) return h >= p.y;
        }
    }
    // Reached when no case fits or the chosen line has no height at that x.
    return isMaxYBehind(b);
}

bool SapSortableObject::finalCheck(SapSortableObject& other, bool maxYOnly) {
    const int i = index_, j = other.index_;
    // An index of -1 means that the display was not among the layer's children when the pass was
    // prepared.
    if (i < 0 || j < 0 || !sorter_) return false;
    const bool behind = maxYOnly ? isMaxYBehind(other) : isBehind(other);
    // Moves only when the present order contradicts the test. With this at 5, the other at 2 and
    // this behind, it goes to 2 and the other shifts to 3; if it is not behind, nothing happens.
    if ((i > j && behind) || (i < j && !behind)) {
        sorter_->moveTo(*this, j);
        return true;
    }
    return false;
}

}  // namespace kalvo
