/*
 * Shows one curtain over the photo area and, at natural size, lets the pointer drag it. A new
 * picture, a changed scale mode or a new size leads through updateDisplayList to redraw, which
 * first ends any running interaction and then fills the sprite for the current mode. Position
 * works differently: dragging writes x and y into the shared CurtainImage, and its change events
 * move the sprite without a redraw. Several views of the same object therefore follow one drag,
 * and the drag is not cut short by its own changes.
 */
#include "module/snapshot/curtains/CurtainImageComponent.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/geom/Matrix.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::snapshot {

using platform::MouseEvent;

CurtainImageComponent::CurtainImageComponent() {
    setPercentWidth(100);
    setPercentHeight(100);
}

CurtainImageComponent::~CurtainImageComponent() {
    // Gives back a move cursor that is still set; the cursor manager outside this view would
    // otherwise go on showing it.
    endInteraction();
}

void CurtainImageComponent::createChildren() {
    picture_ = std::make_shared<platform::Sprite>();
    addChild(picture_);
}

// The old picture's listeners are dropped first, so it can no longer affect this view. The
// position listeners are subscribed again in redraw, and only if the mode needs them. Null is
// allowed and leaves the area blank.
void CurtainImageComponent::setImg(CurtainImagePtr img) {
    scaleModeChanged_.reset();
    xChanged_.reset();
    yChanged_.reset();
    img_ = std::move(img);
    if (img_) {
        auto weak = weakOf(this);
        scaleModeChanged_ = img_->addEventListener(Text(CurtainImage::SCALE_MODE_CHANGED),
                                                   weakly(weak, &CurtainImageComponent::invalidateDisplayList));
    }
    invalidateDisplayList();
}

void CurtainImageComponent::updateDisplayList(double w, double h) {
    // Whatever lies outside the area is cut off.
    setScrollRect(platform::Rectangle{0, 0, w, h});
    redraw(w, h);
}

// Puts the view back to its idle state: no pointer listeners on the sprite, no move cursor, no
// drag. It may be called at any time, also when nothing is going on.
void CurtainImageComponent::endInteraction() {
    pointer_.clear();
    onOut();
    endDrag();
}

// left, top, right and bottom are where the scaled picture lies in area coordinates and may reach
// beyond the area. The matrix puts the picture's first pixel at (left, top), so cutting the filled
// rectangle does not shift the picture.
void CurtainImageComponent::drawFill(double w, double h, bool repeat, double sx, double sy, double left, double top,
                                     double right, double bottom) {
    auto& g = picture_->graphics();
    platform::Matrix m;
    m.scale(sx, sy);
    m.translate(left, top);
    g.beginBitmapFill(img_->large(), m, repeat, true);
    // Only the part inside the area is filled: the rest would be cut off anyway.
    const double x0 = std::max(0.0, left), y0 = std::max(0.0, top);
    const double x1 = std::min(w, right), y1 = std::min(h, bottom);
    // An empty or inverted rectangle means that nothing of the picture lies inside the area.
    if (x1 > x0 && y1 > y0) g.drawRect(x0, y0, x1 - x0, y1 - y0);
    g.endFill();
}

void CurtainImageComponent::redraw(double w, double h) {
    if (!picture_) return;
    // Has to come before the mode is looked at: a curtain that was draggable may now be in a mode
    // without dragging, and its listeners and cursor must not stay behind.
    endInteraction();
    picture_->graphics().clear();
    // Natural size moves the sprite itself, while the other modes draw in area coordinates and
    // need it back at the origin.
    picture_->setX(0);
    picture_->setY(0);
    if (!img_ || !img_->large()) return;
    xChanged_.reset();
    yChanged_.reset();
    const auto& large = img_->large();
    const double pw = large->width(), ph = large->height();
    const std::string_view mode = img_->scaleMode().view();
    if (mode == CurtainImage::SCALE_MODE_STRETCH) {
        // Each axis gets its own factor, so the picture fills the area without keeping its aspect.
        drawFill(w, h, false, w / pw, h / ph, 0, 0, w, h);
    } else if (mode == CurtainImage::SCALE_MODE_LETTERBOX || mode == CurtainImage::SCALE_MODE_ZOOM) {
        // Zoom takes the larger factor and covers the area; letterbox takes the smaller one and
        // shows the whole picture. For 800 x 400 in an area of 400 x 300 the factors are 0.5 and
        // 0.75: zoom draws 600 x 300 from left = -100, letterbox 400 x 200 from top = 50.
        const double s = mode == CurtainImage::SCALE_MODE_ZOOM ? std::max(w / pw, h / ph) : std::min(w / pw, h / ph);
        const double left = (w - pw * s) / 2, top = (h - ph * s) / 2;
        drawFill(w, h, false, s, s, left, top, left + pw * s, top + ph * s);
    } else if (mode == CurtainImage::SCALE_MODE_TILED) {
        // The picture repeats at its natural size, starting in the top left corner of the area.
        drawFill(w, h, true, 1, 1, 0, 0, w, h);
    } else {
        // Natural size at the curtain's position; the only mode in which it can be dragged.
        auto& g = picture_->graphics();
        // The whole picture is drawn, including what lies outside the area, because the sprite is
        // later moved without being drawn again. A mode name not matched above ends up here too.
        g.beginBitmapFill(large, {}, false, false);
        g.drawRect(0, 0, pw, ph);
        g.endFill();
        picture_->setX(img_->x());
        picture_->setY(img_->y());
        auto weak = weakOf(this);
        // Moving the sprite is enough. A redraw at this point would call endInteraction and stop
        // the drag that caused the change.
        xChanged_ = img_->addEventListener(
            Text(CurtainImage::X_CHANGED),
            platform::weaklyGuarded(
                weak, [](CurtainImageComponent& s) { return s.img_; },
                [](CurtainImageComponent* self, platform::Event&) { self->picture_->setX(self->img_->x()); }));
        yChanged_ = img_->addEventListener(
            Text(CurtainImage::Y_CHANGED),
            platform::weaklyGuarded(
                weak, [](CurtainImageComponent& s) { return s.img_; },
                [](CurtainImageComponent* self, platform::Event&) { self->picture_->setY(self->img_->y()); }));
        pointer_.push_back(
            picture_->addEventListener(Text(MouseEvent::MOUSE_OVER), weakly(weak, &CurtainImageComponent::onOver)));
        pointer_.push_back(
            picture_->addEventListener(Text(MouseEvent::MOUSE_OUT), weakly(weak, &CurtainImageComponent::onOut)));
        pointer_.push_back(
            picture_->addEventListener(Text(MouseEvent::MOUSE_DOWN), weakly(weak, &CurtainImageComponent::pressed)));
    }
}

void CurtainImageComponent::onOver() {
    // At most one cursor is held at a time; a second one would overwrite the id needed to remove
    // the first.
    if (cursorId_ != platform::CursorManager::NO_CURSOR) return;
    platform::SystemManager* sm = platform::SystemManager::of(*this);
    if (!sm) return;
    cursorId_ = sm->cursorManager().setCursor(KalvoWindow::sizeAllCursorSymbol, platform::CursorManagerPriority::MEDIUM,
                                              -10, -10);
    // The id belongs to the manager that issued it, so that manager is remembered for onOut
    // instead of being looked up again, when this view may already be off the stage.
    cursorOwner_ = std::static_pointer_cast<platform::SystemManager>(sm->shared_from_this());
}

void CurtainImageComponent::onOut() {
    if (cursorId_ == platform::CursorManager::NO_CURSOR) return;
    if (auto sm = cursorOwner_.lock()) sm->cursorManager().removeCursor(cursorId_);
    // The id is cleared even if the manager is gone, so that the next onOver can set a cursor
    // again.
    cursorId_ = platform::CursorManager::NO_CURSOR;
}

void CurtainImageComponent::pressed(platform::Event& e) {
    onPress(static_cast<MouseEvent&>(e));
}

void CurtainImageComponent::moved(platform::Event& e) {
    onMove(static_cast<MouseEvent&>(e));
}

// Only records the starting point; the picture moves with the first onMove. Moves and releases are
// followed on the stage, because the pointer can get ahead of the sprite or be released outside
// it.
void CurtainImageComponent::onPress(MouseEvent& e) {
    platform::Stage* s = stage();
    if (!s || !img_) return;
    dragging_ = true;
    lastX_ = e.stageX;
    lastY_ = e.stageY;
    auto weak = weakOf(this);
    followMoves_.follow(*s, Text(MouseEvent::MOUSE_MOVE), weakly(weak, &CurtainImageComponent::moved));
    followReleases_.follow(*s, Text(MouseEvent::MOUSE_UP), weakly(weak, &CurtainImageComponent::endDrag));
    parentOut_ = s->addEventListener(Text(platform::Event::MOUSE_LEAVE), weakly(weak, &CurtainImageComponent::endDrag));
}

void CurtainImageComponent::onMove(MouseEvent& e) {
    if (!dragging_ || !img_ || !img_->large()) return;
    // Leaving the parent's area ends the drag. Told by the area, not by what lies under the
    // pointer: a quick move may leave the picture behind without leaving the area.
    if (auto p = parent()) {
        // The pointer is compared in the parent's own coordinates. The right and bottom edges
        // already count as outside: in an area 400 wide, x = 400 ends the drag.
        const auto local = p->globalToLocal({e.stageX, e.stageY});
        const auto* area = dynamic_cast<const platform::UIComponent*>(p.get());
        const double pw = area ? area->width() : p->width(), ph = area ? area->height() : p->height();
        if (local.x < 0 || local.y < 0 || local.x >= pw || local.y >= ph) return endDrag();
    }
    // The step since the last event, not since the press, so a position changed from elsewhere
    // during the drag is kept and moved on from.
    const double dx = e.stageX - lastX_, dy = e.stageY - lastY_;
    // The step is applied first and limited afterwards, so at an edge one move can fire the change
    // event twice: once with the raw value and once with the limited one.
    img_->setX(img_->x() + dx);
    img_->setY(img_->y() + dy);
    // A picture smaller than the area stays wholly inside it; a larger one stays at the edge.
    img_->setX(std::max(0.0, std::min(img_->x(), width() - img_->large()->width())));
    // In an area 300 high, a picture 100 high may have y from 0 to 200. For one 500 high the inner
    // limit is -200, which the outer max turns into 0, so it cannot be moved along this axis.
    img_->setY(std::max(0.0, std::min(img_->y(), height() - img_->large()->height())));
    // Updated even when the picture was held at an edge, so it follows again as soon as the
    // pointer turns back, without first making up the distance lost beyond the edge.
    lastX_ = e.stageX;
    lastY_ = e.stageY;
    dispatchEvent(std::make_shared<platform::Event>(Text(PICTURE_CHANGED), true));
}

// Reached by release, by the pointer leaving the stage or the parent's area, and through
// endInteraction. The picture stays where the last move put it.
void CurtainImageComponent::endDrag() {
    dragging_ = false;
    followMoves_.reset();
    followReleases_.reset();
    parentOut_.reset();
}

}  // namespace kalvo::snapshot
