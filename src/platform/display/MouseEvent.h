#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

class InteractiveObject;

// A pointer event. localX/localY are in the target's space, stageX/stageY in the stage's.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";

    explicit MouseEvent(Text type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double localX = 0, localY = 0, stageX = 0, stageY = 0;
    bool buttonDown = false, ctrlKey = false, altKey = false, shiftKey = false;
    int delta = 0;
    // The other object of an over/out pair: the one entered or left.
    std::weak_ptr<InteractiveObject> relatedObject;

    std::shared_ptr<Event> clone() const override;
};

// A key on the object with the focus (or the stage).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(Text type) : Event(std::move(type), true, true) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t charCode = 0;
    uint32_t keyCode = 0;
    bool ctrlKey = false, altKey = false, shiftKey = false;

    std::shared_ptr<Event> clone() const override;
};

// Text typed by the user; preventing its default keeps it out of an input field.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* LINK = "link";

    TextEvent(Text type, Text text) : Event(std::move(type), true, true), text(std::move(text)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text text;

    std::shared_ptr<Event> clone() const override { return std::make_shared<TextEvent>(type(), text); }
};

// The keyboard focus moved; relatedObject is the other side.
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(Text type) : Event(std::move(type), true, false) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::weak_ptr<InteractiveObject> relatedObject;

    std::shared_ptr<Event> clone() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::FocusEvent;
using platform::KeyboardEvent;
using platform::MouseEvent;
using platform::TextEvent;
}  // namespace kalvo
