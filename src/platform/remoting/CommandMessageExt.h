#pragma once

#include "platform/remoting/CommandMessage.h"
#include "platform/value/IExternalizable.h"

namespace kalvo::platform {

// The small form of CommandMessage that brokers may send ("DSC"); it reads as one.
class CommandMessageExt : public CommandMessage, public IExternalizable {
public:
    static constexpr std::string_view kSmallAlias = "DSC";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void readExternal(IDataInput& input) override;
    void writeExternal(IDataOutput& output) const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::CommandMessageExt;
}  // namespace kalvo
