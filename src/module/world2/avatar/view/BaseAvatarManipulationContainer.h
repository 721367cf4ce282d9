#pragma once

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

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

// A container through which a simple effect fades the figure: the alpha of each event of the
// given kind (an ExternalAvatarEvent) that the effect's clip dispatches becomes the container's.
class AvatarManipulationEventContainer : public BaseAvatarManipulationContainer {
public:
    AvatarManipulationEventContainer(const DisplayObjectPtr& source, const std::vector<Text>& eventTypes);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void dispose() override;

private:
    void onEvent(Event& event);

    std::vector<Subscription> listening_;
};

}  // namespace kalvo
