#pragma once

#include <cstdint>
#include <memory>

#include "module/youtube/IYoutubeVideoScreen.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// The window's player without an outside video player: it shows the title of the video and its
// position, keeps that position on the loop's clock and reports the end once the duration has
// passed. The user can pause and move the position (which leaves the room's sequence); a loaded
// video reports that it is ready at once.
class YoutubeVideoScreen : public platform::UIComponent, public IYoutubeVideoScreen {
public:
    // How often the shown position is brought up to date.
    static constexpr int64_t TICK_MS = 500;

    YoutubeVideoScreen();
    ~YoutubeVideoScreen() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setVideoId(Text youTubeId) override;
    void setPlayTime(double ms) override;
    void resume() override;
    void stopVideo() override;
    void setVisible(bool visible) override { UIComponent::setVisible(visible); }
    void setReconnected(bool reconnected) override { reconnected_ = reconnected; }
    void mute() override { muted_ = true; }
    void unMute() override { muted_ = false; }

    // What the window shows above the player; the length, in seconds, ends the video.
    void setVideoTitle(Text title, double durationSeconds);

    // The user's own controls: pausing and moving the position.
    void pause();
    void seek(double ms);

    const Text& videoId() const { return videoId_; }
    bool playing() const { return playing_; }
    bool muted() const { return muted_; }
    bool reconnected() const { return reconnected_; }
    // The position now, in milliseconds.
    double position() const;
    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void notify(const char* notification);
    void tick();
    void scheduleEnd();
    void showPosition();

    Text videoId_;
    Text titleText_;
    double durationMs_ = 0;
    // The position at startedAt_ (loop milliseconds) while playing; the position itself otherwise.
    double offsetMs_ = 0;
    int32_t startedAt_ = 0;
    bool playing_ = false;
    bool muted_ = false;
    bool reconnected_ = false;
    std::shared_ptr<platform::Label> title_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> time_ = std::make_shared<platform::Label>();
    platform::PendingTimer end_;
    platform::PendingTimer ticks_;
};

}  // namespace kalvo
