#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The pictures of the box a rare reward travels in: a back wall, a front wall with a coloured
// band across it that tells how rare the reward is, and a lid. Drawn by code.
class RandomRewardBoxPicture : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    uint32_t color() const { return color_; }

protected:
    RandomRewardBoxPicture(double width, double height, uint32_t color);

private:
    uint32_t color_;
};

// The back wall, 40 x 40.
class RandomRewardBoxBack : public RandomRewardBoxPicture {
public:
    static constexpr double WIDTH = 40, HEIGHT = 40;
    static constexpr uint32_t COLOR = 0x7A4E24;
    RandomRewardBoxBack();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The front wall, 40 x 30.
class RandomRewardBoxFront : public RandomRewardBoxPicture {
public:
    static constexpr double WIDTH = 40, HEIGHT = 30;
    static constexpr uint32_t COLOR = 0xB07A3E;
    RandomRewardBoxFront();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The lid, 42 x 14.
class RandomRewardBoxTop : public RandomRewardBoxPicture {
public:
    static constexpr double WIDTH = 42, HEIGHT = 14;
    static constexpr uint32_t COLOR = 0xC98C4A;
    RandomRewardBoxTop();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The bands across the front wall, 40 x 6, one class per colour.
inline constexpr double RANDOM_REWARD_BAND_WIDTH = 40, RANDOM_REWARD_BAND_HEIGHT = 6;

#define KALVO_RANDOM_REWARD_BAND(NAME, RGB)                                       \
    class NAME : public RandomRewardBoxPicture {                                  \
    public:                                                                       \
        static constexpr uint32_t COLOR = RGB;                                    \
        NAME();                                                                   \
        static const ClassInfo& classInfoStatic();                                \
        const ClassInfo& classInfo() const override { return classInfoStatic(); } \
    };
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontGray, 0x9C9C9C)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontBlue, 0x2F6FE0)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontGreen, 0x2FB84A)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontYellow, 0xF2C81E)
KALVO_RANDOM_REWARD_BAND(RandomRewardBoxFrontRed, 0xD8302A)
#undef KALVO_RANDOM_REWARD_BAND

// Registers the box's pictures under their qualified names.
void registerRandomRewardBoxArt(platform::ClassRegistry& classes);

}  // namespace kalvo
