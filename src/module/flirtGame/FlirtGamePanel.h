#pragma once

#include <array>
#include <memory>

#include "module/flirtGame/FlirtGameParts.h"
#include "module/flirtGame/FlirtGameProxy.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
class AdvertisementComponent;
class CanvasSurroundedByAdverts;
}  // namespace kalvo

namespace kalvo::flirtGame {

// The window of the question game: the start screen with its count-down, the question with two
// answer canvases that take turns, the seconds left, the reveal and the result lines, the wait
// for the other player, and the end screen with the match overlay. It shows the game's model and
// what the mediator sets; it holds no rules.
class FlirtGamePanel : public KalvoWindow {
public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 400;
    static constexpr double CANVAS_X = 15;
    static constexpr double CANVAS_Y = 150;
    static constexpr double MOVE_SECONDS = 0.4;
    static constexpr const char* QUESTION_STATE = "questionState";
    static constexpr const char* RESULT_STATE = "resultState";

    FlirtGamePanel();
    ~FlirtGamePanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The GUI manager centres such windows vertically instead of placing them below the top area.
    bool hasBanner() const { return true; }

    const std::shared_ptr<FlirtGameProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<FlirtGameProxy> proxy);
    const Text& canvas1Question() const { return canvas1Question_; }
    void setCanvas1Question(const Text& n);
    const Text& canvas2Question() const { return canvas2Question_; }
    void setCanvas2Question(const Text& n);
    // None during a question, "matching" or "notMatching" after its reveal.
    const Text& lastResult() const { return lastResult_; }
    void setLastResult(const Text& v);
    const Text& selfTimeLeft() const { return selfTimeLeft_; }
    void setSelfTimeLeft(const Text& v);
    bool isKissing() const { return isKissing_; }
    void setIsKissing(bool v);
    void setWelcomeText(const Text& v);
    // The start screen (empty), "questionState" or "resultState".
    void setViewState(const Text& state);

    const std::shared_ptr<CanvasSurroundedByAdverts>& container() const { return container_; }
    const std::shared_ptr<platform::Label>& timeLeftText() const { return timeLeft_; }
    const std::shared_ptr<QuestionCanvas>& questionCanvas1() const { return canvas1_; }
    const std::shared_ptr<QuestionCanvas>& questionCanvas2() const { return canvas2_; }
    const std::shared_ptr<platform::Label>& resultTextHead() const { return resultHead_; }
    const std::shared_ptr<platform::Label>& resultTextBody() const { return resultBody_; }
    const std::shared_ptr<PlayerImage>& playerimage1() const { return player1_; }
    const std::shared_ptr<PlayerImage>& playerimage2() const { return player2_; }
    const std::array<std::shared_ptr<Bitmap>, 4>& roundPictures() const { return roundPictures_; }
    void dispose();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void setCanvasQuestion(int index, const Text& n);
    void moveIn(const std::shared_ptr<QuestionCanvas>& canvas);
    void moveOut(const std::shared_ptr<QuestionCanvas>& canvas);
    void moveOutEnded();
    void showState();

    std::shared_ptr<FlirtGameProxy> proxy_;
    Subscription proxyChanges_;
    Text canvas1Question_{""};
    Text canvas2Question_{""};
    Text lastResult_;
    Text selfTimeLeft_{"30"};
    Text welcome_{""};
    Text viewState_{""};
    bool isKissing_ = false;
    std::shared_ptr<CanvasSurroundedByAdverts> container_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> timeLeft_;
    std::shared_ptr<platform::Label> round_;
    std::shared_ptr<platform::Label> matchCount_;
    std::array<std::shared_ptr<Bitmap>, 4> roundPictures_;
    std::shared_ptr<PlayerImage> player1_;
    std::shared_ptr<PlayerImage> player2_;
    std::shared_ptr<platform::Label> welcomeText_;
    std::shared_ptr<platform::Label> questionText_;
    std::shared_ptr<QuestionCanvas> canvas1_;
    std::shared_ptr<QuestionCanvas> canvas2_;
    TweenPtr questionCanvasMoveIn_;
    TweenPtr questionCanvasMoveOut_;
    std::shared_ptr<platform::Label> theAnswerIs_;
    std::shared_ptr<platform::Label> resultHead_;
    std::shared_ptr<platform::Label> resultBody_;
    std::shared_ptr<WaitForOpponentPreLoader> waitForOpponent_;
    std::shared_ptr<GameMatchOverlay> matchOverlay_;
    std::shared_ptr<AdvertisementComponent> advert_;
};

}  // namespace kalvo::flirtGame
