#pragma once

#include "platform/remoting/AcknowledgeMessage.h"

namespace kalvo::platform {

// The broker's answer to a message that failed; the client also makes them for failures of
// its own (a channel that cannot connect, a call that got no answer), so every failure reaches
// the caller in one form.
class ErrorMessage : public AcknowledgeMessage {
public:
    static constexpr std::string_view kAlias = "flex.messaging.messages.ErrorMessage";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text faultCode;
    Text faultString;
    Text faultDetail;
    Value rootCause = Value::null();
    Value extendedData = Value::null();

    static std::shared_ptr<ErrorMessage> make(Text code, Text string, Text detail = {});

    void unlink() override;
};

using ErrorMessagePtr = std::shared_ptr<ErrorMessage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ErrorMessage;
using platform::ErrorMessagePtr;
}  // namespace kalvo
