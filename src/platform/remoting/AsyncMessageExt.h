#pragma once

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/IExternalizable.h"

namespace kalvo::platform {

// The small form of AsyncMessage that brokers may send ("DSA"); it reads as one.
class AsyncMessageExt : public AsyncMessage, public IExternalizable {
public:
    static constexpr std::string_view kSmallAlias = "DSA";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void readExternal(IDataInput& input) override;
    void writeExternal(IDataOutput& output) const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::AsyncMessageExt;
}  // namespace kalvo
