#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The mark over a functional item that waits for the user: a round badge with a pointer under
// it that bobs gently while it is on the stage. A gold badge with "!" calls for a reward to be
// collected, a blue one with "+" for help; a marked badge wears a white ring. Drawn by code,
// on a fixed WIDTH x HEIGHT box, so its size does not change while it bobs.
class RewardActiveMarkAnimation : public Sprite {
public:
    enum class Kind { Reward, Help };
    static constexpr double WIDTH = 30, HEIGHT = 40;
    static constexpr double RADIUS = 12;
    // How far the badge rises at the top of its bob, and the frames of one bob.
    static constexpr int BOB = 4;
    static constexpr int FRAMES_PER_BOB = 24;
    static constexpr uint32_t REWARD_COLOR = 0xFFB000;
    static constexpr uint32_t HELP_COLOR = 0x2F8FE8;
    static constexpr uint32_t GLYPH_COLOR = 0xFFFFFF;
    static constexpr uint32_t RING_COLOR = 0xFFFFFF;

    RewardActiveMarkAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    bool marked() const { return marked_; }
    void setMarked(bool marked);
    // How many pixels the badge stands above its rest now.
    int lift() const { return lift_; }

private:
    void advance();
    void draw();

    platform::Subscription frames_;
    Kind kind_ = Kind::Reward;
    bool marked_ = false;
    int frame_ = 0;
    int lift_ = 0;
};

// The pictures of the rewards that jump out of a functional item, SIZE x SIZE, one class per kind
// of reward. Drawn by code.
class RewardIcon : public Sprite {
public:
    static constexpr double SIZE = 30;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The colour that fills most of the picture.
    uint32_t color() const { return color_; }

protected:
    explicit RewardIcon(uint32_t color) : color_(color) {}
    // A disc of the colour with a darker rim filling the square.
    void drawDisc();

private:
    uint32_t color_;
};

#define KALVO_REWARD_ICON(NAME, RGB)                                              \
    class NAME : public RewardIcon {                                              \
    public:                                                                       \
        static constexpr uint32_t COLOR = RGB;                                    \
        NAME();                                                                   \
        static const ClassInfo& classInfoStatic();                                \
        const ClassInfo& classInfo() const override { return classInfoStatic(); } \
    };
// Energy: a yellow disc with a lightning bolt.
KALVO_REWARD_ICON(RewardIconEnergy, 0xFFD200)
// Coins: a golden coin.
KALVO_REWARD_ICON(RewardIconCoins, 0xE8A317)
// Fame points: a star.
KALVO_REWARD_ICON(RewardIconFamePoints, 0xFFC72C)
// Social points: a heart.
KALVO_REWARD_ICON(RewardIconSocialPoints, 0xE0457B)
// Dimes: a silver coin.
KALVO_REWARD_ICON(RewardIconDimes, 0xB8C4CC)
// A functional item: a green parcel.
KALVO_REWARD_ICON(RewardIconFunctionalItem, 0x3BAA5C)
// A notification: an envelope.
KALVO_REWARD_ICON(RewardIconNotification, 0xF4F4F4)
#undef KALVO_REWARD_ICON

// Registers the mark and the reward pictures under their qualified names.
void registerRewardArt(platform::ClassRegistry& classes);

}  // namespace kalvo
