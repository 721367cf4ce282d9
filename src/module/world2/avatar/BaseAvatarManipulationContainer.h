#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace kalvo {

// A container that an appearance effect puts between an avatar clip and its figure: while it is
// installed the clip shows its animations inside it, so the effect can move, fade or mask them.
class BaseAvatarManipulationContainer : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Lets go of what the container holds; the clip calls it when it removes the container.
    virtual void dispose() { removeChildren(); }
};

// A container through which an effect also turns the figure: it announces
// "avatarDirectionChanged" when avatarDirection (one of the eight direction names) changes.
class AvatarManipulationProxyContainer : public BaseAvatarManipulationContainer {
public:
    static constexpr const char* AVATAR_DIRECTION_CHANGED = "avatarDirectionChanged";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& avatarDirection() const { return avatarDirection_; }
    void setAvatarDirection(Text direction);

private:
    Text avatarDirection_{"south"};
};

}  // namespace kalvo
