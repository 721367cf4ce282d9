#pragma once

#include <memory>

#include "platform/display/MouseEvent.h"
#include "platform/ui/DragSource.h"

namespace kalvo::platform {

// A step of a drag and drop, sent by the drag manager. The pointer fields are those of the mouse
// event that caused it (localX/localY in the target's space).
//
// "dragEnter" goes to the object under the pointer whenever it is not the accepted target: a
// listener that wants the drop calls DragManager::acceptDragDrop. The accepted target then gets
// "dragOver" while the pointer stays over it, "dragExit" when it leaves, and "dragDrop" when the
// button is released over it. "dragComplete" goes to the initiator at the end of every drag.
class DragEvent : public MouseEvent {
public:
    static constexpr const char* DRAG_ENTER = "dragEnter";
    static constexpr const char* DRAG_OVER = "dragOver";
    static constexpr const char* DRAG_EXIT = "dragExit";
    static constexpr const char* DRAG_DROP = "dragDrop";
    static constexpr const char* DRAG_COMPLETE = "dragComplete";

    explicit DragEvent(Text type, bool bubbles = false, bool cancelable = true)
        : MouseEvent(std::move(type), bubbles, cancelable) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::weak_ptr<InteractiveObject> dragInitiator;
    DragSourcePtr dragSource;
    // Whether the drag ended in a drop (only "dragComplete" sets it).
    bool dropped = false;

    std::shared_ptr<Event> clone() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::DragEvent;
}  // namespace kalvo
