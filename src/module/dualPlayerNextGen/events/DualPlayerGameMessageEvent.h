#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo::dualPlayerNextGen {

class GameMessage;

// A message of a loaded game's host that is to go to the other client.
class DualPlayerGameMessageEvent : public platform::Event {
public:
    static constexpr const char* SEND_GAME_MESSAGE = "sendGameMessage";

    DualPlayerGameMessageEvent(Text type, std::shared_ptr<GameMessage> message)
        : Event(std::move(type)), message(std::move(message)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    platform::EventPtr clone() const override { return std::make_shared<DualPlayerGameMessageEvent>(type(), message); }

    std::shared_ptr<GameMessage> message;
};

}  // namespace kalvo::dualPlayerNextGen
