/*
 * Turns a subscription into a SUBSCRIBE_OPERATION command; a null subtopic or selector adds no
 * header, rather than a header with a null value.
 */
#include "platform/remoting/Consumer.h"

namespace kalvo::platform {

void Consumer::subscribe() {
    auto command = std::make_shared<CommandMessage>(CommandMessage::SUBSCRIBE_OPERATION);
    if (!subtopic_.isNull()) command->setHeader(AsyncMessage::SUBTOPIC_HEADER, Value(subtopic_));
    if (!selector_.isNull()) command->setHeader(CommandMessage::SELECTOR_HEADER, Value(selector_));
    sendCommand(command, true);
}

}  // namespace kalvo::platform
