#include "platform/display/MouseEvent.h"

#include "platform/display/InteractiveObject.h"

namespace kalvo::platform {

const ClassInfo& MouseEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "flash.events::MouseEvent", .base = &Event::classInfoStatic()});
    return info;
}

std::shared_ptr<Event> MouseEvent::clone() const {
    auto e = std::make_shared<MouseEvent>(type(), bubbles(), cancelable());
    e->localX = localX;
    e->localY = localY;
    e->stageX = stageX;
    e->stageY = stageY;
    e->buttonDown = buttonDown;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    e->shiftKey = shiftKey;
    e->delta = delta;
    e->relatedObject = relatedObject;
    return e;
}

const ClassInfo& KeyboardEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "flash.events::KeyboardEvent", .base = &Event::classInfoStatic()});
    return info;
}

std::shared_ptr<Event> KeyboardEvent::clone() const {
    auto e = std::make_shared<KeyboardEvent>(type());
    e->charCode = charCode;
    e->keyCode = keyCode;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    e->shiftKey = shiftKey;
    return e;
}

const ClassInfo& TextEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "flash.events::TextEvent", .base = &Event::classInfoStatic()});
    return info;
}

const ClassInfo& FocusEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "flash.events::FocusEvent", .base = &Event::classInfoStatic()});
    return info;
}

std::shared_ptr<Event> FocusEvent::clone() const {
    auto e = std::make_shared<FocusEvent>(type());
    e->relatedObject = relatedObject;
    return e;
}

}  // namespace kalvo::platform
