/*
 * Converts an error message into the fault object that callers of a remote call see, and describes
 * that fault through reflection and as text. The fault copies the message's fields and keeps no
 * pointer to the message itself.
 */
#include "platform/remoting/Fault.h"

namespace kalvo::platform {

// Class info written by hand: its property table is code.
const ClassInfo& Fault::classInfoStatic() {
    // No entry has a setter, so the table offers these properties for reading only; content is not
    // listed and is reached only from C++.
    static const PropertyInfo props[] = {
        {.name = "faultCode",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const Fault&>(o).faultCode); }},
        {.name = "faultString",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const Fault&>(o).faultString); }},
        {.name = "faultDetail",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const Fault&>(o).faultDetail); }},
        {.name = "rootCause",
         .type = "Object",
         .getter = [](const Object& o) { return static_cast<const Fault&>(o).rootCause; }},
    };
    // Has neither alias nor factory: a Fault has no default constructor and is made from its
    // texts.
    static const ClassInfo info(
        {.qualifiedName = "mx.rpc::Fault", .base = &Object::classInfoStatic(), .properties = props});
    return info;
}

std::shared_ptr<Fault> Fault::fromErrorMessage(const ErrorMessage& message) {
    auto f = std::make_shared<Fault>(message.faultCode, message.faultString, message.faultDetail);
    f->rootCause = message.rootCause;
    // The message body becomes the fault's content; extendedData is not carried over.
    f->content = message.body;
    return f;
}

// For example, code "A", string "B" and no detail put faultString="B" first, then faultCode="A",
// then faultDetail.
Text Fault::toString() const {
    return Text("[RPC Fault faultString=\"" + faultString.str() + "\" faultCode=\"" + faultCode.str() +
                "\" faultDetail=\"" + faultDetail.str() + "\"]");
}

void Fault::unlink() {
    rootCause = Value();
    content = Value();
    Object::unlink();
}

}  // namespace kalvo::platform
