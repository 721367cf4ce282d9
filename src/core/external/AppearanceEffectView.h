#pragma once

#include <memory>

#include "core/external/AvatarPictureProxy.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace kalvo {

// How both hosts show an appearance effect around an avatar's picture: the view takes the
// picture's place in its parent and holds the background, the picture in a wrapping container,
// and the foreground over it. An advanced effect gets an avatar proxy on the wrapper; a simple
// one changes the avatar only by "ExternalAvatarEvent.ALPHA" events of its foreground.
class AppearanceEffectView : public Sprite {
public:
    // Null when the feature "appearanceEffects" is off or effectRoot implements neither effect
    // interface. width and height are the avatar picture's; direction the avatar's.
    static std::shared_ptr<AppearanceEffectView> show(const std::shared_ptr<Object>& effectRoot,
                                                      const DisplayObjectPtr& avatarPicture, double width,
                                                      double height, const Value& direction,
                                                      AvatarPictureProxy::DirectionHandler onDirection = nullptr);

    const MovieClipPtr& foreground() const { return foreground_; }
    const MovieClipPtr& background() const { return background_; }
    const SpritePtr& pictureWrapper() const { return wrapper_; }
    // Null for a simple effect.
    const std::shared_ptr<AvatarPictureProxy>& proxy() const { return proxy_; }

    // Ends the effect: the clips stop and go, the picture returns to where it was.
    void end();
    bool ended() const { return ended_; }

private:
    MovieClipPtr foreground_;
    MovieClipPtr background_;
    SpritePtr wrapper_;
    DisplayObjectPtr picture_;
    std::shared_ptr<AvatarPictureProxy> proxy_;
    Subscription alphaSub_;
    bool ended_ = false;
};

}  // namespace kalvo
