#pragma once

#include <memory>

#include "platform/remoting/ErrorMessage.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// What went wrong with a remote call, as its fault event carries it.
class Fault : public Object {
public:
    Fault(Text faultCode, Text faultString, Text faultDetail = {})
        : faultCode(std::move(faultCode)), faultString(std::move(faultString)), faultDetail(std::move(faultDetail)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The fault an error message reports (its root cause and content carried along).
    static std::shared_ptr<Fault> fromErrorMessage(const ErrorMessage& message);

    Text faultCode;
    Text faultString;
    Text faultDetail;
    Value rootCause;  // may itself be a Fault
    Value content;

    Text toString() const override;
    void unlink() override;
};

using FaultPtr = std::shared_ptr<Fault>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Fault;
using platform::FaultPtr;
}  // namespace kalvo
