#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/BackgroundContainer.h"

namespace kalvo {

class Preloader;
namespace platform {
class Label;
class MovieClip;
class Shape;
}  // namespace platform

// The "VOTE NOW!" hint over the carousel until the first vote: the animated yellow arrow turned
// toward the middle figure from the hint's lower left corner, and the text beside it.
class AvatarStyleVoteTeaser : public platform::UIComponent {
public:
    static constexpr double WIDTH = 285;
    static constexpr double HEIGHT = 110;
    static constexpr double ARROW_ROTATION = 240;
    static constexpr double TEXT_X = 125;
    static constexpr double TEXT_Y = 35;
    static constexpr double TEXT_WIDTH = 145;

    AvatarStyleVoteTeaser();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::MovieClip>& arrow() const { return arrow_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void readText();

    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::MovieClip> arrow_;
    Subscription localeListener_;
};

// The burst a vote button plays: the burst clip stretched over 101 x 98, taking no mouse input.
class BurstAnimatonContainer : public platform::UIComponent {
public:
    static constexpr double WIDTH = 101;
    static constexpr double HEIGHT = 98;

    BurstAnimatonContainer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Plays the clip from its second frame.
    void playBurst();
    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::MovieClip> clip_;
};

// The cover the contest window lays over itself while it waits for data: black at 60 % over its
// whole area with the kit's spinner in the middle.
class PreloaderBlend : public BackgroundContainer {
public:
    static constexpr uint32_t COLOR = 0x000000;
    static constexpr double ALPHA = 0.6;

    PreloaderBlend();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<Preloader>& spinner() const { return spinner_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<Preloader> spinner_;
};

}  // namespace kalvo
