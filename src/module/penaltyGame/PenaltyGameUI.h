#pragma once

#include <memory>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
class CanvasSurroundedByAdverts;
}

namespace kalvo::penaltyGame {

class KeeperButtonsUI;
class MessageDisplayContainer;
class MessageWindow;
class PenaltyGameProxy;
class ShooterButtonsUI;

// The penalty shoot-out window: the goal scene with both names and goal counts, the message
// panel with the seconds left, the row of shot or catch buttons of the own role, the shot and
// goal clips, the result of each round and an advert. It holds no rules: the game's mediator
// drives it, and it follows the proxy; its rows report the player's pick ("moveChoosen").
class PenaltyGameUI : public KalvoWindow {
public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 400;
    static constexpr const char* ANIMATION_FINISHED = "animationFinished";
    static constexpr const char* GOAL_MESSAGE_FINISHED = "goalMessageFinished";

    PenaltyGameUI();
    ~PenaltyGameUI() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The GUI manager centres such windows vertically instead of placing them below the top area.
    bool hasBanner() const { return true; }

    const std::shared_ptr<PenaltyGameProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<PenaltyGameProxy> proxy);

    void playAnimation(const Text& name);
    void playGoalMessage();
    void showResultText();
    void removeResultText();
    void showTimeoutText();
    void setFinishedState();
    void dispose();

    const std::shared_ptr<CanvasSurroundedByAdverts>& container() const { return container_; }
    const std::shared_ptr<platform::Sprite>& pictureLayer() const { return pictureLayer_; }
    const std::shared_ptr<MovieClip>& lights() const { return lights_; }
    const std::shared_ptr<MovieClip>& ownScore() const { return ownScore_; }
    const std::shared_ptr<MovieClip>& opponentScore() const { return opponentScore_; }
    const std::shared_ptr<platform::Label>& ownName() const { return ownName_; }
    const std::shared_ptr<platform::Label>& opponentName() const { return opponentName_; }
    const std::shared_ptr<MovieClip>& shotAnimation() const { return shot_; }
    const std::shared_ptr<MovieClip>& goalMessage() const { return goalMessage_; }
    const std::shared_ptr<MessageWindow>& messageWindow() const { return messageWindow_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void onProxyChanged(const Text& property);
    void applyScores();
    void applyRole();

    std::shared_ptr<PenaltyGameProxy> proxy_;
    Subscription proxyChanges_;
    bool roleChanged_ = false;
    std::shared_ptr<CanvasSurroundedByAdverts> container_;
    std::shared_ptr<platform::Sprite> pictureLayer_;
    std::shared_ptr<MovieClip> lights_;
    std::shared_ptr<MovieClip> ownScore_;
    std::shared_ptr<MovieClip> opponentScore_;
    std::shared_ptr<Bitmap> idleKeeper_;
    std::shared_ptr<MessageDisplayContainer> messagePanel_;
    std::shared_ptr<platform::Label> ownName_;
    std::shared_ptr<platform::Label> opponentName_;
    std::shared_ptr<KeeperButtonsUI> keeperButtons_;
    std::shared_ptr<ShooterButtonsUI> shooterButtons_;
    std::shared_ptr<MovieClip> shot_;
    std::shared_ptr<MovieClip> goalMessage_;
    std::shared_ptr<MessageWindow> messageWindow_;
    bool finished_ = false;
};

}  // namespace kalvo::penaltyGame
