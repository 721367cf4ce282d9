#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo {

class IGuiManager;
class ProgressPoints;

// Counts a top-bar amount from an old to a new total: a popup twin of the component zooms to
// twice its size in 0.3 s (its right edge kept), counts in 49 frames and shows the target on the
// 50th, then zooms back in 0.3 s and goes; the component hides meanwhile. A call while it plays
// only moves the target: the running count goes on towards it. Held by a shared_ptr: its
// frame, tween and creation callbacks hold it weakly.
class ProgressPointAnimator : public Object {
public:
    static constexpr double kZoomSeconds = 0.3;
    static constexpr int kSteps = 50;

    // The GUI manager puts the popup on top of everything (addRawDisplayObject).
    ProgressPointAnimator(std::shared_ptr<ProgressPoints> component, std::shared_ptr<IGuiManager> gui);
    ~ProgressPointAnimator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void animatePoints(double oldValue, double newValue);
    bool isPlaying() const { return playing_; }
    const std::shared_ptr<ProgressPoints>& popup() const { return popup_; }

protected:
    static constexpr double kNotSet = std::numeric_limits<double>::quiet_NaN();

    // Starts unless playing.
    void start();
    // What the helps add on creation, at each counting step and on the last frame.
    virtual void created() {}
    virtual void stepped(int remaining) { (void)remaining; }
    virtual void lastFrame() {}

    double current_ = kNotSet;
    double target_ = kNotSet;

private:
    void popupCreated();
    // Tweens the popup's scale to scale in 0.3 s, then calls done.
    void zoomedIn();
    void zoomTo(double scale, void (ProgressPointAnimator::*done)());
    // A step of the zoom tween, on the popup.
    void zoomStep(Object&, double scale);
    void countFrame();
    void ended();

    std::shared_ptr<ProgressPoints> component_;
    std::shared_ptr<IGuiManager> gui_;
    std::shared_ptr<ProgressPoints> popup_;
    bool playing_ = false;
    int step_ = 0;
    double origX_ = 0, origY_ = 0, origWidth_ = 0, origHeight_ = 0, origScale_ = 1;
    Subscription created_;
    Subscription frames_;
    platform::TweenPtr zoom_;
};

// The helps: counts the count and the maximum together. Each call sets the values it names and
// takes the other one from its argument while no animation has set it.
class ProgressPointAnimatorWithMaxProgress : public ProgressPointAnimator {
public:
    using ProgressPointAnimator::ProgressPointAnimator;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void animateProgress(double oldCount, double newCount, double maximum);
    void animateMaxProgress(double oldMaximum, double newMaximum, double count);

protected:
    void created() override;
    void stepped(int remaining) override;
    void lastFrame() override;

private:
    double currentMax_ = kNotSet;
    double targetMax_ = kNotSet;
};

}  // namespace kalvo
