#pragma once

#include <cstdint>
#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

// A button drawn as one layer, so one colour filter applies to all of it; its children take no
// pointer. Under the pointer it brightens to 1.5 in 0.1 s. doFadeToGrey makes it unusable at once
// and takes its colour away in 0.25 s; doFadeFromGrey gives the colour back in 0.25 s and makes it
// usable only once that fade has finished; reset gives everything back at once.
class FadeableButtonCanvas : public uikit::Canvas {
public:
    static constexpr int64_t HOVER_MS = 100;
    static constexpr int64_t FADE_MS = 250;
    static constexpr double HOVER_BRIGHTNESS = 1.5;

    FadeableButtonCanvas();
    ~FadeableButtonCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void doFadeToGrey();
    void doFadeFromGrey();
    void reset();

    // Takes pointer events (and so clicks).
    bool usable() const { return mouseEnabled(); }
    double saturation() const { return saturation_; }
    double brightness() const { return brightness_; }
    // The saturation a running fade goes to.
    double targetSaturation() const { return toSaturation_; }

private:
    struct Fade {
        double fromSaturation, toSaturation, fromBrightness, toBrightness;
        int64_t startMs, durationMs;
    };
    void fadeTo(double saturation, double brightness, int64_t durationMs, bool usableAtEnd, bool removeFilterAtEnd);
    void frame();
    void apply();
    void setUsable(bool on);
    void over();
    void out();

    double saturation_ = 1;
    double brightness_ = 1;
    double toSaturation_ = 1;
    Fade fade_{};
    bool fading_ = false;
    bool usableAtEnd_ = true;
    bool removeFilterAtEnd_ = false;
    Subscription frames_;
    Subscription overListener_;
    Subscription outListener_;
};

}  // namespace kalvo
