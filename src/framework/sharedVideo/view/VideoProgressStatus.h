#pragma once

#include <memory>

#include "framework/sharedVideo/view/VideoViewInterfaces.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IVideoScreen;

// The thin bar under a screen: how much of the stream is loaded and how much has been played,
// read from the player at every frame.
//
// Made with create(): its layers need the owning pointer.
class VideoProgressStatus : public platform::Sprite, public IVideoProgressBar {
public:
    static constexpr double WIDTH = 440;
    static constexpr double HEIGHT = 4;

    static std::shared_ptr<VideoProgressStatus> create();
    ~VideoProgressStatus() override;

    // Keeps the screen (held weakly: it outlives the bar) and starts the updates at every frame.
    void setVideoController(const std::shared_ptr<IVideoScreen>& screen) override;
    void updateSize();
    void dispose() override;
    std::shared_ptr<platform::Sprite> display() override {
        return std::static_pointer_cast<platform::Sprite>(shared_from_this());
    }

    const std::shared_ptr<platform::Sprite>& loadedBar() const { return loaded_; }
    const std::shared_ptr<platform::Sprite>& playedBar() const { return played_; }

private:
    void onEnterFrameLoop();
    static void drawStrip(platform::Sprite& strip, uint32_t color, double width, double height);
    static void showFraction(platform::Sprite& strip, uint32_t color, double fraction);

    std::weak_ptr<IVideoScreen> screen_;
    std::shared_ptr<platform::Sprite> background_ = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> track_ = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> loaded_ = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> played_ = std::make_shared<platform::Sprite>();
    Subscription frames_;
};

}  // namespace kalvo
