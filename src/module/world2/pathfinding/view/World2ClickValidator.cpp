/*
 * Keeps one filled polygon for the walkable area and one erasing polygon for each container drawn,
 * as children of one group. The child order matters: the walkable polygon at the bottom, the
 * knock-outs above it and the editing overlay on top. Click tests ask the shapes themselves, while
 * placement tests calculate with the stored corner points. For the path finder, drawPicture() puts
 * the shapes into a fixed state, renders them and restores what it changed.
 */
#include "module/world2/pathfinding/view/World2ClickValidator.h"

#include <algorithm>

#include "domain/room/Geometry.gen.h"
#include "platform/render/Renderer.h"

namespace kalvo {

World2ClickValidator::World2ClickValidator() {
    // Invisible but present, so hit tests work; one group, so erasing stays inside it.
    setAlpha(0);
    setBlendMode(BlendMode::Layer);
}

std::vector<Point> World2ClickValidator::pointsOf(const std::shared_ptr<ArrayCollection>& list) {
    std::vector<Point> points;
    if (!list) return points;
    points.reserve(list->length());
    for (std::size_t k = 0; k < list->length(); ++k)
        if (const auto* p = list->getItemAt(k).asPtr<P2D>()) points.push_back({p->x(), p->y()});
    return points;
}

std::vector<Point> World2ClickValidator::absoluteFootprint(const IWorld2ObjectContainer& container) {
    std::vector<Point> points = pointsOf(container.boundary());
    // A container without a position stands at the room's origin.
    const auto& position = container.position();
    const double dx = position ? position->x() : 0, dy = position ? position->y() : 0;
    for (auto& p : points) p = {p.x + dx, p.y + dy};
    return points;
}

void World2ClickValidator::drawWalkableArea(const std::shared_ptr<ArrayCollection>& area, double alpha) {
    if (roomSprite_) {
        if (roomSprite_->parent()) removeChild(roomSprite_);
        roomSprite_->dispose();
    }
    std::vector<Point> points = pointsOf(area);
    // Copied before the points move into the shape; the placement test reads this copy.
    convexRoomBoundary_ = points;
    // The list itself is kept, not its points, so drawEditing() reads whatever it holds at that
    // time.
    bound_ = area;
    roomSprite_ = std::make_shared<KnockOut>(std::move(points), alpha, BlendMode::Layer);
    // Index 0 keeps the new polygon beneath knock-outs already there; an erasing shape clears only
    // what was drawn before it.
    addChildAt(roomSprite_, 0);
}

void World2ClickValidator::drawKnockOut(const std::shared_ptr<IWorld2ObjectContainer>& container, double alpha) {
    if (!container) return;
    std::vector<Point> footprint = absoluteFootprint(*container);
    if (footprint.size() < 3) return;
    auto shape = std::make_shared<KnockOut>(std::move(footprint), alpha, BlendMode::Erase);
    // Above the walkable polygon, beneath the editing overlay.
    const int index = editingAttached() ? getChildIndex(maskedSprite_) : numChildren();
    addChildAt(shape, index);
    knockOuts_.push_back({container, shape});
}

void World2ClickValidator::removeKnockOut(const IWorld2ObjectContainer& container) {
    // Containers are matched by address, and only the first entry found is taken out.
    auto it = std::find_if(knockOuts_.begin(), knockOuts_.end(),
                           [&](const Entry& e) { return e.container.get() == &container; });
    if (it == knockOuts_.end()) return;
    if (it->shape->parent()) removeChild(it->shape);
    it->shape->dispose();
    knockOuts_.erase(it);
}

bool World2ClickValidator::hitTester(const Point& stagePoint) const {
    // Without a walkable polygon no point passes; with one, the point must hit its filled geometry
    // and miss that of every knock-out.
    if (!roomSprite_ || !roomSprite_->hitTestPoint(stagePoint.x, stagePoint.y, true)) return false;
    for (const auto& e : knockOuts_)
        if (e.shape->hitTestPoint(stagePoint.x, stagePoint.y, true)) return false;
    return true;
}

// Works on corner points in room pixels: all corners must lie in the walkable polygon, and then
// each edge is tried against the edges of the other knock-outs.
bool World2ClickValidator::hitTestContainer(const IWorld2ObjectContainer& container) const {
    const std::vector<Point> footprint = absoluteFootprint(container);
    if (footprint.size() < 3) return false;
    for (const auto& p : footprint)
        if (!pointInPolyGon(convexRoomBoundary_, p)) return false;
    for (std::size_t i = 0; i < footprint.size(); ++i) {
        const Point& a = footprint[i];
        // The remainder joins the last corner to the first: with 4 corners, edge 3 runs from
        // corner 3 to corner 0.
        const Point& b = footprint[(i + 1) % footprint.size()];
        for (const auto& e : knockOuts_) {
            // A container already placed would otherwise collide with its own knock-out.
            if (e.container.get() == &container) continue;
            const auto& other = e.shape->boundary();
            for (std::size_t j = 0; j < other.size(); ++j)
                if (intersectionLine2D(a, b, other[j], other[(j + 1) % other.size()])) return false;
            // Catches a footprint lying wholly inside another, where no edges cross.
            if (pointInPolyGon(other, a)) return false;
        }
    }
    return true;
}

bool World2ClickValidator::intersectionLine2D(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
    const double d = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);
    // Zero means parallel segments, and the divisions below would have no result.
    if (d == 0) return false;
    const double ua = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / d;
    const double ub = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / d;
    // ua and ub are the crossing's positions along the two segments, as fractions of their
    // lengths. For (0,0) to (4,0) against (2,-1) to (2,3), d is 16, ua is 8/16 = 0.5 and ub is
    // 4/16 = 0.25, so they cross at (2,0).
    return ua >= 0 && ua < 1 && ub > 0 && ub < 1;
}

bool World2ClickValidator::pointInPolyGon(const std::vector<Point>& polygon, const Point& point) {
    if (polygon.size() < 3) return false;
    static constexpr Point outside{1, 1};
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (intersectionLine2D(point, outside, polygon[i], polygon[(i + 1) % polygon.size()])) inside = !inside;
    return inside;
}

bool World2ClickValidator::editingAttached() const {
    return maskedSprite_ && maskedSprite_->parentRaw() == this;
}

void World2ClickValidator::attachEditing() {
    // Taking the overlay out and adding it again puts it on top of the children. Callers make sure
    // that the overlay exists.
    if (maskedSprite_->parent()) removeChild(maskedSprite_);
    addChild(maskedSprite_);
}

void World2ClickValidator::detachEditing() {
    if (editingAttached()) removeChild(maskedSprite_);
}

void World2ClickValidator::showBoundaries() {
    // While the overlay is attached, the group's opacity belongs to editing and stays untouched.
    if (!editingAttached()) setAlpha(1);
    if (roomSprite_) roomSprite_->setAlpha(1);
    showingBoundaries_ = true;
}

void World2ClickValidator::hideBoundaries() {
    if (!editingAttached()) setAlpha(0);
    if (roomSprite_) roomSprite_->setAlpha(0);
    showingBoundaries_ = false;
}

void World2ClickValidator::drawEditing() {
    // The overlay shows only if the whole group is visible, so the walkable polygon is hidden
    // through its own alpha unless boundaries are shown.
    setAlpha(1);
    if (roomSprite_) roomSprite_->setAlpha(showingBoundaries_ ? 1 : 0);
    if (maskedSprite_) {
        detachEditing();
        maskedSprite_->dispose();
    }
    maskedSprite_ = std::make_shared<KnockOut>(pointsOf(bound_), 1, BlendMode::Normal, true);
    attachEditing();
}

void World2ClickValidator::showEditing() {
    if (!maskedSprite_) return;
    setAlpha(1);
    if (roomSprite_) roomSprite_->setAlpha(showingBoundaries_ ? 1 : 0);
    attachEditing();
}

void World2ClickValidator::hideEditing() {
    if (!maskedSprite_) return;
    // The group's zero alpha hides the polygon too, even though its own alpha becomes 1.
    setAlpha(0);
    if (roomSprite_) roomSprite_->setAlpha(1);
    detachEditing();
}

void World2ClickValidator::reset() {
    // The polygon is emptied but stays a child, so no click passes until drawWalkableArea() makes
    // a new one.
    if (roomSprite_) roomSprite_->graphics().clear();
    for (auto& e : knockOuts_) {
        if (e.shape->parent()) removeChild(e.shape);
        e.shape->dispose();
    }
    knockOuts_.clear();
}

void World2ClickValidator::dispose() {
    for (auto& e : knockOuts_) {
        if (e.shape->parent()) removeChild(e.shape);
        e.shape->dispose();
    }
    knockOuts_.clear();
    if (roomSprite_) {
        roomSprite_->dispose();
        if (roomSprite_->parent()) removeChild(roomSprite_);
        roomSprite_.reset();
    }
    // With no corners left, every placement test fails.
    convexRoomBoundary_.clear();
    graphics().clear();
}

Rectangle World2ClickValidator::pictureBounds() const {
    Rectangle bounds;
    if (roomSprite_) bounds = bounds.unionWith(roomSprite_->getBounds(this));
    for (const auto& e : knockOuts_) bounds = bounds.unionWith(e.shape->getBounds(this));
    return bounds;
}

void World2ClickValidator::drawPicture(platform::BitmapData& target, const platform::Matrix& matrix) {
    const bool editing = editingAttached();
    const double roomAlpha = roomSprite_ ? roomSprite_->alpha() : 1;
    std::vector<double> knockOutAlphas;
    for (const auto& e : knockOuts_) {
        knockOutAlphas.push_back(e.shape->alpha());
        // A knock-out drawn at partial opacity would erase only part of the blue beneath it.
        e.shape->setAlpha(1);
    }
    // The overlay's colour would otherwise mix into the blue values the grid reads.
    if (editing) detachEditing();
    if (roomSprite_) roomSprite_->setAlpha(1);
    {
        platform::Renderer renderer;
        renderer.draw(*this, target, matrix, nullptr, BlendMode::Layer);
    }
    if (roomSprite_) roomSprite_->setAlpha(roomAlpha);
    // Alphas go back by position, which relies on the knock-out list staying unchanged during the
    // drawing.
    for (std::size_t k = 0; k < knockOuts_.size(); ++k) knockOuts_[k].shape->setAlpha(knockOutAlphas[k]);
    if (editing) attachEditing();
}

}  // namespace kalvo
