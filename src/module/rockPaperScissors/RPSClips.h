#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

namespace kalvo::rockPaperScissors {

// The game's own clips. A hand clip shakes the fist three times and ends on its move; the
// result clips grow stars (a won round) or clouds (a lost one) and hold their last frame.
class RPSHandClip : public MovieClip {
public:
    static constexpr int FRAMES = 12;
    static constexpr int SHAKE_FRAMES = 8;
    static constexpr int SIZE = 90;
    static constexpr uint32_t SKIN = 0xFFF2C29B;

    explicit RPSHandClip(uint32_t move);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    uint32_t move() const { return move_; }
    // Puts the pictures on the frames; a clip shows them only once it is shared.
    void build();

private:
    uint32_t move_;
};

class RPSRockAnimation : public RPSHandClip {
public:
    RPSRockAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class RPSPaperAnimation : public RPSHandClip {
public:
    RPSPaperAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class RPSScissorsAnimation : public RPSHandClip {
public:
    RPSScissorsAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class RPSResultClip : public MovieClip {
public:
    static constexpr int FRAMES = 8;
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 80;

    explicit RPSResultClip(uint32_t color);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Puts the pictures on the frames; a clip shows them only once it is shared.
    void build();

private:
    uint32_t color_;
};

class RPSStars : public RPSResultClip {
public:
    static constexpr uint32_t COLOR = 0xFFFFD700;
    RPSStars();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class RPSClouds : public RPSResultClip {
public:
    static constexpr uint32_t COLOR = 0xFF8A8F98;
    RPSClouds();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A built clip of each kind.
std::shared_ptr<RPSHandClip> handClip(uint32_t move);
std::shared_ptr<RPSResultClip> starsClip();
std::shared_ptr<RPSResultClip> cloudsClip();

// The still picture of a move (the move buttons' icons): the hand clip's last frame.
std::shared_ptr<Bitmap> movePicture(uint32_t move);

}  // namespace kalvo::rockPaperScissors
