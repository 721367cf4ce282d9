#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {
class IBaseProfileInfo;
class ProfileImage;
class Preloader;
}  // namespace kalvo

namespace kalvo::flirtGame {

// The game's timeline clips: the kiss and the four thermometers, frames numbered from 1, each
// frame a picture of its own.
class FlirtGameClip : public MovieClip {
public:
    static constexpr int KISS_FRAMES = 36;
    static constexpr int THERMO_FRAMES = 40;
    static constexpr int THERMO4_FRAMES = 96;
    static constexpr int THERMO4_LOOP = 75;
    static constexpr uint32_t KISS_COLOR = 0xFFE63973;
    static constexpr uint32_t THERMO_COLOR = 0xFFD62828;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // "FlirtGameKissAnimation", "Thermo1" ... "Thermo4"; none for another name.
    static std::shared_ptr<FlirtGameClip> make(const std::string& name);
};

// An answer button: a radio button of its canvas's group with the answer's number as value.
class FlirtGameQuestion : public Button {
public:
    static constexpr double WIDTH = 230;
    static constexpr double HEIGHT = 62;

    FlirtGameQuestion();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    int32_t value = 0;
};

// The four answers of one question in a grid of two by two, and the reveal: a highlight that runs
// three times over answers 1 to 4 and stops on the other player's answer.
class QuestionCanvas : public platform::Canvas {
public:
    static constexpr const char* ANSWER_CHOOSEN = "answerChoosen";
    static constexpr const char* PLAY_ANI_SOUND = "playAniSound";
    static constexpr const char* FAKE_ANIMATION_FINISHED = "fakeAnimationFinished";
    static constexpr int64_t REVEAL_DELAY_MS = 1000;
    static constexpr double FADE_SECONDS = 0.15;
    static constexpr int STEPS = 12;
    static constexpr double COLUMN_STEP = 240;
    static constexpr double ROW_STEP = 72;

    QuestionCanvas();
    ~QuestionCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& currentQuestion() const { return currentQuestion_; }
    // Fills the answers of question n from the bundle; the empty text empties them.
    void setCurrentQuestion(const Text& n);
    const std::shared_ptr<FlirtGameQuestion>& button(int32_t answer) const;
    const std::shared_ptr<platform::Label>& answerText(int32_t answer) const;
    bool groupEnabled() const { return groupEnabled_; }
    // The selected answer, 0 for none.
    int32_t selection() const;
    // What a click on an answer's button does.
    void choose(int32_t answer);

    void startFakeAnimation(int32_t opponentMove);
    void reset();
    const std::shared_ptr<Bitmap>& glowCanvas() const { return glow_; }
    int effectsPlayed() const { return effectsPlayed_; }
    int32_t lastOpponentMove() const { return lastOpponentMove_; }
    bool atFinalDestination() const { return atFinalDestination_; }
    // The answer cell the highlight stands on, 0 before the reveal.
    int32_t highlighted() const { return highlighted_; }
    void dispose();

protected:
    void createChildren() override;

private:
    void doFakeAnimation();
    void moveGlowTo(int32_t answer);
    void setGroupEnabled(bool v);

    Text currentQuestion_{""};
    std::array<std::shared_ptr<FlirtGameQuestion>, 4> buttons_;
    std::array<std::shared_ptr<platform::Label>, 4> texts_;
    std::vector<Subscription> clicks_;
    std::shared_ptr<Bitmap> glow_;
    TweenPtr glowEffect_;
    platform::PendingTimer revealDelay_;
    int effectsPlayed_ = 0;
    int32_t lastOpponentMove_ = -1;
    bool atFinalDestination_ = false;
    bool groupEnabled_ = true;
    int32_t highlighted_ = 0;
};

// A player's picture in its frame.
class PlayerImage : public platform::Canvas {
public:
    static constexpr double SIZE = 48;

    PlayerImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double imageOffset() const { return imageOffset_; }
    void setImageOffset(double v);
    const std::shared_ptr<Bitmap>& backgroundResource() const { return frame_; }
    // The profile whose picture shows; 0 for none.
    void setProfileId(uint32_t id);
    uint32_t profileId() const { return profileId_; }

protected:
    void createChildren() override;

private:
    double imageOffset_ = 8;
    uint32_t profileId_ = 0;
    std::shared_ptr<Bitmap> frame_;
    std::shared_ptr<ProfileImage> image_;
};

// The end screen's match overlay: the thermometer for the matches and both players' pictures.
class GameMatchOverlay : public platform::Canvas {
public:
    GameMatchOverlay();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double gameResult() const { return gameResult_; }
    // The matches: 0 to 3 show Thermo1 to Thermo4, 4 Thermo4 as well.
    void setGameResult(double matches);
    bool isKissing() const { return isKissing_; }
    void setIsKissing(bool v);
    const std::shared_ptr<FlirtGameClip>& resultImage() const { return resultImage_; }
    const std::shared_ptr<PlayerImage>& ownImage() const { return ownImage_; }
    const std::shared_ptr<PlayerImage>& opponentImage() const { return opponentImage_; }
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }

protected:
    void createChildren() override;

private:
    void showThermometer();

    double gameResult_ = 0;
    bool isKissing_ = false;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<platform::Sprite> thermoBox_;
    std::shared_ptr<FlirtGameClip> resultImage_;
    std::shared_ptr<PlayerImage> ownImage_;
    std::shared_ptr<PlayerImage> opponentImage_;
};

// The kiss: plays its clip once from being added, then reports "kissAimationFinished" and takes
// itself away.
class KissAnimation : public platform::UIComponent {
public:
    static constexpr const char* KISS_FINISHED = "kissAimationFinished";

    KissAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<FlirtGameClip>& clip() const { return clip_; }

protected:
    void createChildren() override;

private:
    // The clip's last frame: tells the game and leaves the stage.
    void finished();

    std::shared_ptr<FlirtGameClip> clip_;
};

// Yellow ticks beside a yellow line of text, both vertically centred.
class WaitForOpponentPreLoader : public platform::Canvas {
public:
    WaitForOpponentPreLoader();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<platform::Label>& label() const { return label_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<Preloader> ticks_;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo::flirtGame
