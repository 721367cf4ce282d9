#pragma once

#include <memory>
#include <vector>

#include "module/world2/avatar/overlay/BasicOverlayContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class Queue;
class QueuedSandboxLoader;

// One emote animation above an avatar, played once. It loads "emotes/<type>.swf" from the
// resource repository at once, on a queue of the emote overlays' own that loads one file at a
// time, shows the animation when it is there and dispatches "emoteFinished" when the animation
// has reached its last loaded frame; the owner then takes it away and disposes it.
//
// A type that is not a plain name (letters, digits, "_", "-") loads nothing, and a file that
// fails shows nothing: both end as a played emote would, in a later turn, so that the owner
// can show the next one.
class World2EmoteOverlay : public BasicOverlayContainer {
public:
    static constexpr const char* EMOTE_FINISHED = "emoteFinished";

    explicit World2EmoteOverlay(Text emoteType);
    ~World2EmoteOverlay() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& emoteType() const { return emoteType_; }
    // The file of a type, or empty for a type that is not a plain name.
    static std::string emoteUrl(std::string_view emoteType);
    static bool isPlainName(std::string_view emoteType);
    // The queue the emote files load on: one file at a time, apart from the shared loading queue.
    static const std::shared_ptr<Queue>& emoteQueue();

    // The plain component that holds the animation; null after dispose.
    const std::shared_ptr<UIComponent>& wrapper() const { return wrapper_; }
    // The animation once shown, else null.
    const MovieClipPtr& animation() const { return animation_; }
    void dispose() override;

protected:
    void createChildren() override;

private:
    void load();
    void contentInitialised();
    void loadFailed();
    void onFrame();
    void finishLater();
    void stopListeningToLoad();

    Text emoteType_;
    std::shared_ptr<UIComponent> wrapper_;
    std::shared_ptr<QueuedSandboxLoader> loader_;
    MovieClipPtr animation_;
    bool disposed_ = false;
    std::vector<Subscription> loadEvents_;
    Subscription frames_;
    Subscription later_;
};

}  // namespace kalvo
