#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/fourWins/FieldStatus.h"
#include "module/fourWins/FourWinsProxy.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/loop/Timer.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"

namespace kalvo::fourWins {

// The game's own pictures: the three coins and the two hands' clips.
struct FourWinsAssets {
    static constexpr int CELL = 36;
    static constexpr uint32_t OWN_COLOR = 0xFFD62828;
    static constexpr uint32_t OPPONENT_COLOR = 0xFFF3C623;
    static constexpr uint32_t PHANTOM_COLOR = 0xFFB0B0B0;
    static constexpr double PHANTOM_ALPHA = 0.6;
    static BitmapDataPtr coin(int32_t data);
};

// A hand carrying a stone over the board: plays once from its first to its last frame.
class FourWinsHandClip : public MovieClip {
public:
    static constexpr int FRAMES = 6;

    explicit FourWinsHandClip(bool own = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The clip with its frames (frames need the clip in its shared pointer).
    static std::shared_ptr<FourWinsHandClip> make(bool own);

private:
    bool own_;
};

// Shows one hand clip; at its last frame the clip stops and "animationFinished" is raised.
class HandAnimation : public platform::UIComponent {
public:
    static constexpr const char* ANIMATION_FINISHED = "animationFinished";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MovieClip>& clipInstance() const { return clip_; }
    // None keeps the clip shown.
    void setClipInstance(std::shared_ptr<MovieClip> clip);
    // The clip from its first frame.
    void play();
    void dispose();

private:
    std::shared_ptr<MovieClip> clip_;
};

// One cell of the board: its picture follows the cell's content; the white overlay glows for
// the winning line.
class FourWinsItem : public platform::Canvas {
public:
    static constexpr const char* SHOW_NEXT_WINNING_STONES = "showNextWinningStones";
    static constexpr double GLOW_SECONDS = 0.25;

    FourWinsItem();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<FieldStatus>& fieldStatus() const { return fieldStatus_; }
    void setFieldStatus(std::shared_ptr<FieldStatus> status);
    const std::shared_ptr<Bitmap>& coinImage() const { return coinImage_; }
    const std::shared_ptr<Bitmap>& winningOverlay() const { return winningOverlay_; }
    // The glow: the overlay lights up and fades in three steps; the end of the first passes the
    // glow on with this cell's distance.
    void animateGlow();
    bool glowing() const { return glowing_; }
    void dispose();

protected:
    void createChildren() override;

private:
    void showCoin();

    std::shared_ptr<FieldStatus> fieldStatus_;
    Subscription statusChanges_;
    std::shared_ptr<Bitmap> coinImage_;
    std::shared_ptr<Bitmap> winningOverlay_;
    std::vector<TweenPtr> glow_;
    bool glowing_ = false;
};

// The board's cells in rows, row 0 on top.
class FourWinsGrid : public platform::Canvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setFwproxy(std::shared_ptr<FourWinsProxy> proxy);
    std::shared_ptr<FourWinsItem> getItemAtRowColunm(int32_t row, int32_t column) const;
    void dispose();

private:
    std::shared_ptr<FourWinsProxy> proxy_;
    std::vector<std::vector<std::shared_ptr<FourWinsItem>>> items_;
};

// The hand over the board and the stone it lets fall into a cell. The end of a fall raises
// FALL_FINISHED after the stone is hidden and the hand is back over the selected column.
class DropStoneAnimation : public platform::Canvas {
public:
    static constexpr const char* FALL_FINISHED = "effectEnd";
    static constexpr double ORIGIN_X = 213;
    static constexpr double STONE_Y = 40;
    static constexpr double RANDOM_MOVE_MS = 1000;

    DropStoneAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t tempSelectedRow() const { return tempSelectedRow_; }
    void setTempSelectedRow(int32_t column);
    const std::shared_ptr<HandAnimation>& handAnimation() const { return hand_; }
    bool falling() const { return falling_; }
    // The fall of the last drop: pixels and ms.
    double fallDistance() const { return fallDistance_; }
    double fallMs() const { return fallMs_; }
    void setStone(const Cell& cell, bool own);
    void setCurrentHand(const Text& player);
    void finishRandomHandMovement();
    bool randomMovement() const { return timer_ != nullptr; }
    void dispose();

protected:
    void createChildren() override;

private:
    void startFall();
    void endFall();
    void randomStep();

    int32_t tempSelectedRow_ = 3;
    std::shared_ptr<HandAnimation> hand_;
    std::shared_ptr<Bitmap> stone_;
    std::shared_ptr<MovieClip> ownHand_;
    std::shared_ptr<MovieClip> opponentHand_;
    Subscription handFinished_;
    TweenPtr moveAnimation_;
    std::shared_ptr<platform::Timer> timer_;
    Subscription timerTick_;
    bool falling_ = false;
    bool dropping_ = false;
    double fallDistance_ = 0;
    double fallMs_ = 0;
};

}  // namespace kalvo::fourWins
