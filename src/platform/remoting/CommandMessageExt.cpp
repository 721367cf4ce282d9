/*
 * Reads and writes a command in its small form: first the part shared with async messages, then a
 * flag byte and the operation. Both directions must keep this order, since the stream carries no
 * field names.
 */
#include "platform/remoting/CommandMessageExt.h"

#include "platform/remoting/SmallMessageForm.h"
#include "platform/value/Coerce.h"

namespace kalvo::platform {

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
const ClassInfo& CommandMessageExt::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "mx.messaging.messages::CommandMessageExt",
         .alias = kSmallAlias,
         .base = &CommandMessage::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<CommandMessageExt>()); },
         .externalizable = true});
    return info;
}

void CommandMessageExt::readExternal(IDataInput& input) {
    smallform::readAsyncPart(input, *this);
    // Only the first flag byte has a meaning here: with 1, bit 0 is set and the operation follows.
    // Without that bit the operation keeps its earlier value.
    for (std::size_t i = 0; auto f : smallform::readFlags(input)) {
        int reserved = 0;
        if (i++ == 0) {
            if (f & 1) operation = toInt32(input.readObject());
            reserved = 1;
        }
        // Runs for every flag byte, so that values announced by unknown bits are consumed too.
        smallform::skipReserved(input, f, reserved);
    }
}

void CommandMessageExt::writeExternal(IDataOutput& output) const {
    smallform::writeAsyncPart(output, *this);
    output.writeByte(1);
    output.writeObject(Value(operation));
}

}  // namespace kalvo::platform
