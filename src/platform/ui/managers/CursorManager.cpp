/*
 * Keeps a list of cursor pictures and shows one of them in the system manager's cursor layer.
 * Adding or removing a cursor ends in show(), which swaps the picture if the winner changed, sets
 * the stage's pointer-hidden flag and starts or drops the move listeners. follow() then places the
 * picture at the pointer. The winner is worked out from the list on demand, so the getters and the
 * display use the same rule.
 */
#include "platform/ui/managers/CursorManager.h"

#include <algorithm>

#include "platform/display/InteractiveObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

CursorManager::CursorManager(SystemManager& systemManager) : sm_(systemManager) {}

CursorManager::~CursorManager() = default;

CursorManager& CursorManager::getInstance() {
    SystemManager* sm = SystemManager::topLevel();
    if (!sm) throw Error(Text("there is no system manager for the cursor manager"));
    return sm->cursorManager();
}

int CursorManager::setCursor(const CursorFactory& cursorClass, int priority, double xOffset, double yOffset) {
    if (!cursorClass) throw Error(Text("setCursor needs a cursor picture"));
    return setCursor(cursorClass(), priority, xOffset, yOffset);
}

int CursorManager::setCursor(DisplayObjectPtr picture, int priority, double xOffset, double yOffset) {
    if (!picture) throw Error(Text("setCursor needs a cursor picture"));
    // A picture under the pointer must not take the pointer's events.
    if (auto* io = dynamic_cast<InteractiveObject*>(picture.get())) io->setMouseEnabled(false);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(picture.get())) c->setMouseChildren(false);
    // Ids count up and are not given out again after a removal, so an old id can't remove a later
    // cursor.
    int id = nextId_++;
    cursors_.push_back(Cursor{id, priority, xOffset, yOffset, std::move(picture)});
    show();
    return id;
}

void CursorManager::removeCursor(int id) {
    auto it = std::find_if(cursors_.begin(), cursors_.end(), [id](const Cursor& c) { return c.id == id; });
    if (it == cursors_.end()) return;
    cursors_.erase(it);
    show();
}

void CursorManager::removeAllCursors() {
    cursors_.clear();
    show();
}

// Priorities 2, 1, 1 set in that order give the third cursor: 1 beats 2, and <= lets the second 1
// replace the first. The result points into cursors_, so it holds only until the list next
// changes.
const CursorManager::Cursor* CursorManager::current() const {
    const Cursor* best = nullptr;
    // Later entries win ties: the latest of the highest priority.
    for (const Cursor& c : cursors_)
        if (!best || c.priority <= best->priority) best = &c;
    return best;
}

int CursorManager::currentCursorID() const {
    const Cursor* c = current();
    return c ? c->id : NO_CURSOR;
}

double CursorManager::currentCursorXOffset() const {
    const Cursor* c = current();
    return c ? c->xOffset : 0;
}

double CursorManager::currentCursorYOffset() const {
    const Cursor* c = current();
    return c ? c->yOffset : 0;
}

DisplayObjectPtr CursorManager::currentCursor() const {
    const Cursor* c = current();
    return c ? c->picture : nullptr;
}

void CursorManager::show() {
    const Cursor* c = current();
    Sprite& layer = *sm_.cursorChildren();
    int id = c ? c->id : NO_CURSOR;
    // A new cursor that doesn't win leaves the layer and the shown picture as they are.
    if (id != shownId_) {
        layer.removeChildren();
        if (c) layer.addChild(c->picture);
        shownId_ = id;
    }
    Stage* stage = sm_.stage();
    if (stage) stage->setPointerHidden(c != nullptr);
    if (!c) {
        // Clearing following_ along with the listeners lets the next cursor subscribe again.
        moves_.reset();
        stageMoves_.reset();
        following_ = false;
        return;
    }
    // Without a stage following_ stays false, so a later show() tries again.
    if (!following_ && stage) {
        following_ = true;
        // In the capture phase, so that a control that stops a move still moves the cursor; at
        // the target for moves over nothing but the stage.
        moves_ = stage->addEventListener(
            Text(MouseEvent::MOUSE_MOVE), [this](Event&) { follow(); }, true);
        stageMoves_ = stage->addEventListener(Text(MouseEvent::MOUSE_MOVE), [this](Event& e) {
            if (e.eventPhase() == EventPhase::AtTarget) follow();
        });
    }
    follow();
}

void CursorManager::follow() {
    const Cursor* c = current();
    Stage* stage = sm_.stage();
    if (!c || !stage) return;
    // The mouse position is in stage coordinates, while the picture is placed in those of its
    // layer.
    Point at = sm_.cursorChildren()->globalToLocal({stage->mouseX(), stage->mouseY()});
    SystemManager::place(*c->picture, at.x + c->xOffset, at.y + c->yOffset);
}

}  // namespace kalvo::platform
