#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/BitmapFilter.h"
#include "platform/display/BlendMode.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace kalvo::platform {

class DisplayObjectContainer;
class Stage;

// A node of the retained display list. It holds geometry and state only; the renderer draws it.
// Parents own their children; the parent link is weak. Objects are made with std::make_shared
// (the display list hands out shared_from_this).
class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& name() const { return name_; }
    void setName(Text n) { name_ = std::move(n); }

    double x() const { return matrix_.tx; }
    double y() const { return matrix_.ty; }
    void setX(double v) { matrix_.tx = v; }
    void setY(double v) { matrix_.ty = v; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // Degrees, kept in -180 .. 180.
    double rotation() const { return rotation_; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setRotation(double degrees);
    // Degrees about the vertical axis through the origin, kept in -180 .. 180. It is drawn, hit
    // and measured as a squeeze of the x axis by cos(rotationY) about the origin; the perspective
    // of a projection adds no foreshortening here.
    double rotationY() const { return rotationY_; }
    void setRotationY(double degrees);
    // The projection under which a turned object is seen, centred on a point of the parent's space.
    struct PerspectiveProjection {
        Point projectionCenter;
        double fieldOfView = 55;
    };
    const std::optional<PerspectiveProjection>& perspectiveProjection() const { return projection_; }
    void setPerspectiveProjection(std::optional<PerspectiveProjection> p) { projection_ = p; }
    // Turned about the vertical axis or under a projection.
    bool is3D() const { return rotationY_ != 0 || projection_.has_value(); }
    // Back to the flat placement: no turn about the vertical axis and no projection.
    void resetTo2D();
    const Matrix& matrix() const { return matrix_; }
    // Scale and rotation are read back from the matrix (skew is kept in the matrix only); the
    // object becomes flat.
    void setMatrix(const Matrix& m);

    double alpha() const { return colorTransform_.alphaMultiplier; }
    void setAlpha(double a) { colorTransform_.alphaMultiplier = a; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct) { colorTransform_ = ct; }
    const FilterList& filters() const { return filters_; }
    void setFilters(FilterList f) { filters_ = std::move(f); }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m) { blendMode_ = m; }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

    // The mask clips this object to the mask's shape; a mask is not drawn itself.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return !maskOwner_.expired(); }

    // The part of the content shown: the rectangle's top left shows at the object's origin and
    // nothing outside it is drawn, counted in the bounds or hit. The object's own space stays
    // its content's, so localToGlobal and getBounds take the shift in.
    const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }
    // Non-finite values count as 0.
    void setScrollRect(std::optional<Rectangle> r);
    // From the content's space to the parent's: the scroll shift, then the matrix.
    Matrix displayMatrix() const;
    // Whether a global point lies inside the scroll rectangle (always, without one).
    bool scrollRectContains(const Point& global) const;

    std::shared_ptr<DisplayObjectContainer> parent() const { return parent_.lock(); }
    DisplayObjectContainer* parentRaw() const { return parentRaw_; }
    // The topmost ancestor (this when it has no parent).
    DisplayObject* root();
    const DisplayObject* root() const;
    Stage* stage();
    const Stage* stage() const;
    bool onStage() { return stage() != nullptr; }

    // The bounds of the object, its children included, in targetSpace's coordinates; null:
    // the global space (the root's). Masks clip the bounds.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    // In the parent's space.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // From this object's space to the global space.
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;
    Point localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }
    Point globalToLocal(const Point& p) const { return concatenatedMatrix().inverted().transformPoint(p); }

    // Global coordinates. By bounds, or with shapeFlag by the drawn shape of the object and its
    // visible children, clipped by masks.
    bool hitTestPoint(double gx, double gy, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // The drawn content of this node alone (graphics, pixels, text box), in its own space.
    virtual Rectangle contentBounds() const { return {}; }
    // Whether the node's own content covers a point of its own space.
    virtual bool hitTestContent(double lx, double ly) const;

    // Shape test of the subtree at a global point: visible nodes only, masks applied. A mask
    // counts by its shape whether or not it is visible.
    bool hitTestShapeGlobal(const Point& global, bool asMask = false) const;
    // Bounds of the subtree through toTarget (this node's space to the target's).
    virtual Rectangle boundsThrough(const Matrix& toTarget, const Matrix& targetInverse) const;

protected:
    void eventAncestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const override;
    virtual bool hitTestChildren(const Point&) const { return false; }
    // The subtree's bounds r (through toTarget) cut to what shows: the scroll rectangle in
    // place of the content, then the mask.
    Rectangle clipBounds(const Rectangle& r, const Matrix& toTarget, const Matrix& targetInverse) const;

private:
    friend class DisplayObjectContainer;
    void setParent(const std::shared_ptr<DisplayObjectContainer>& p);
    void composeMatrix();

    Text name_;
    Matrix matrix_;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0, rotationY_ = 0;
    std::optional<PerspectiveProjection> projection_;
    ColorTransform colorTransform_;
    FilterList filters_;
    BlendMode blendMode_ = BlendMode::Normal;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    std::shared_ptr<DisplayObject> mask_;
    std::optional<Rectangle> scrollRect_;
    std::weak_ptr<DisplayObject> maskOwner_;
    std::weak_ptr<DisplayObjectContainer> parent_;
    DisplayObjectContainer* parentRaw_ = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::DisplayObject;
using platform::DisplayObjectPtr;
}  // namespace kalvo
