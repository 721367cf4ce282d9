#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
class CanvasSurroundedByAdverts;
}

namespace kalvo::rockPaperScissors {

class CloudStarsAnimation;
class HandAnimation;
class MoveButton;
class RockPaperScissorsProxy;

// The rock-paper-scissors window: both players with their won rounds, the round, the three
// moves with the seconds left, the two hands facing each other, the round's result with stars
// or clouds, and an advert. It holds no rules: its controls follow the game's proxy, and its
// move buttons report the player's choice ("moveChoosen", bubbling).
class RockPaperScissorsPanel : public KalvoWindow {
public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 400;
    static constexpr int MARKS = 3;
    static constexpr uint32_t MARK_ON = 0xFFD700;
    static constexpr uint32_t MARK_OFF = 0x555555;

    RockPaperScissorsPanel();
    ~RockPaperScissorsPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The GUI manager centres such windows vertically instead of placing them below the top area.
    bool hasBanner() const { return true; }

    const std::shared_ptr<RockPaperScissorsProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<RockPaperScissorsProxy> proxy);

    const std::shared_ptr<CanvasSurroundedByAdverts>& container() const { return container_; }
    const std::shared_ptr<HandAnimation>& myHand() const { return myHand_; }
    const std::shared_ptr<HandAnimation>& opponentHand() const { return opponentHand_; }
    const std::shared_ptr<CloudStarsAnimation>& cloudStarAnimation() const { return cloudStarAnimation_; }
    const std::shared_ptr<platform::Label>& roundText() const { return roundText_; }
    const std::shared_ptr<platform::Label>& countdownText() const { return countdownText_; }
    const std::shared_ptr<platform::Label>& resultText() const { return resultText_; }
    const std::shared_ptr<platform::Label>& ownName() const { return ownName_; }
    const std::shared_ptr<platform::Label>& opponentName() const { return opponentName_; }
    // The colour of a won-round mark of the own side or the opponent's (MARK_ON when won).
    uint32_t markColor(bool own, int index) const;

    void dispose();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::shared_ptr<platform::Label> label(const char* name, double size = 12, bool bold = false) const;
    std::shared_ptr<platform::Canvas> mark() const;
    static void showMarks(const std::array<std::shared_ptr<platform::Canvas>, MARKS>& marks, uint32_t count);

    std::shared_ptr<RockPaperScissorsProxy> proxy_;
    Subscription proxyChanges_;
    std::shared_ptr<CanvasSurroundedByAdverts> container_;
    std::shared_ptr<platform::Label> ownName_;
    std::shared_ptr<platform::Label> ownSecondText_;
    std::shared_ptr<platform::Label> opponentName_;
    std::array<std::shared_ptr<platform::Canvas>, MARKS> ownMarks_;
    std::array<std::shared_ptr<platform::Canvas>, MARKS> opponentMarks_;
    std::shared_ptr<platform::Canvas> playArea_;
    std::shared_ptr<platform::Label> roundText_;
    std::shared_ptr<HandAnimation> myHand_;
    std::shared_ptr<HandAnimation> opponentHand_;
    std::shared_ptr<CloudStarsAnimation> cloudStarAnimation_;
    std::shared_ptr<platform::Label> promptText_;
    std::shared_ptr<platform::HBox> decisionCanvas_;
    std::shared_ptr<MoveButton> rock_;
    std::shared_ptr<MoveButton> paper_;
    std::shared_ptr<MoveButton> scissor_;
    std::shared_ptr<platform::Label> countdownText_;
    std::shared_ptr<platform::Canvas> resultOverlay_;
    std::shared_ptr<platform::Label> resultText_;
};

}  // namespace kalvo::rockPaperScissors
