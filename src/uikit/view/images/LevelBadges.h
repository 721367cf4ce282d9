#pragma once

#include <functional>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A shine that sweeps once across a picture: a strip of colour, masked by the picture's own
// transparency so that it shows only over the picture's visible pixels. It starts on the frame
// after it is put on the stage and raises "complete" when it has passed.
class IconWithShine : public Sprite {
public:
    static constexpr double BASE_DURATION = 0.333;

    explicit IconWithShine(DisplayObjectPtr picture, uint32_t color = 0xFFFFFF, double thickness = 5,
                           double durationFactor = 1);
    ~IconWithShine() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double duration() const { return duration_; }
    // The strip while it runs, else null.
    const std::shared_ptr<Shape>& strip() const { return strip_; }
    const std::shared_ptr<Bitmap>& shineMask() const { return mask_; }

private:
    void begin();
    void finish();

    DisplayObjectPtr picture_;
    uint32_t color_;
    double thickness_;
    double duration_;
    double pictureWidth_ = 0;
    double pictureHeight_ = 0;
    std::shared_ptr<Shape> strip_;
    std::shared_ptr<Bitmap> mask_;
    platform::TweenPtr tween_;
    platform::Subscription pictureAdded_;
    platform::Subscription added_;
    platform::Subscription frame_;
    bool started_ = false;
};

// The shine over a fame star.
class FameStarAnimated : public IconWithShine {
public:
    FameStarAnimated();
};

// The shine over a prestige badge.
class PrestigeLevelAnimated : public IconWithShine {
public:
    PrestigeLevelAnimated();
};

// A level written over a piece of artwork, scaled as a whole by width ÷ the artwork's natural
// width, with an optional bar behind it and a shine on request. Takes no mouse input.
class BaseLevelComponent : public UIComponent {
public:
    using ShineFactory = std::function<std::shared_ptr<IconWithShine>()>;

    BaseLevelComponent();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int level() const { return level_; }
    void setLevel(int level);
    // The badge's own width: it scales, it does not stretch.
    double width() const { return width_; }
    void setWidth(double width);
    bool showBar() const { return showBar_; }
    void setShowBar(bool show);

    // Ask for the shine to start, or to be removed, at the next validation pass.
    void startAnimation(Event* event = nullptr);
    void stopAnimation(Event* event = nullptr);
    virtual Text getLevelText(int level) const;

    const std::shared_ptr<MovieClip>& background() const { return background_; }
    const DisplayObjectPtr& bar() const { return bar_; }
    const std::shared_ptr<platform::TextField>& textField() const { return textField_; }
    const std::shared_ptr<IconWithShine>& animation() const { return animation_; }
    double naturalWidth() const { return naturalWidth_; }
    double naturalHeight() const { return naturalHeight_; }

protected:
    // Subclasses set these in createChildren, then call the base's.
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void changeBackgroudFrame(int frame);
    void placeText();

    std::shared_ptr<MovieClip> background_;
    DisplayObjectPtr bar_;
    ShineFactory shineClass_;
    platform::TextFormat format_;
    double textXWithoutBar_ = -5;
    double textXWithBar_ = 75;
    std::shared_ptr<platform::TextField> textField_;

    bool levelChanged_ = false;
    bool barChanged_ = false;
    bool startAsked_ = false;
    bool stopAsked_ = false;
    bool relayout_ = false;

private:
    void applyFormat();
    void invalidateAll();

    int level_ = 0;
    double width_ = 0;
    bool showBar_ = false;
    double naturalWidth_ = 0;
    double naturalHeight_ = 0;
    std::shared_ptr<IconWithShine> animation_;
    platform::Subscription animationDone_;

    friend class LevelStar;
    friend class PrestigeUI;
};

// The fame level on a star; no number at level 0 or below. Frame 2 of the star is its lock.
class LevelStar : public BaseLevelComponent {
public:
    static constexpr int LOCK_FRAME = 2;

    LevelStar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void showLevelLock(Event* event = nullptr);
    Text getLevelText(int level) const override;
    // The text size for a level with or without the bar.
    static double textSizeFor(int level, bool withBar);

protected:
    void createChildren() override;
    void commitProperties() override;
};

// The prestige level on its badge, with its bar from the start.
class PrestigeUI : public BaseLevelComponent {
public:
    PrestigeUI();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;
};

}  // namespace kalvo
