#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UIComponent.h"

namespace kalvo {

namespace platform {
class Label;
}

// The short animations over a pet that the overlay's animation manager shows: a coloured badge
// with a text, centred a little above the overlay's origin. The four kinds differ in colour and
// text only.
class PetAnimationView : public platform::UIComponent {
public:
    static constexpr double RISE = 12;
    static constexpr double PADDING = 5;

    PetAnimationView(std::string text, uint32_t color);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::string& text() const { return text_; }
    uint32_t color() const { return color_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::string text_;
    uint32_t color_;
    std::shared_ptr<platform::Label> label_;
};

// The pet reached a new level: "Level <level>" on gold.
class PetLevelUp : public PetAnimationView {
public:
    explicit PetLevelUp(uint32_t level);
    uint32_t level() const { return level_; }

private:
    uint32_t level_;
};

// The pet gained fame: "+<points>" on violet.
class PetFame : public PetAnimationView {
public:
    explicit PetFame(uint32_t points);
    uint32_t points() const { return points_; }

private:
    uint32_t points_;
};

// The pet is being fed: a green badge.
class PetFeed : public PetAnimationView {
public:
    PetFeed();
};

// The pet is being stroked: a pink badge.
class PetStroke : public PetAnimationView {
public:
    PetStroke();
};

}  // namespace kalvo
