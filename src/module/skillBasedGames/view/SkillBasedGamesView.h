#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class CheckBox;
class HighScore;
class IUserScoreHost;
class TickContainer;
class ToggleButtonBarRemindingSelection;
class UserScoreItemRenderer;
class UserScoreList;
namespace platform {
class Button;
class Label;
class MouseEvent;
class Shape;
class TextInput;
}  // namespace platform

// The entry window of one skill game: the game's header, the own best score, the day and week
// score lists, the points the wheel of fortune needs and the start button. It raises
// SkillBasedGameEvents for its mediator and calls nothing itself.
class SkillBasedGamesView : public KalvoWindow {
public:
    static constexpr const char* LOADING_STATE = "loadingHighScore";
    static constexpr const char* DAILY = "daily";
    static constexpr const char* WEEKLY = "weekly";
    // Wide enough for a page of five tiles with its arrows and the invite tile beside it.
    static constexpr double WIDTH = 520;
    static constexpr double HEIGHT = 430;
    static constexpr double HEADER_HEIGHT = 70;

    // The host (the mediator) tells the own user and serves the score strip's tiles.
    explicit SkillBasedGamesView(std::weak_ptr<IUserScoreHost> host = {});
    ~SkillBasedGamesView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& gameId() const { return gameId_; }
    void setGameId(const Text& id);
    int32_t pointsRequired() const { return pointsRequired_; }
    void setPointsRequired(int32_t points);
    const std::shared_ptr<HighScore>& highScore() const { return highScore_; }
    void setHighScore(std::shared_ptr<HighScore> score);
    bool isLoadingHighScore() const { return isLoadingHighScore_; }
    void setIsLoadingHighScore(bool loading);
    const std::shared_ptr<platform::Label>& myScorePoints() const { return myScorePoints_; }
    // Has the score list show the signed-in user's entry.
    void scrollToOwnUser();

    // Parts the mediator and tests reach.
    const std::shared_ptr<UserScoreItemRenderer>& inviteTile() const { return inviteTile_; }
    const std::shared_ptr<platform::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<platform::Label>& noGameEntry() const { return noGameEntry_; }
    const std::shared_ptr<platform::Shape>& loadingIndicator() const { return loading_; }
    const std::shared_ptr<platform::TextInput>& scoreField() const { return scoreField_; }
    const std::shared_ptr<CheckBox>& successBox() const { return successBox_; }
    const std::shared_ptr<platform::TextInput>& pointsField() const { return pointsField_; }
    const std::shared_ptr<platform::Button>& mockButton() const { return mockButton_; }
    const std::shared_ptr<platform::Button>& fakeSolveButton() const { return fakeSolveButton_; }
    const std::shared_ptr<platform::Button>& setPointsButton() const { return setPointsButton_; }
    const std::shared_ptr<platform::Button>& toWheelButton() const { return toWheelButton_; }

    // A start click with its modifier keys (the button's click handler).
    void startClicked(bool altKey, bool ctrlKey, bool shiftKey);
    // The tab at index was chosen (0 the day's list, 1 the week's).
    void selectTab(int index);
    // The developer and points rows' actions.
    void applyPoints();
    void toWheel();
    void fakeSolve();
    void mockHighscore();

    // A field read as a whole number; no number reads as 0.
    static int32_t wholeNumber(const Text& text);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    // The listeners on its own parts, made once it is owned (a weak pointer to it exists).
    void listen();
    bool mayDebug() const;
    void showScores();
    void raise(const char* type, int32_t status = 0, int32_t score = 0);
    void drawHeader();

    std::weak_ptr<IUserScoreHost> host_;
    Text gameId_;
    int32_t pointsRequired_ = 0;
    std::shared_ptr<HighScore> highScore_;
    bool isLoadingHighScore_ = false;
    bool isAir_ = false;

    std::shared_ptr<platform::Shape> header_;
    std::shared_ptr<platform::Label> headerTitle_;
    std::shared_ptr<platform::Label> myScoreText_;
    std::shared_ptr<platform::Label> myScorePoints_;
    std::shared_ptr<ToggleButtonBarRemindingSelection> tabBar_;
    std::shared_ptr<platform::Button> filler_;
    std::shared_ptr<UserScoreList> scoreList_;
    std::shared_ptr<UserScoreItemRenderer> inviteTile_;
    std::shared_ptr<platform::Shape> entryPicture_;
    std::shared_ptr<platform::Label> entryText_;
    std::shared_ptr<platform::Button> startButton_;
    std::shared_ptr<platform::Label> noGameEntry_;
    std::shared_ptr<platform::UIComponent> developerRow_;
    std::shared_ptr<platform::Button> mockButton_;
    std::shared_ptr<platform::TextInput> scoreField_;
    std::shared_ptr<CheckBox> successBox_;
    std::shared_ptr<platform::Button> fakeSolveButton_;
    std::shared_ptr<platform::UIComponent> fakeBox_;
    std::shared_ptr<platform::TextInput> pointsField_;
    std::shared_ptr<platform::Button> setPointsButton_;
    std::shared_ptr<platform::Button> toWheelButton_;
    std::shared_ptr<platform::Shape> loading_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
