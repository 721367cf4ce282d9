#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// Notices of the avatar and pet shop models, and the preview's request to choose the other sex.
class ShopAvatarEvent : public platform::Event {
public:
    // Raised (bubbling) by the preview's gender button; the window mediator shows the gender chooser.
    static constexpr const char* CHANGE_GENDER = "changeGender";
    // On the model: a new configuration was set, or its item lists changed.
    static constexpr const char* AVATAR_CONFIG_CHANGED = "avatarConfigChanged";
    // On the model: the avatar shop controller has shown a configuration completely.
    static constexpr const char* AVATAR_CONFIG_INITIALIZED = "avatarConfigInitialized";
    // On a post-purchase action's render screen: the user gave up the rendering.
    static constexpr const char* CANCEL_RENDERING = "cancelRendering";

    explicit ShopAvatarEvent(Text type, bool bubbles = false) : Event(std::move(type), bubbles) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<ShopAvatarEvent>(type(), bubbles()); }
};

}  // namespace kalvo
