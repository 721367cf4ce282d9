/*
 * Gives error messages their reflection record, a short way to make one on the client, and the
 * release of the values they hold. Errors made here and errors decoded from the broker are the
 * same type, so the code that turns them into a Fault treats both alike.
 */
#include "platform/remoting/ErrorMessage.h"

#include "platform/remoting/MessageFields.h"

namespace kalvo::platform {

using namespace messagefields;

// Class info written by hand: its property table is code.
const ClassInfo& ErrorMessage::classInfoStatic() {
    using M = ErrorMessage;
    // Each entry has a setter as well as a getter, so the fields can be filled by name on an
    // object that the factory has just made.
    static const PropertyInfo props[] = {
        {.name = "extendedData",
         .type = "Object",
         .getter = getValue<M, &M::extendedData>,
         .setter = setValue<M, &M::extendedData>},
        {.name = "faultCode",
         .type = "String",
         .getter = getText<M, &M::faultCode>,
         .setter = setText<M, &M::faultCode>},
        {.name = "faultDetail",
         .type = "String",
         .getter = getText<M, &M::faultDetail>,
         .setter = setText<M, &M::faultDetail>},
        {.name = "faultString",
         .type = "String",
         .getter = getText<M, &M::faultString>,
         .setter = setText<M, &M::faultString>},
        {.name = "rootCause",
         .type = "Object",
         .getter = getValue<M, &M::rootCause>,
         .setter = setValue<M, &M::rootCause>},
    };
    static const ClassInfo info({.qualifiedName = "mx.messaging.messages::ErrorMessage",
                                 .alias = kAlias,
                                 .base = &AcknowledgeMessage::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<M>()); },
                                 .properties = props});
    return info;
}

// Sets only the three texts; rootCause and extendedData stay null, and an omitted detail leaves
// faultDetail a default Text.
std::shared_ptr<ErrorMessage> ErrorMessage::make(Text code, Text string, Text detail) {
    auto m = std::make_shared<ErrorMessage>();
    m->faultCode = std::move(code);
    m->faultString = std::move(string);
    m->faultDetail = std::move(detail);
    return m;
}

// Clears the two fields that can hold arbitrary objects before the parent clears its own. The
// fault texts are left in place.
void ErrorMessage::unlink() {
    rootCause = Value();
    extendedData = Value();
    AcknowledgeMessage::unlink();
}

}  // namespace kalvo::platform
