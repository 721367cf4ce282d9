/*
 * Works out where a display list node sits, how large it is and whether a point hits it, from its
 * matrix, scroll rectangle, mask and parent links. The scale and rotation setters store their
 * value and let composeMatrix rebuild the matrix, while setMatrix goes the other way and derives
 * those values. Global results come from concatenatedMatrix, which walks the parents on each call
 * and caches nothing. Bounds and hit tests recurse through the virtual boundsThrough and
 * hitTestChildren, where a container adds its children.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"

namespace kalvo::platform {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Folds an angle into -180 .. 180: 270 becomes -90 and 540 becomes 180. Non-finite input becomes
// 0, keeping NaN out of the matrix.
double normaliseDegrees(double d) {
    if (!std::isfinite(d)) return 0;
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

DisplayObject::~DisplayObject() = default;

// Rebuilds only a, b, c and d; the position in tx and ty stays. Skew taken in by setMatrix is not
// held in the scale and rotation fields, so the next call here discards it.
void DisplayObject::composeMatrix() {
    double r = rotation_ * kPi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // Exact quarter turns keep whole-pixel positions whole.
    if (rotation_ == 0 || rotation_ == 180 || rotation_ == 90 || rotation_ == -90) {
        // In doubles cos(90 degrees) is about 6e-17 rather than 0, which would push whole
        // coordinates slightly off.
        sn = std::round(sn);
        cs = std::round(cs);
    }
    // A turn about the vertical axis shortens the x axis; quarter turns stay exact.
    double squeeze = std::cos(rotationY_ * kPi / 180.0);
    if (rotationY_ == 0 || rotationY_ == 90 || rotationY_ == -90 || rotationY_ == 180 || rotationY_ == -180)
        squeeze = std::round(squeeze);
    // The squeeze touches only the x axis: a rotationY_ of 60 halves a and b, and one of 90
    // collapses them to 0.
    matrix_.a = scaleX_ * cs * squeeze;
    matrix_.b = scaleX_ * sn * squeeze;
    matrix_.c = -scaleY_ * sn;
    matrix_.d = scaleY_ * cs;
}

void DisplayObject::setScaleX(double v) {
    scaleX_ = v;
    composeMatrix();
}

void DisplayObject::setScaleY(double v) {
    scaleY_ = v;
    composeMatrix();
}

void DisplayObject::setRotation(double degrees) {
    rotation_ = normaliseDegrees(degrees);
    composeMatrix();
}

void DisplayObject::setRotationY(double degrees) {
    rotationY_ = normaliseDegrees(degrees);
    composeMatrix();
}

void DisplayObject::resetTo2D() {
    projection_.reset();
    // The projection is not part of the matrix, so a node without a turn needs no rebuild, and
    // skipping it preserves any skew.
    if (rotationY_ == 0) return;
    rotationY_ = 0;
    composeMatrix();
}

void DisplayObject::setMatrix(const Matrix& m) {
    matrix_ = m;
    rotationY_ = 0;
    projection_.reset();
    // Scales are the lengths of the transformed axes: a = 3, b = 4 gives scaleX_ 5.
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    // Lengths lose the sign, so a mirror is always put on the y scale. A flip in x (a = -1, d = 1)
    // reads back as scaleX_ 1, scaleY_ -1 and rotation 180, which composes to the same matrix.
    if (m.determinant() < 0) scaleY_ = -scaleY_;
    rotation_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) * 180.0 / kPi;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    // The old mask's back link goes first, so that it stops counting as a mask; setting the same
    // mask again restores the link.
    if (mask_) mask_->maskOwner_.reset();
    mask_ = std::move(m);
    if (mask_) mask_->maskOwner_ = std::static_pointer_cast<DisplayObject>(shared_from_this());
}

void DisplayObject::setScrollRect(std::optional<Rectangle> r) {
    if (r) {
        auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
        r = Rectangle{finite(r->x), finite(r->y), finite(r->width), finite(r->height)};
    }
    scrollRect_ = r;
}

Matrix DisplayObject::displayMatrix() const {
    if (!scrollRect_) return matrix_;
    // The shift comes first, so with a rectangle at (10, 20) the content point (10, 20) lands on
    // x(), y().
    return Matrix{1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y}.then(matrix_);
}

bool DisplayObject::scrollRectContains(const Point& global) const {
    if (!scrollRect_) return true;
    // globalToLocal already undoes the scroll shift, so the point is compared with the rectangle
    // as stored.
    Point local = globalToLocal(global);
    return scrollRect_->contains(local.x, local.y);
}

// Both links must change together: parent() locks the weak one, while the upward walks follow the
// raw one, which does not notice a parent's death.
void DisplayObject::setParent(const std::shared_ptr<DisplayObjectContainer>& p) {
    parent_ = p;
    parentRaw_ = p.get();
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parentRaw_) o = o->parentRaw_;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parentRaw_) o = o->parentRaw_;
    return o;
}

Stage* DisplayObject::stage() {
    return dynamic_cast<Stage*>(root());
}

const Stage* DisplayObject::stage() const {
    return dynamic_cast<const Stage*>(root());
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = displayMatrix();
    // Each parent is applied after the node's own matrix, moving outwards to the root.
    for (const DisplayObject* p = parentRaw_; p; p = p->parentRaw_) m.concat(p->displayMatrix());
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colorTransform_;
    for (const DisplayObject* p = parentRaw_; p; p = p->parentRaw_) ct = p->colorTransform_.concatInner(ct);
    return ct;
}

Rectangle DisplayObject::clipBounds(const Rectangle& r, const Matrix& toTarget, const Matrix& targetInverse) const {
    // The scroll rectangle replaces the measured bounds entirely, even where the content is
    // smaller.
    Rectangle out = scrollRect_ ? toTarget.transformRect(*scrollRect_) : r;
    if (mask_) {
        // A mask can sit elsewhere in the tree, so it is measured through its own global placement
        // and then brought into the target space.
        Rectangle m = mask_->boundsThrough(mask_->concatenatedMatrix().then(targetInverse), targetInverse);
        out = out.intersection(m);
    }
    return out;
}

Rectangle DisplayObject::boundsThrough(const Matrix& toTarget, const Matrix& targetInverse) const {
    return clipBounds(toTarget.transformRect(contentBounds()), toTarget, targetInverse);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    // The path is local to global, then global to target; for a null target the identity leaves
    // global coordinates.
    Matrix targetInverse = targetSpace ? targetSpace->concatenatedMatrix().inverted() : Matrix{};
    Matrix toTarget = concatenatedMatrix().then(targetInverse);
    return boundsThrough(toTarget, targetInverse);
}

double DisplayObject::width() const {
    // Measures in the node's own space first, then boxes the result in the parent's space. A 100 x
    // 100 square turned by 45 degrees reports about 141.4.
    return displayMatrix().transformRect(boundsThrough(Matrix{}, concatenatedMatrix().inverted())).width;
}

double DisplayObject::height() const {
    return displayMatrix().transformRect(boundsThrough(Matrix{}, concatenatedMatrix().inverted())).height;
}

void DisplayObject::setWidth(double w) {
    Rectangle local = boundsThrough(Matrix{}, concatenatedMatrix().inverted());
    if (local.width <= 0) return;  // nothing to scale: an empty object keeps its scale
    // The local width excludes this node's own scale, so a local width of 50 and w = 100 set
    // scaleX_ to 2, whatever it was before.
    setScaleX(w / local.width);
}

void DisplayObject::setHeight(double h) {
    Rectangle local = boundsThrough(Matrix{}, concatenatedMatrix().inverted());
    if (local.height <= 0) return;
    setScaleY(h / local.height);
}

bool DisplayObject::hitTestContent(double lx, double ly) const {
    return contentBounds().contains(lx, ly);
}

bool DisplayObject::hitTestShapeGlobal(const Point& global, bool asMask) const {
    // asMask excuses only this node from being visible; its children are tested without the flag,
    // so hidden ones do not count.
    if (!visible_ && !asMask) return false;
    if (!scrollRectContains(global)) return false;
    if (mask_ && !mask_->hitTestShapeGlobal(global, true)) return false;
    Point local = globalToLocal(global);
    return hitTestContent(local.x, local.y) || hitTestChildren(global);
}

// Unlike hitTestShapeGlobal, this does not look at the node's own visible_ flag, so a hidden
// object can be hit.
bool DisplayObject::hitTestPoint(double gx, double gy, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(gx, gy);
    if (!scrollRectContains({gx, gy})) return false;
    Point local = globalToLocal({gx, gy});
    bool hit = hitTestContent(local.x, local.y) || hitTestChildren({gx, gy});
    if (hit && mask_) hit = mask_->hitTestShapeGlobal({gx, gy}, true);
    return hit;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares global bounding boxes only, so two rotated shapes can hit without touching.
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

void DisplayObject::eventAncestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const {
    // Lists the nearest parent first and the root last, as strong references that keep the
    // ancestors alive while the caller holds the list.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) out.push_back(p);
}

}  // namespace kalvo::platform
