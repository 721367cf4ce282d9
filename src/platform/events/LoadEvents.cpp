/*
 * Gives each download event a clone of its own class, so a repeated dispatch keeps both payload
 * and type, and builds their text forms.
 */
#include <string>

#include "platform/events/ErrorEvent.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"

// The events of downloads, in one file: each is a type, its payload and its clone.
namespace kalvo::platform {

std::shared_ptr<Event> ProgressEvent::clone() const {
    // The constructor takes no bubbles or cancelable, so both are false in the original and the
    // copy.
    return std::make_shared<ProgressEvent>(type(), bytesLoaded, bytesTotal);
}
Text ProgressEvent::toString() const {
    return Text("[ProgressEvent type=\"" + type().str() + "\" bytesLoaded=" + std::to_string(bytesLoaded) +
                " bytesTotal=" + std::to_string(bytesTotal) + "]");
}

std::shared_ptr<Event> ErrorEvent::clone() const {
    return std::make_shared<ErrorEvent>(type(), text, errorID);
}
Text ErrorEvent::toString() const {
    // The text goes in unescaped, and errorID is left out.
    return Text("[" + std::string(classInfo().simpleName()) + " type=\"" + type().str() + "\" text=\"" + text.str() +
                "\"]");
}

std::shared_ptr<Event> IOErrorEvent::clone() const {
    // With the inherited clone, a second dispatch would send a plain ErrorEvent and casts to
    // IOErrorEvent would fail.
    return std::make_shared<IOErrorEvent>(type(), text, errorID);
}

std::shared_ptr<Event> SecurityErrorEvent::clone() const {
    return std::make_shared<SecurityErrorEvent>(type(), text, errorID);
}

std::shared_ptr<Event> HTTPStatusEvent::clone() const {
    return std::make_shared<HTTPStatusEvent>(type(), status);
}
Text HTTPStatusEvent::toString() const {
    // A status of 404 ends the string with status=404].
    return Text("[HTTPStatusEvent type=\"" + type().str() + "\" status=" + std::to_string(status) + "]");
}

}  // namespace kalvo::platform
