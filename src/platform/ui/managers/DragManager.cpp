/*
 * Runs one drag at a time, driven by listeners on the stage. doDrag() stores the parts of the drag
 * and subscribes, moved() keeps or looks for a target and sends the enter, over and exit events,
 * and released() decides whether there is a drop. Finished and cancelled drags both go through
 * end(), which clears the state before it tells the initiator. The stage, initiator and target are
 * held weakly and can go away in mid-drag, while the source and image are kept until the end.
 */
#include "platform/ui/managers/DragManager.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo::platform {

namespace {

// Walks up through the parents, so an object is inside itself, and a null object is inside
// nothing.
bool isInside(const DisplayObject* object, const DisplayObject* container) {
    for (const DisplayObject* p = object; p; p = p->parentRaw())
        if (p == container) return true;
    return false;
}

// The stage sees every pointer event once: in the capture phase when something else is the
// target, at the target when the pointer is over nothing.
bool firstSight(const Event& e) {
    return e.eventPhase() == EventPhase::Capturing || e.eventPhase() == EventPhase::AtTarget;
}

}  // namespace

DragManager& DragManager::getInstance() {
    return platform::perRuntime<DragManager>();
}

void DragManager::doDrag(const std::shared_ptr<InteractiveObject>& dragInitiator, DragSourcePtr dragSource,
                         const MouseEvent& mouseEvent, DisplayObjectPtr dragImage, double xOffset, double yOffset) {
    if (!dragInitiator || !dragSource) throw Error("a drag needs an initiator and a drag source");
    Stage* stage = dragInitiator->stage();
    if (!stage) throw Error("a drag needs an initiator on the stage");
    // The running drag ends before any new state is stored, because end() clears the same fields
    // and reports to the old initiator.
    if (dragging_) cancel();
    dragging_ = true;
    stage_ = std::static_pointer_cast<Stage>(stage->shared_from_this());
    initiator_ = dragInitiator;
    target_.reset();
    source_ = std::move(dragSource);
    image_ = std::move(dragImage);
    imageX_ = xOffset;
    imageY_ = yOffset;
    if (image_) {
        // The image can lie under the pointer, so it must not take the mouse in place of the
        // objects below it.
        if (auto* interactive = dynamic_cast<InteractiveObject*>(image_.get())) interactive->setMouseEnabled(false);
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(image_.get())) container->setMouseChildren(false);
        stage->addChild(image_);
    }
    auto onMove = [this](Event& e) {
        if (!firstSight(e)) return;
        auto& m = static_cast<MouseEvent&>(e);
        moved(m.stageX, m.stageY, &m);
    };
    auto onUp = [this](Event& e) {
        if (!firstSight(e)) return;
        auto& m = static_cast<MouseEvent&>(e);
        released(m.stageX, m.stageY, &m);
    };
    // Each handler is added for both phases, and firstSight() drops the bubbling call, so an event
    // over a child isn't handled again on its way back up.
    for (bool capture : {true, false}) {
        stageEvents_.push_back(stage->addEventListener(Text(MouseEvent::MOUSE_MOVE), onMove, capture));
        stageEvents_.push_back(stage->addEventListener(Text(MouseEvent::MOUSE_UP), onUp, capture));
    }
    stageEvents_.push_back(stage->addEventListener(Text(Event::MOUSE_LEAVE), [this](Event&) { cancel(); }));
    // The first search runs at once, so an object already under the pointer can accept before the
    // pointer moves.
    moved(mouseEvent.stageX, mouseEvent.stageY, &mouseEvent);
}

// moved() checks target_ after each "dragEnter" to learn whether a listener called this.
void DragManager::acceptDragDrop(const std::shared_ptr<InteractiveObject>& target) {
    if (dragging_) target_ = target;
}

void DragManager::cancel() {
    if (dragging_) end(false, nullptr);
}

std::shared_ptr<DragEvent> DragManager::makeEvent(const char* type, InteractiveObject& target, double stageX,
                                                  double stageY, const MouseEvent* cause) const {
    auto e = std::make_shared<DragEvent>(Text(type));
    const Point local = target.globalToLocal({stageX, stageY});
    e->localX = local.x;
    e->localY = local.y;
    e->stageX = stageX;
    e->stageY = stageY;
    // cancel() has no mouse event to pass on, so the button and key fields then keep their
    // defaults.
    if (cause) {
        e->buttonDown = cause->buttonDown;
        e->ctrlKey = cause->ctrlKey;
        e->altKey = cause->altKey;
        e->shiftKey = cause->shiftKey;
    }
    e->dragInitiator = initiator_;
    e->dragSource = source_;
    return e;
}

void DragManager::moved(double stageX, double stageY, const MouseEvent* cause) {
    auto stage = stage_.lock();
    if (!stage) {
        cancel();
        return;
    }
    if (image_) {
        image_->setX(stageX + imageX_);
        image_->setY(stageY + imageY_);
    }
    auto hit = stage->hitTarget(stageX, stageY);
    auto current = target_.lock();
    // While the pointer stays inside the accepted target, objects nested in it are not offered the
    // drag.
    if (current && isInside(hit.get(), current.get())) {
        current->dispatchEvent(makeEvent(DragEvent::DRAG_OVER, *current, stageX, stageY, cause));
        return;
    }
    // Cleared first, so that the test in the loop shows whether this candidate led to an
    // acceptance; current still holds the old target for its "dragExit".
    target_.reset();
    // Out from the object under the pointer until someone accepts; each is kept alive for its turn.
    for (std::shared_ptr<InteractiveObject> candidate = hit; candidate && dragging_;) {
        candidate->dispatchEvent(makeEvent(DragEvent::DRAG_ENTER, *candidate, stageX, stageY, cause));
        if (!target_.expired()) break;
        // With a label in a panel, the label is asked first, then the panel, then the panel's
        // parents. A listener that ends the drag stops the climb through dragging_.
        DisplayObjectContainer* parent = candidate->parentRaw();
        candidate = parent ? std::static_pointer_cast<InteractiveObject>(parent->shared_from_this()) : nullptr;
    }
    if (current && target_.lock() != current)
        current->dispatchEvent(makeEvent(DragEvent::DRAG_EXIT, *current, stageX, stageY, cause));
}

void DragManager::released(double stageX, double stageY, const MouseEvent* cause) {
    auto target = target_.lock();
    if (!target) {
        end(false, cause);
        return;
    }
    // The drop goes to the target under the pointer at the release, whatever the last move found.
    if (auto stage = stage_.lock(); !stage || !isInside(stage->hitTarget(stageX, stageY).get(), target.get())) {
        end(false, cause);
        return;
    }
    // Sent before end(), while the source and initiator are still set and can go into the event.
    target->dispatchEvent(makeEvent(DragEvent::DRAG_DROP, *target, stageX, stageY, cause));
    end(true, cause);
}

void DragManager::end(bool dropped, const MouseEvent* cause) {
    dragging_ = false;
    stageEvents_.clear();
    if (image_) {
        if (auto* parent = image_->parentRaw()) parent->removeChild(image_);
        image_.reset();
    }
    auto initiator = initiator_.lock();
    auto stage = stage_.lock();
    const double x = cause ? cause->stageX : stage ? stage->mouseX() : 0;
    const double y = cause ? cause->stageY : stage ? stage->mouseY() : 0;
    // The event is built before the fields are cleared but sent after, so a "dragComplete"
    // listener can start a new drag without having its state wiped here.
    std::shared_ptr<DragEvent> complete =
        initiator ? makeEvent(DragEvent::DRAG_COMPLETE, *initiator, x, y, cause) : nullptr;
    target_.reset();
    initiator_.reset();
    stage_.reset();
    source_.reset();
    if (complete) {
        complete->dropped = dropped;
        initiator->dispatchEvent(complete);
    }
}

}  // namespace kalvo::platform
