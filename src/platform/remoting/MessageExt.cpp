/*
 * Implements the small wire forms of three message types with one template. Each form shares the
 * async part and then adds what its own level needs, chosen at compile time by the full type.
 * SmallName supplies the names, and the instantiations at the end make the template usable from
 * other source files.
 */
#include "platform/remoting/MessageExt.h"

#include <type_traits>

#include "platform/remoting/SmallMessageForm.h"
#include "platform/value/Coerce.h"

namespace kalvo::platform {

namespace {

// Declared without a body, so instantiating the class info for a type that has no specialization
// fails to compile.
template <class Full>
struct SmallName;
template <>
struct SmallName<AcknowledgeMessage> {
    static constexpr std::string_view qualified = "mx.messaging.messages::AcknowledgeMessageExt";
    static constexpr std::string_view alias = "DSK";
};
template <>
struct SmallName<AsyncMessage> {
    static constexpr std::string_view qualified = "mx.messaging.messages::AsyncMessageExt";
    static constexpr std::string_view alias = "DSA";
};
template <>
struct SmallName<CommandMessage> {
    static constexpr std::string_view qualified = "mx.messaging.messages::CommandMessageExt";
    static constexpr std::string_view alias = "DSC";
};

}  // namespace

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
template <class Full>
const ClassInfo& MessageExt<Full>::classInfoStatic() {
    // Each instantiation has its own static, hence one record per form.
    static const ClassInfo info(
        {.qualifiedName = SmallName<Full>::qualified,
         .alias = SmallName<Full>::alias,
         .base = &Full::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<MessageExt>()); },
         .externalizable = true});
    return info;
}

// After the async part, each form writes its own level: the acknowledgement an empty one, the
// command its operation; the async message has none.
template <class Full>
void MessageExt<Full>::readExternal(IDataInput& input) {
    smallform::readAsyncPart(input, *this);
    // Must be if constexpr: the operation member exists only in the command form, and a plain if
    // would not compile for the others.
    if constexpr (std::is_same_v<Full, AcknowledgeMessage>) {
        smallform::readEmptyPart(input);
    } else if constexpr (std::is_same_v<Full, CommandMessage>) {
        for (std::size_t i = 0; auto f : smallform::readFlags(input)) {
            int reserved = 0;
            if (i++ == 0) {
                if (f & 1) this->operation = toInt32(input.readObject());
                // Tells skipReserved that one low bit is already handled; later flag bytes pass 0,
                // as none of their bits is known here.
                reserved = 1;
            }
            smallform::skipReserved(input, f, reserved);
        }
    }
}

template <class Full>
void MessageExt<Full>::writeExternal(IDataOutput& output) const {
    smallform::writeAsyncPart(output, *this);
    if constexpr (std::is_same_v<Full, AcknowledgeMessage>) {
        // A flag byte of zero announces no fields; it is still written because the reader expects
        // this level.
        output.writeByte(0);
    } else if constexpr (std::is_same_v<Full, CommandMessage>) {
        // Flag 1 sets bit 0, which the reader tests before taking the operation: a ping writes 1,
        // then 5.
        output.writeByte(1);
        output.writeObject(Value(this->operation));
    }
}

// The member definitions live in this source file, so a new form needs a line here as well as a
// SmallName.
template class MessageExt<AcknowledgeMessage>;
template class MessageExt<AsyncMessage>;
template class MessageExt<CommandMessage>;

}  // namespace kalvo::platform
