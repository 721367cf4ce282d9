// The pointer handling of KalvoWindow: moving by the header, resizing at the edges and corners
// under a direction cursor, keeping the window on screen, and its layout store.

#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "platform/display/Stage.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/containers/ScrollBar.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "runtime/logging/IKalvoLogger.h"
#include "uikit/view/KitHost.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

using platform::CursorManager;
using platform::DisplayObject;
using platform::Event;
using platform::MouseEvent;

namespace {

// Keep-inside margins of the position fix: the top line, and the room left at the bottom.
constexpr double kTopLine = 30, kTopLineMobile = 38;
// In fixPosition these are taken off the layer's height: with a layer 800 high and a window 300
// high, the lowest y is 445, or 431 in the mobile style.
constexpr double kBottomRoom = 55, kBottomRoomMobile = 69;
// With isDragOutAllowed these stand in for the window's own width and height in fixPosition, so a
// strip of that size has to stay inside instead of the whole window.
constexpr double kDragOutKeepWidth = 20, kDragOutKeepHeight = 10;
// While moving, this much of the window stays on the stage horizontally, and this much of the
// stage stays below the grab point.
constexpr double kMoveKeepWidth = 16, kMoveBottomRoom = 101;
// Assignments of x keep this much of the window on the stage.
constexpr double kClampKeepWidth = 10;
// Stage height that centring leaves out (the toolbar's band).
constexpr double kCentreLeftOut = 45;

// Targets whose own pointer handling the window leaves alone: buttons, scroll thumbs and
// minimised-window entries, or anything inside them.
bool isControlTarget(const Event& e) {
    // Walks up from the target, so a press on a label inside a button counts as a press on the
    // button. A target that is null or no display object ends the loop at once and gives false.
    for (auto* o = dynamic_cast<const DisplayObject*>(e.target()); o; o = o->parentRaw()) {
        if (dynamic_cast<const platform::Button*>(o) || dynamic_cast<const TitleWindowCloseButton*>(o) ||
            dynamic_cast<const platform::ScrollThumb*>(o) || dynamic_cast<const MinimizedItem*>(o))
            return true;
    }
    return false;
}

bool isKitButton(const Event& e) {
    for (auto* o = dynamic_cast<const DisplayObject*>(e.target()); o; o = o->parentRaw())
        if (dynamic_cast<const platform::Button*>(o)) return true;
    return false;
}

// The two codes left out start no resize: one means no direction, the other moves the whole
// window.
bool isEdge(int direction) {
    return direction != KalvoWindow::cursorSizeNone && direction != KalvoWindow::cursorSizeAll;
}

// A stored number, or NaN when the value is absent or not a finite number.
double storedNumber(const LocalStore& store, std::string_view key) {
    Value v = store.get(key);
    if (!v.isNumber()) return std::nan("");
    double d = v.asNumber();
    return std::isfinite(d) ? d : std::nan("");
}

// The container that o was added to: a container keeps its children in a content pane.
DisplayObjectContainer* logicalParent(const DisplayObject& o) {
    // A direct parent that is a container's content pane is skipped in favour of the container, so
    // fixPosition measures the container. Any other parent is returned as it is.
    DisplayObjectContainer* p = o.parentRaw();
    if (!p) return nullptr;
    if (auto* c = dynamic_cast<platform::Container*>(p->parentRaw()); c && &c->contentPane() == p) return c;
    return p;
}

// The part named "room" of the GUI that holds the window's layer, or null.
DisplayObject* roomPart(DisplayObjectContainer& gui) {
    // A member named "room" decides the answer even when it holds null; the two searches by
    // display name below run only where there is no such member.
    if (auto* c = dynamic_cast<UIComponent*>(&gui); c && c->hasMember(Text("room")))
        return c->member(Text("room")).get();
    if (auto* c = dynamic_cast<platform::Container*>(&gui))
        for (const DisplayObjectPtr& child : c->contentChildren())
            if (child->name() == "room") return child.get();
    return gui.getChildByName("room").get();
}

}  // namespace

void KalvoWindow::installPointerHandlers() {
    auto weak = weakOf(this);
    // Held by the window and its header for their life, called only while the window lives.
    titleBar()
        ->addEventListener(
            Text(MouseEvent::MOUSE_MOVE), [this](Event& e) { onHeaderMove(static_cast<MouseEvent&>(e)); }, weak)
        .detach();
    addEventListener(
        Text(MouseEvent::MOUSE_MOVE), [this](Event& e) { onWindowMove(static_cast<MouseEvent&>(e)); }, weak)
        .detach();
    addEventListener(
        Text(MouseEvent::MOUSE_OUT), [this](Event& e) { onPointerOut(static_cast<MouseEvent&>(e)); }, weak)
        .detach();
    addEventListener(
        Text(MouseEvent::MOUSE_DOWN), [this](Event& e) { onPress(static_cast<MouseEvent&>(e)); }, weak)
        .detach();
    // The roll handlers act only while the window is on a stage.
    auto roll = [this](double alpha) {
        if (!stage()) return;
        DisplayObjectContainer* p = parentRaw();
        // Acts only on a window that is not its parent's last child, that is, one with a sibling
        // drawn in front of it.
        if (p && p->numChildren() > 0 && p->getChildAt(p->numChildren() - 1).get() != this) setAlpha(alpha);
    };
    rollOver_ = addEventListener(Text(MouseEvent::ROLL_OVER), [roll](Event&) { roll(ALPHA_MOUSE); });
    rollOut_ = addEventListener(Text(MouseEvent::ROLL_OUT), [roll](Event&) { roll(ALPHA_INACTIVE); });
}

// --- cursor

int KalvoWindow::getCursorStyle(MouseEvent& e) {
    // Tested before the edges, so a press on a button that lies within a grab zone gives no
    // direction and starts no resize.
    if (isControlTarget(e)) return cursorSizeNone;
    // The direction stays the one the resize began with, because the pointer can be far from the
    // edge once the size is held at a limit.
    if (isResizing_) return resizeCursor_;
    if (resizable_) {
        const platform::Point tl = localToGlobal({0, 0});
        const platform::Point br = localToGlobal({getExplicitOrMeasuredWidth(), getExplicitOrMeasuredHeight()});
        // Distances are absolute and in stage coordinates. For an unscaled window of 400 x 300 at
        // 100,100 on the stage, a pointer at 104,397 gives dl = 4 and db = 3, which is the
        // south-west corner.
        const double dl = std::abs(e.stageX - tl.x), dr = std::abs(e.stageX - br.x);
        const double dt = std::abs(e.stageY - tl.y), db = std::abs(e.stageY - br.y);
        const double right = latitudeRight;
        // Leaves early for the inside of the window. Over the header the search goes on, since the
        // move direction is decided at the end. A distance of exactly 10 passes neither this test
        // nor the edge tests, so it counts as no edge.
        if (dl > latitude && dr > right && dt > latitude && db > latitude && !isTitleBar) {
            clearCursor();
            return cursorSizeNone;
        }
        // Equal limits mean that the width cannot change, so the plain left and right edges give
        // no direction. The corners are answered before this is asked and can still be grabbed.
        const bool fixedWidth = minWidth() == maxWidth();
        if (dl < latitude) {
            if (dt < latitude) return cursorSizeNW;
            if (db < latitude) return cursorSizeSW;
            if (fixedWidth) {
                clearCursor();
                return cursorSizeNone;
            }
            return cursorSizeW;
        }
        if (dr < right) {
            if (dt < latitude) return cursorSizeNE;
            if (db < latitude) return cursorSizeSE;
            if (fixedWidth) {
                clearCursor();
                return cursorSizeNone;
            }
            return cursorSizeE;
        }
        if (dt < latitude) return cursorSizeN;
        if (db < latitude) return cursorSizeS;
    }
    // Reached only when no edge matched or the window is not resizable, so near the border of the
    // header resizing wins over moving.
    if (isTitleBar && isMoveable_) return cursorSizeAll;
    clearCursor();
    return cursorSizeNone;
}

void KalvoWindow::adjustCursor(MouseEvent& e) {
    const int direction = getCursorStyle(e);
    // Spares the cursor manager a change on each move in the same zone. getCursorStyle may already
    // have called clearCursor, which sets prevCursor to none, and then this returns as well.
    if (direction == prevCursor) return;
    prevCursor = direction;
    // Only one cursor id is kept, so the old picture has to go before the new id overwrites it.
    removeCursorOnly();
    if (direction == cursorSizeNone) return;
    platform::SystemManager* sm = platform::SystemManager::of(*this);
    if (!sm) return;
    struct Shown {
        const CursorManager::CursorFactory* picture;
        double dx, dy;
    };
    Shown s{};
    // The offsets of -10 or -11 bring the middle of the 22 px pictures to the pointer.
    switch (direction) {
        case cursorSizeAll:
            s = {&sizeAllCursorSymbol, -10, -10};
            break;
        case cursorSizeE:
        case cursorSizeW:
            s = {&sizeWECursorSymbol, -10, -11};
            break;
        case cursorSizeNW:
        case cursorSizeSE:
            s = {&sizeNWSECursorSymbol, -11, -11};
            break;
        case cursorSizeNE:
        case cursorSizeSW:
            s = {&sizeNESWCursorSymbol, -11, -10};
            break;
        default:  // N, S
            s = {&sizeNSCursorSymbol, -10, -10};
            break;
    }
    currentCursorID = sm->cursorManager().setCursor(*s.picture, CURSOR_PRIORITY, s.dx, s.dy);
    // Removed through the same manager later, even once the window has left its parent.
    cursorOwner_ = std::static_pointer_cast<platform::SystemManager>(sm->shared_from_this());
}

// Leaves prevCursor alone, because adjustCursor has just set it to the new direction; clearCursor
// resets both. If the manager no longer exists, just the id is forgotten.
void KalvoWindow::removeCursorOnly() {
    if (currentCursorID == CursorManager::NO_CURSOR) return;
    if (auto sm = cursorOwner_.lock()) sm->cursorManager().removeCursor(currentCursorID);
    currentCursorID = CursorManager::NO_CURSOR;
}

void KalvoWindow::clearCursor() {
    removeCursorOnly();
    prevCursor = cursorSizeNone;
}

// --- pointer events on the window

void KalvoWindow::onHeaderMove(MouseEvent& e) {
    if (isKitButton(e)) {
        clearCursor();
        return;
    }
    // Must be set before adjustCursor, because getCursorStyle reads it to offer the move
    // direction.
    isTitleBar = true;
    adjustCursor(e);
}

void KalvoWindow::onWindowMove(MouseEvent& e) {
    // Moves over the header are the header's.
    if (globalToLocal({e.stageX, e.stageY}).y <= getHeaderHeight()) return;
    isTitleBar = false;
    // Resets prevCursor too, so adjustCursor sets the picture anew even if the direction is the
    // same as at the last move.
    clearCursor();
    adjustCursor(e);
}

void KalvoWindow::onPointerOut(MouseEvent&) {
    // During a move or resize the pointer may run ahead of the window and leave it; the cursor is
    // then kept until the gesture ends.
    if (!isResizing_ && !isDragging_) clearCursor();
}

void KalvoWindow::onPress(MouseEvent& e) {
    // Every press raises the window, also one that cannot be resized. The window must be owned by
    // a shared_ptr here, or shared_from_this fails.
    if (auto screen = kit::screen())
        screen->bringWindowToFront(std::static_pointer_cast<KalvoWindow>(shared_from_this()));
    // startDragging can already have begun a resize for the same press; starting again would only
    // record the start values twice.
    if (!resizable_ || isResizing_) return;
    const int direction = getCursorStyle(e);
    if (isEdge(direction)) startSizing(direction, e.stageX, e.stageY);
}

// --- moving

void KalvoWindow::startDragging(MouseEvent& e) {
    if (!isMoveable_) return;
    isTitleBar = true;
    isDragging_ = true;
    // A header press close to an edge becomes a resize and sets no grab offset. isDragging_ is
    // then true beside isResizing_, and endMoveState clears both.
    if (resizable_) {
        const int direction = getCursorStyle(e);
        if (isEdge(direction)) {
            if (!isResizing_) startSizing(direction, e.stageX, e.stageY);
            return;
        }
    }
    // The grab offset inside the window: a press at 350,120 on a window at 300,100 gives 50,20,
    // which dragMove takes off the pointer's position. A regX_ that is not NaN also marks a
    // running move.
    regX_ = e.stageX - x();
    regY_ = e.stageY - y();
    for (const char* side : {"bottom", "left", "right", "top"})
        if (!inlineStyle(side).isUndefined()) clearStyle(Text(side));
    followPointer();
}

void KalvoWindow::followPointer() {
    // The stage is followed, not the window, so moves and the release still arrive when the
    // pointer is outside the window.
    platform::Stage* s = stage();
    if (!s) return;
    followMoves_.follow(*s, Text(MouseEvent::MOUSE_MOVE),
                        [this](Event& ev) { onFollowedMove(static_cast<MouseEvent&>(ev)); });
    followReleases_.follow(*s, Text(MouseEvent::MOUSE_UP),
                           [this](Event& ev) { onFollowedRelease(static_cast<MouseEvent&>(ev)); });
    stageLeave_ = s->addEventListener(Text(Event::MOUSE_LEAVE), [this](Event&) { onStageLeave(); });
}

void KalvoWindow::dragMove(MouseEvent& e) {
    e.stopPropagation();
    if (platform::Stage* s = stage()) {
        // With a width of 400 and a stage 1000 wide, x stays between -384 and 984.
        const double px = std::min(std::max(-width() + kMoveKeepWidth, std::ceil(e.stageX - regX_)),
                                   s->stageWidth() - kMoveKeepWidth);
        // The cap holds the grab point, not the window's top, at least 101 px above the stage's
        // bottom: on a stage 800 high with regY_ = 20, a pointer at 750 gives y = 679 instead of
        // 730.
        const double py = std::min(e.stageY - regY_, s->stageHeight() - kMoveBottomRoom - regY_);
        // Goes round the clamps of setX and setY; fixPosition applies the keep-inside rules right
        // after.
        UIComponent::move(px, py);
    }
    fixPosition();
}

void KalvoWindow::onFollowedMove(MouseEvent& e) {
    if (isResizing_)
        resizeStep(e);
    else if (!std::isnan(regX_))
        dragMove(e);
}

void KalvoWindow::onFollowedRelease(MouseEvent&) {
    // stopSizing does the whole ending of a resize, including the position fix and the store, so
    // nothing below may run for it.
    if (isResizing_) {
        stopSizing();
        return;
    }
    endMoveState();
    if (!std::isnan(regX_)) {
        stopDragging();
        clearCursor();
    }
    fixPosition();
}

// Ends the gesture as a release would, because the button may be let go where the stage gets no
// event.
void KalvoWindow::onStageLeave() {
    if (isResizing_) {
        stopSizing();
        return;
    }
    endMoveState();
    if (!std::isnan(regX_)) stopDragging();
    clearCursor();
}

// Clears the flags only. The followers are dropped by stopDragging or stopSizing, and the grab
// offset by stopDragging.
void KalvoWindow::endMoveState() {
    isDragging_ = false;
    isResizing_ = false;
}

void KalvoWindow::stopDragging() {
    followMoves_.reset();
    followReleases_.reset();
    stageLeave_.reset();
    // NaN marks that no move is running; onFollowedMove, onFollowedRelease and onStageLeave test
    // regX_ for it.
    regX_ = NaN;
    regY_ = NaN;
    if (isPersistentLayout) storeLayout();
}

// --- resizing

void KalvoWindow::startSizing(int direction, double stageX, double stageY) {
    // The start values are taken once and each step computes from them, not from the last step, so
    // rounding and limits do not add up over a long drag.
    downX_ = static_cast<int>(std::round(stageX));
    downY_ = static_cast<int>(std::round(stageY));
    startLeft_ = static_cast<int>(std::round(x()));
    startTop_ = static_cast<int>(std::round(y()));
    startWidth_ = static_cast<int>(std::round(width()));
    startHeight_ = static_cast<int>(std::round(height()));
    resizeCursor_ = direction;
    isResizing_ = true;
    followPointer();
}

void KalvoWindow::stopSizing() {
    endMoveState();
    followMoves_.reset();
    followReleases_.reset();
    stageLeave_.reset();
    clearCursor();
    // Comes before the store, so the corrected position is the one that is kept.
    fixPosition();
    if (isPersistentLayout) storeLayout();
}

double KalvoWindow::limit(double value, double fallback) const {
    return value == 0 ? fallback : value;
}

void KalvoWindow::resizeStep(MouseEvent& e) {
    // How far the left and top edges have grown outwards. An edge that is not dragged keeps 0, so
    // the origin stays at its start value on that axis.
    int left = 0, top = 0;
    bool movesOrigin = false;
    switch (resizeCursor_) {
        case cursorSizeE:
            sizeWidth(e);
            break;
        case cursorSizeSE:
            sizeWidth(e);
            sizeHeight(e);
            break;
        case cursorSizeS:
            sizeHeight(e);
            break;
        case cursorSizeSW:
            left = sizeLeft(e);
            sizeHeight(e);
            movesOrigin = true;
            break;
        case cursorSizeW:
            left = sizeLeft(e);
            movesOrigin = true;
            break;
        case cursorSizeNW:
            top = sizeTop(e);
            left = sizeLeft(e);
            movesOrigin = true;
            break;
        case cursorSizeN:
            top = sizeTop(e);
            movesOrigin = true;
            break;
        case cursorSizeNE:
            top = sizeTop(e);
            sizeWidth(e);
            movesOrigin = true;
            break;
        default:
            return;
    }
    if (!movesOrigin) return;
    if (Value t = getStyle("top"); t.isNumber() && t.asNumber() != 0) clearStyle(Text("top"));
    // Moves the origin by the growth so that the opposite edge stands still: from x = 300 and
    // width 400, a growth of 50 gives x = 250 and width 450, with the right edge at 700 both
    // times. The clamps are skipped here, and stopSizing fixes the position at the end.
    UIComponent::move(startLeft_ - left, startTop_ - top);
}

void KalvoWindow::sizeWidth(MouseEvent& e) {
    const double lo = limit(minWidth(), FALLBACK_MIN_WIDTH), hi = limit(maxWidth(), FALLBACK_MAX_WIDTH);
    if (minWidth() == maxWidth()) return;
    const double w = std::round(startWidth_ + (e.stageX - downX_));
    // A width outside the range is ignored and the last accepted one stays. With a lower limit of
    // 180, a start width of 400 and a press at 700, a pointer at 480 sets 180 and one at 470
    // changes nothing.
    if (lo <= w && w < hi) setWidth(w);
}

void KalvoWindow::sizeHeight(MouseEvent& e) {
    const double lo = limit(minHeight(), FALLBACK_MIN_HEIGHT), hi = limit(maxHeight(), FALLBACK_MAX_HEIGHT);
    if (minHeight() == maxHeight()) return;
    const double h = std::round(startHeight_ + (e.stageY - downY_));
    // Unlike sizeWidth, a height below the lower limit is set to that limit; one at or above the
    // upper limit is ignored.
    if (lo <= h && h < hi)
        setHeight(h);
    else if (h <= lo)
        setHeight(lo);
}

int KalvoWindow::sizeTop(MouseEvent& e) {
    const double lo = limit(minHeight(), FALLBACK_MIN_HEIGHT), hi = limit(maxHeight(), FALLBACK_MAX_HEIGHT);
    // Positive when the pointer moves up. The growth is cut to the limits before it is returned,
    // or the bottom edge would drift: from height 300 with a lower limit of 220, a pull of 100
    // down gives -80, so the height is 220 and the top moves down by 80.
    double growth = std::round(downY_ - e.stageY);
    if (startHeight_ + growth < lo)
        growth = lo - startHeight_;
    else if (startHeight_ + growth > hi)
        growth = hi - startHeight_;
    setHeight(startHeight_ + growth);
    return static_cast<int>(growth);
}

int KalvoWindow::sizeLeft(MouseEvent& e) {
    const double lo = limit(minWidth(), FALLBACK_MIN_WIDTH), hi = limit(maxWidth(), FALLBACK_MAX_WIDTH);
    // The same scheme as sizeTop for the left edge: positive to the left, and the returned growth
    // is the one really applied to the width.
    double growth = std::round(downX_ - e.stageX);
    if (startWidth_ + growth < lo)
        growth = lo - startWidth_;
    else if (startWidth_ + growth > hi)
        growth = hi - startWidth_;
    setWidth(startWidth_ + growth);
    return static_cast<int>(growth);
}

// --- keeping the window on screen

void KalvoWindow::setX(double v) {
    // NaN and infinity are ignored, so the window keeps its last x.
    if (!std::isfinite(v)) return;
    double value = std::ceil(v);
    // With a width of 400 and a stage 1000 wide, x is held between -390 and 990. Without a stage
    // the value is only rounded up.
    if (platform::Stage* s = stage())
        value = std::min(std::max(-width() + kClampKeepWidth, value), s->stageWidth() - kClampKeepWidth);
    UIComponent::setX(value);
}

void KalvoWindow::setY(double v) {
    if (!std::isfinite(v)) return;
    double value = std::ceil(v);
    // Needs both the window's option and the feature; then y may be any finite value, also a
    // negative one. The bottom is not checked here but in fixPosition.
    const bool modal = isModalOnPopupFocus_ && features::on(features::popupFocus);
    if (!modal) value = std::max(value, kTopLine);
    UIComponent::setY(value);
}

void KalvoWindow::fixPosition() {
    DisplayObjectContainer* layer = logicalParent(*this);
    if (!layer) return;
    const double keepW = isDragOutAllowed ? kDragOutKeepWidth : width();
    const double keepH = isDragOutAllowed ? kDragOutKeepHeight : height();
    setY(std::max(y(), useMobileStyle_ ? kTopLineMobile : kTopLine));
    double layerHeight = NaN;
    if (auto* c = dynamic_cast<UIComponent*>(layer))
        layerHeight = c->height();
    else if (platform::Stage* s = stage())
        layerHeight = s->stageHeight();
    // For a window too tall for its layer the top line wins: a layer of 600 and a height of 580
    // ask for -35, which setY raises to 30 unless the window is modal under "popupFocus".
    if (!std::isnan(layerHeight))
        setY(std::min(y(), layerHeight - keepH - (useMobileStyle_ ? kBottomRoomMobile : kBottomRoom)));
    // The bound is 0 for a window that must stay inside whole; with drag-out allowed and a width
    // of 400 it is -380.
    setX(std::max(x(), keepW - width()));
    // Inside the GUI's room part when the layer sits in a container that has one.
    DisplayObjectContainer* gui = logicalParent(*layer);
    if (DisplayObject* room = gui ? roomPart(*gui) : nullptr) {
        const auto* roomComponent = dynamic_cast<UIComponent*>(room);
        const double roomWidth = roomComponent ? roomComponent->width() : room->width();
        // The right bound is applied last, so it wins over the left one: a window of 400 in a room
        // 300 wide ends at x = -101.
        setX(std::min(x(), roomWidth - keepW - 1));
    } else if (platform::Stage* s = stage()) {
        setX(std::min(x(), s->stageWidth() - keepW));
    }
}

// --- layout store

std::shared_ptr<LocalStore> KalvoWindow::openLayoutStore() const {
    auto globals = KalvoVMGlobals::getInstance();
    auto app = globals ? globals->application() : nullptr;
    // Throws instead of returning null; storeLayout logs the error, and restoreLayout logs it and
    // centres the window.
    if (!app || !app->localStores()) throw Error(Text("no local stores to keep the window's layout in"));
    // The key ends in the window's name, so windows with the same name share one layout, and a new
    // name leads to another store.
    return app->localStores()->getLocal(std::string(LAYOUT_STORE_PREFIX) + name().str(), "/");
}

void KalvoWindow::storeLayout() {
    try {
        auto store = openLayoutStore();
        store->set("xPos", Value(x()));
        store->set("yPos", Value(y()));
        store->set("width", Value(width()));
        store->set("height", Value(height()));
        store->flush();
    } catch (const Error& err) {
        logger_->debug("error while flushing shared object: " + err.message().str() + "\n" + err.stackTrace());
    }
}

void KalvoWindow::restoreLayout() {
    double xPos = NaN, yPos = NaN, w = NaN, h = NaN;
    // All four values are read before any is applied, so a failed read never leaves the window
    // half restored.
    try {
        auto store = openLayoutStore();
        xPos = storedNumber(*store, "xPos");
        yPos = storedNumber(*store, "yPos");
        w = storedNumber(*store, "width");
        h = storedNumber(*store, "height");
    } catch (const Error& err) {
        logger_->debug("could not read the stored window layout: " + err.message().str());
        centreOnStage();
        return;
    }
    // A value that is absent or no number counts as 0.
    auto orZero = [](double v) { return std::isnan(v) ? 0.0 : v; };
    xPos = orZero(xPos);
    yPos = orZero(yPos);
    w = orZero(w);
    h = orZero(h);
    // A position of 0,0 or a size with a zero side counts as nothing stored. So 0,40 with 500 x
    // 300 is restored, while 0,0 with the same size is centred.
    if ((xPos != 0 || yPos != 0) && w != 0 && h != 0) {
        setX(xPos);
        setY(yPos);
        // A window that is not resizable takes over only the position. The inner std::max keeps
        // the upper bound from falling below the lower one, which std::clamp does not allow: a
        // minimum of 2500 with a maximum of 0 would otherwise give the bounds 2500 and 2000.
        if (resizable_) {
            // A damaged store never gives a size outside the window's limits.
            setWidth(
                std::clamp(w, limit(minWidth(), FALLBACK_MIN_WIDTH),
                           std::max(limit(minWidth(), FALLBACK_MIN_WIDTH), limit(maxWidth(), FALLBACK_MAX_WIDTH))));
            setHeight(
                std::clamp(h, limit(minHeight(), FALLBACK_MIN_HEIGHT),
                           std::max(limit(minHeight(), FALLBACK_MIN_HEIGHT), limit(maxHeight(), FALLBACK_MAX_HEIGHT))));
        }
        return;
    }
    centreOnStage();
}

void KalvoWindow::centreOnStage() {
    platform::Stage* s = stage();
    // Without a stage there is nothing to centre on, and the position stays.
    if (!s) return;
    setX(std::round((s->stageWidth() - width()) / 2));
    // A height of 300 on a stage 800 high gives 227.5, rounded to 228. Both values still pass the
    // clamps of setX and setY.
    setY(std::round((s->stageHeight() - kCentreLeftOut - height()) / 2));
}

}  // namespace kalvo
