#pragma once

#include "core/rpc/KalvoAccessCode.h"
#include "platform/remoting/Consumer.h"

namespace kalvo {

// The messaging client's consumer that carries the session's access code.
class KalvoConsumer : public platform::Consumer {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static const Text& ac() { return KalvoAccessCode::get(); }
    // Sets the code of all three classes (and of Mapping) at once.
    static void setAc(Text code) { KalvoAccessCode::set(std::move(code)); }

protected:
    void prepareMessage(platform::AbstractMessage& message) override { KalvoAccessCode::stamp(message); }
};

}  // namespace kalvo
