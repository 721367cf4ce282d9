#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

class EventDispatcher;

enum class EventPhase : int { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// Something that happened, handed to listeners. Events are Objects so they can travel as
// Values; they are passed around as std::shared_ptr<Event>.
//
// target and currentTarget are set by the dispatcher. currentTarget is readable only while a
// listener runs. target stays readable after the dispatch while the target lives when the
// target is owned by a shared_ptr; otherwise it is cleared when the dispatch ends.
class Event : public Object {
public:
    explicit Event(Text type, bool bubbles = false, bool cancelable = false);

    // Types of the display list and of loading.
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXIT_FRAME = "exitFrame";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

    // Only a cancelable event's default can be prevented.
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    // Ends the walk after the current node's listeners.
    void stopPropagation() { propagationStopped_ = true; }
    // Ends the walk at once: no further listener runs, not even on the current node.
    void stopImmediatePropagation() {
        propagationStopped_ = true;
        immediateStopped_ = true;
    }
    bool isPropagationStopped() const { return propagationStopped_; }
    bool isImmediatePropagationStopped() const { return immediateStopped_; }

    Object* target() const;
    Object* currentTarget() const { return currentTarget_; }
    template <class T>
    T* targetAs() const {
        return dynamic_cast<T*>(target());
    }
    template <class T>
    T* currentTargetAs() const {
        return dynamic_cast<T*>(currentTarget_);
    }
    EventPhase eventPhase() const { return phase_; }
    int eventPhaseValue() const { return static_cast<int>(phase_); }

    // A fresh copy of type, flags and payload (not of the dispatch state). Subclasses with
    // payload override it; dispatching an event that was dispatched before sends a clone.
    virtual std::shared_ptr<Event> clone() const;

    Text toString() const override;

    // Dispatch state, written by EventDispatcher and by propagation paths built on it.
    void setTarget(Object* target);
    void setCurrentTarget(Object* current, EventPhase phase) {
        currentTarget_ = current;
        phase_ = phase;
    }
    void endDispatch();
    bool wasDispatched() const { return dispatched_; }

private:
    Text type_;
    bool bubbles_;
    bool cancelable_;
    bool defaultPrevented_ = false;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool dispatched_ = false;
    bool targetShared_ = false;
    EventPhase phase_ = EventPhase::None;
    Object* target_ = nullptr;
    std::weak_ptr<Object> targetWeak_;
    Object* currentTarget_ = nullptr;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Event;
using platform::EventPhase;
using platform::EventPtr;
}  // namespace kalvo
