#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/display/Sprite.h"

namespace kalvo {

// Whether a reward that arrived was one a functional item hands out only by chance, and that
// chance in percent; the colour of its box tells how rare it is.
class RandomRewardInfo {
public:
    explicit RandomRewardInfo(bool isRandom = false, double percent = std::numeric_limits<double>::quiet_NaN())
        : isRandom_(isRandom), percent_(percent) {}

    bool isRandom() const { return isRandom_; }
    double percent() const { return percent_; }
    void setPercent(double percent) { percent_ = percent; }
    // "gray" from 50 %, "blue" from 25, "green" from 10, "yellow" from 1, else (and for an unknown
    // chance) "red".
    Text color() const;

private:
    bool isRandom_;
    double percent_;
};

// Finds out whether a reward of messageType over amount (and sku, for functional items and
// notifications) is one of the random entries "rr:<chance>%:<reward>" among rewards (the
// descriptor's "server.reward1", "server.reward2", ... up to the first missing or empty one).
// An entry matches when its reward fields equal the reward's text exactly. For kinds a happy
// hour multiplies, the amount is first divided back by the running happy hour's factor.
// Without rewards, or for a message type that is no reward, the reward is not random.
RandomRewardInfo generateRandomRewardInfo(const Object* rewards, IHappyHours* happyHours, std::string_view messageType,
                                          uint32_t amount, std::string_view sku = {});

// The box a random reward travels in, its band in the colour of the reward's rarity; the icon
// stays hidden inside until `open`, which lifts the lid, lets the icon jump out and fades the
// box away in 0.75 s, leaving the icon as the only content.
class RandomRewardBox : public Sprite {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr double OPEN_STEP_SECONDS = 0.25;
    static constexpr double JUMP_Y = -50;

    RandomRewardBox(Key, DisplayObjectPtr icon, Text color);
    static std::shared_ptr<RandomRewardBox> create(DisplayObjectPtr icon, Text color);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void open();

    const DisplayObjectPtr& icon() const { return icon_; }
    const Text& color() const { return color_; }
    // The pictures; each is null once the opening has removed it.
    const DisplayObjectPtr& back() const { return back_; }
    const std::shared_ptr<Sprite>& front() const { return front_; }
    const DisplayObjectPtr& band() const { return band_; }
    const DisplayObjectPtr& lid() const { return lid_; }
    bool opened() const { return opened_; }

private:
    void build();
    void iconShown();
    void iconUp();
    void iconDown();

    DisplayObjectPtr icon_;
    Text color_;
    DisplayObjectPtr back_;
    std::shared_ptr<Sprite> front_;
    DisplayObjectPtr band_;
    DisplayObjectPtr lid_;
    bool opening_ = false;
    bool opened_ = false;
};

}  // namespace kalvo
