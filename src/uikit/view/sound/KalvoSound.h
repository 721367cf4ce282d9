#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Value.h"
#include "uikit/view/sound/SoundChannel.h"

namespace kalvo {

// A loaded sound with the bookkeeping of the sound-effect player. Nothing is ever decoded or
// played here: the request and the loader context are only kept for the player.
class KalvoSound : public Object {
public:
    KalvoSound() = default;
    explicit KalvoSound(Text url, std::shared_ptr<Object> context = nullptr)
        : url_(std::move(url)), context_(std::move(context)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& url() const { return url_; }
    const std::shared_ptr<Object>& loaderContext() const { return context_; }

    Text soundName;
    double numLoops = 0;
    bool paused = false;

private:
    Text url_;
    std::shared_ptr<Object> context_;
};

// A named sound as the sound-effect player is given it; an object, so it passes through calls.
struct KalvoSoundDescription : public Object {
    explicit KalvoSoundDescription(Text file, double volume = 1, std::shared_ptr<KalvoSound> sound = nullptr,
                                   bool multipleInstancesAllowed = true,
                                   std::shared_ptr<SoundChannel> currentSoundChannel = nullptr)
        : file(std::move(file)),
          volume(volume),
          sound(std::move(sound)),
          multipleInstancesAllowed(multipleInstancesAllowed),
          currentSoundChannel(std::move(currentSoundChannel)) {}

    Text file;  // below the sounds' location, e.g. "wheelOfFortune/win.mp3"
    double volume;
    std::shared_ptr<KalvoSound> sound;
    bool multipleInstancesAllowed;
    std::shared_ptr<SoundChannel> currentSoundChannel;
};

}  // namespace kalvo
