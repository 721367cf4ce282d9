#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/ui/DragEvent.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

class InteractiveObject;
class Stage;

// Drag and drop inside one stage, per runtime. A drag starts with doDrag (usually from a
// mouse-down or mouse-move handler of the initiator) and ends at the next mouse release. While it
// lasts, every pointer move looks for a target: starting with the object under the pointer and
// going out through its parents, each gets "dragEnter" until one accepts with acceptDragDrop.
// The accepted target gets "dragOver" while the pointer stays over it or over something inside
// it, "dragExit" when the pointer leaves, and "dragDrop" at the release over it. The initiator
// gets "dragComplete" at the end.
class DragManager {
public:
    static DragManager& getInstance();

    // Starts a drag of dragSource from the initiator, which must be on a stage; the drag image
    // (optional) follows the pointer, offset as given, above everything and taking no mouse.
    // Starting while a drag runs ends that one first, without a drop.
    void doDrag(const std::shared_ptr<InteractiveObject>& dragInitiator, DragSourcePtr dragSource,
                const MouseEvent& mouseEvent, DisplayObjectPtr dragImage = nullptr, double xOffset = 0,
                double yOffset = 0);
    // Makes target the one that receives the drop; called by a "dragEnter" listener.
    void acceptDragDrop(const std::shared_ptr<InteractiveObject>& target);
    bool isDragging() const { return dragging_; }
    // The accepted target of the running drag, or null.
    std::shared_ptr<InteractiveObject> target() const { return target_.lock(); }
    // Ends the running drag without a drop.
    void cancel();

private:
    void moved(double stageX, double stageY, const MouseEvent* cause);
    void released(double stageX, double stageY, const MouseEvent* cause);
    void end(bool dropped, const MouseEvent* cause);
    std::shared_ptr<DragEvent> makeEvent(const char* type, InteractiveObject& target, double stageX, double stageY,
                                         const MouseEvent* cause) const;

    bool dragging_ = false;
    std::weak_ptr<Stage> stage_;
    std::weak_ptr<InteractiveObject> initiator_;
    std::weak_ptr<InteractiveObject> target_;
    DragSourcePtr source_;
    DisplayObjectPtr image_;
    double imageX_ = 0, imageY_ = 0;
    std::vector<Subscription> stageEvents_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::DragManager;
}  // namespace kalvo
