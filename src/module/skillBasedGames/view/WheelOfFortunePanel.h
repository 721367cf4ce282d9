#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class SkillBasedGameResult;
class WheelOfFortuneBubble;
namespace platform {
class Button;
class Label;
class Shape;
class Sprite;
class Tween;
}  // namespace platform

// The wheel of fortune: a wheel of 24 prize segments of which the right half shows, with a
// pointer at its 0° direction. A spin turns it 12.5° a frame until it has passed the half turn
// and the prize is known, then brakes it onto the prize's segment in 4 seconds. It reports its
// clicks and the spin's start and end as WheelOfFortuneEvents.
class WheelOfFortunePanel : public platform::UIComponent {
public:
    static constexpr const char* STATE_SPIN_NOW = "spinNow";
    static constexpr const char* STATE_RESTRICED = "restricted";
    static constexpr const char* STATE_POINTS_FAIL = "pointsFail";
    static constexpr const char* STATE_WIN = "win";
    static constexpr const char* TICK_SOUND = "wheelOfFortune:Tick";
    // The panel's own tick, registered with the sound effects beside the win sound.
    static constexpr const char* TICK_SOUND_FILE = "wheelOfFortune/tick.mp3";
    static constexpr int POSITIONS = 24;
    static constexpr double SEGMENT = 360.0 / POSITIONS;
    static constexpr double ANIMATION_STEPS_PER_SYMBOL = 1.2;
    static constexpr double STEP = SEGMENT / ANIMATION_STEPS_PER_SYMBOL;
    static constexpr double BRAKE_SECONDS = 4;
    static constexpr int TRIES = 3;
    static constexpr double WIDTH = 500, HEIGHT = 358;
    static constexpr double VIEW_WIDTH = 490, VIEW_HEIGHT = 296, VIEW_TOP = 28;
    static constexpr double HUB_X = 0, HUB_Y = 148;
    static constexpr double POINTER_X = 480, POINTER_Y = 143;
    static constexpr double WHEEL_RADIUS = 140;
    // The symbol at each position, position 0 under the pointer at angle 0.
    static const std::array<const char*, POSITIONS>& SYMBOLS();
    // The colour of a symbol's segment (its kind: boost, coins, dimes, fame points).
    static uint32_t segmentColor(std::string_view symbol);
    // The target angle of a symbol: its first position × 15°, in (−180°, 180°]; 0 when unknown.
    static double targetAngleOf(std::string_view symbol);
    // An angle brought into (−180°, 180°].
    static double normalized(double degrees);

    WheelOfFortunePanel();
    ~WheelOfFortunePanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The view state, with the controls of that state shown.
    void setState(const Text& state);
    void setPointsGained(const Text& text);
    void setPointsRequired(const Text& text);
    uint32_t gamesLeft() const { return gamesLeft_; }
    void setGamesLeft(uint32_t n);
    const Text& winText() const { return winText_; }
    void setWinText(const Text& text);
    void setResult(std::shared_ptr<SkillBasedGameResult> result);
    const std::shared_ptr<SkillBasedGameResult>& result() const { return result_; }

    // Starts a spin (a click on the spin button or the start picture); ignored unless the panel
    // shows "spinNow" and no spin is running.
    void startSpin();
    // Stops a running spin where it is (the spin was refused).
    void stopSpin();
    bool spinning() const { return frames_.active(); }

    double wheelAngle() const { return wheelAngle_; }
    void setWheelAngle(double degrees);
    double pointerAngle() const;
    double targetAngle() const { return targetAngle_; }
    bool braking() const { return braking_; }
    bool halfTurn() const { return halfTurn_; }
    int frameCounter() const { return frameCounter_; }
    int brakingFrameCounter() const { return brakingFrameCounter_; }
    // The braking frames (1 the first) in which the wheel ticked, and all ticks of the spins.
    const std::vector<int>& brakingTicks() const { return brakingTicks_; }
    int ticks() const { return ticks_; }
    // What a tick of the pointer against a pin sounds like (its mediator plays the tick sound).
    void setOnTick(std::function<void()> sound) { tickSound_ = std::move(sound); }

    // The parts the mediator and tests reach.
    const std::shared_ptr<platform::Button>& spinNowButton() const { return spinNowButton_; }
    const std::shared_ptr<platform::Sprite>& startButton() const { return startButton_; }
    const std::shared_ptr<platform::Button>& buyButton() const { return buyButton_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
    const std::array<std::shared_ptr<platform::Button>, 3>& playAgainButtons() const { return playAgain_; }
    const std::shared_ptr<WheelOfFortuneBubble>& bubbleTopSpinNow() const { return bubbleTopSpinNow_; }
    const std::shared_ptr<WheelOfFortuneBubble>& bubbleBottomSpinNow() const { return bubbleBottomSpinNow_; }
    // The state bubbles: restricted, points fail and win; red ones first, then the tailless ones.
    const std::array<std::shared_ptr<WheelOfFortuneBubble>, 3>& redBubbles() const { return red_; }
    const std::array<std::shared_ptr<WheelOfFortuneBubble>, 3>& plainBubbles() const { return plain_; }
    const std::shared_ptr<WheelOfFortuneBubble>& winningText() const { return red_[2]; }
    const std::shared_ptr<platform::Sprite>& wheel() const { return wheel_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    // The listeners on its own parts, made once it is owned (a weak pointer to it exists).
    void listen();
    void onFrame();
    void endOfSpin();
    void tick();
    void updateTexts();
    void raise(const char* type);

    uint32_t gamesLeft_ = 0;
    Text pointsGained_;
    Text pointsRequired_;
    Text winText_;
    Text triesText_;
    std::shared_ptr<SkillBasedGameResult> result_;
    double wheelAngle_ = 0;
    double targetAngle_ = 0;
    bool braking_ = false;
    bool halfTurn_ = false;
    int frameCounter_ = 0;
    int brakingFrameCounter_ = 0;
    int ticks_ = 0;
    std::function<void()> tickSound_;
    std::vector<int> brakingTicks_;
    Subscription frames_;
    std::shared_ptr<platform::Tween> brake_;
    std::shared_ptr<platform::Tween> hideAnimation_;

    std::shared_ptr<platform::Sprite> viewport_;
    std::shared_ptr<platform::Shape> background_;
    std::shared_ptr<platform::Sprite> wheel_;
    std::shared_ptr<platform::Shape> hub_;
    std::shared_ptr<platform::Shape> pointer_;
    std::shared_ptr<platform::Sprite> startButton_;
    std::shared_ptr<platform::Button> spinNowButton_;
    std::shared_ptr<platform::Button> buyButton_;
    std::shared_ptr<platform::Button> closeButton_;
    std::array<std::shared_ptr<platform::Button>, 3> playAgain_;
    std::shared_ptr<WheelOfFortuneBubble> bubbleTopSpinNow_;
    std::shared_ptr<WheelOfFortuneBubble> bubbleBottomSpinNow_;
    std::array<std::shared_ptr<WheelOfFortuneBubble>, 3> red_;
    std::array<std::shared_ptr<WheelOfFortuneBubble>, 3> plain_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
