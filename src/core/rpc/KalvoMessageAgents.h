#pragma once

#include "core/rpc/KalvoAccessCode.h"
#include "platform/remoting/Consumer.h"
#include "platform/remoting/MultiTopicConsumer.h"
#include "platform/remoting/Producer.h"

namespace kalvo {

// A messaging agent of the client: it carries the session's access code on every message.
template <class Agent>
class AccessCodeAgent : public Agent {
public:
    static const Text& ac() { return KalvoAccessCode::get(); }
    // Sets the code of all the client's agents (and of Mapping) at once.
    static void setAc(Text code) { KalvoAccessCode::set(std::move(code)); }

protected:
    void prepareMessage(platform::AbstractMessage& message) override { KalvoAccessCode::stamp(message); }
};

// The client's consumer, multi-topic consumer and producer; each is a client class of its own.
class KalvoConsumer : public AccessCodeAgent<platform::Consumer> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class KalvoMultiTopicConsumer : public AccessCodeAgent<platform::MultiTopicConsumer> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class KalvoProducer : public AccessCodeAgent<platform::Producer> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
