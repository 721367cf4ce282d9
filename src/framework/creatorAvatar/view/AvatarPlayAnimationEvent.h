#pragma once

#include "platform/events/Event.h"

namespace kalvo {

// Asks a creator view to play an animation by its name ("dance", "idle1", ... or "appear").
class AvatarPlayAnimationEvent : public platform::Event {
public:
    static constexpr const char* PLAY = "AvatarPlayAnimationEvent.PLAY";

    AvatarPlayAnimationEvent(Text type, Text animationName, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), animationName(std::move(animationName)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<AvatarPlayAnimationEvent>(type(), animationName, bubbles(), cancelable());
    }

    Text animationName;
};

}  // namespace kalvo
