#pragma once

#include "platform/remoting/AcknowledgeMessage.h"
#include "platform/value/IExternalizable.h"

namespace kalvo::platform {

// The small form of AcknowledgeMessage that brokers may send ("DSK"); it reads as one.
class AcknowledgeMessageExt : public AcknowledgeMessage, public IExternalizable {
public:
    static constexpr std::string_view kSmallAlias = "DSK";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void readExternal(IDataInput& input) override;
    void writeExternal(IDataOutput& output) const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::AcknowledgeMessageExt;
}  // namespace kalvo
