/*
 * Fades a button's saturation and brightness over time and shows both through one colour matrix
 * filter. The pointer handlers and the two public fades go through fadeTo, which starts from the
 * present values, so a new fade replaces a running one without a jump. Frame callbacks then move
 * the values by elapsed time, and the last one drops its own subscription.
 */
#include "module/slotMachine/FadeableButtonCanvas.h"

#include <algorithm>

#include "platform/display/BitmapFilter.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// The three weights add up to 1, so at brightness 1 a grey pixel keeps its level at any
// saturation.
constexpr double kR = 0.3086, kG = 0.6094, kB = 0.0820;

// Saturation s (0 grey, 1 full) and brightness b as one colour matrix.
ColorMatrixFilter colourMatrix(double s, double b) {
    // At s = 0 all three colour rows become the same weighted sum, which is grey; at s = 1 these
    // terms vanish and only b stays on the diagonal.
    const double r = (1 - s) * kR, g = (1 - s) * kG, bl = (1 - s) * kB;
    // Four rows of five: red, green, blue, alpha. The alpha row is left at identity, so brightness
    // never changes transparency.
    return ColorMatrixFilter{{b * (r + s), b * g, b * bl,       0, 0, b * r, b * (g + s), b * bl, 0, 0,
                              b * r,       b * g, b * (bl + s), 0, 0, 0,     0,           0,      1, 0}};
}

}  // namespace

FadeableButtonCanvas::FadeableButtonCanvas() {
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
    overListener_ = addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(this, &FadeableButtonCanvas::over));
    outListener_ = addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(this, &FadeableButtonCanvas::out));
}

FadeableButtonCanvas::~FadeableButtonCanvas() = default;

void FadeableButtonCanvas::over() {
    if (!usable()) return;
    fadeTo(saturation_, HOVER_BRIGHTNESS, HOVER_MS, true, false);
}

void FadeableButtonCanvas::out() {
    // A roll-out after doFadeToGrey must not get through: its fade would replace the grey one and
    // make the button usable again at its end.
    if (!usable()) return;
    fadeTo(saturation_, 1, HOVER_MS, true, true);
}

void FadeableButtonCanvas::doFadeToGrey() {
    setUsable(false);
    fadeTo(0, 1, FADE_MS, false, false);
}

void FadeableButtonCanvas::doFadeFromGrey() {
    fadeTo(1, 1, FADE_MS, true, true);
}

void FadeableButtonCanvas::reset() {
    fading_ = false;
    frames_.reset();
    saturation_ = toSaturation_ = 1;
    brightness_ = 1;
    setFilters({});
    setUsable(true);
}

void FadeableButtonCanvas::setUsable(bool on) {
    setMouseEnabled(on);
    setButtonMode(on);
    setUseHandCursor(on);
}

void FadeableButtonCanvas::fadeTo(double saturation, double brightness, int64_t durationMs, bool usableAtEnd,
                                  bool removeFilterAtEnd) {
    auto& loop = platform::EventLoop::current();
    fade_ = {saturation_, saturation, brightness_, brightness, loop.clock().nowMs(), durationMs};
    toSaturation_ = saturation;
    usableAtEnd_ = usableAtEnd;
    removeFilterAtEnd_ = removeFilterAtEnd;
    fading_ = true;
    // A fade begun during another keeps the frame subscription already running.
    if (!frames_.active()) frames_ = loop.onFrame(weakly(this, &FadeableButtonCanvas::frame));
    apply();
}

void FadeableButtonCanvas::frame() {
    if (!fading_) {
        frames_.reset();
        return;
    }
    const int64_t elapsed = platform::EventLoop::current().clock().nowMs() - fade_.startMs;
    // A duration of 0 counts as finished and avoids the division. 100 ms into a 250 ms fade t is
    // 0.4, so saturation going from 1 to 0 stands at 0.6.
    const double t = fade_.durationMs <= 0 ? 1 : std::clamp(static_cast<double>(elapsed) / fade_.durationMs, 0.0, 1.0);
    saturation_ = fade_.fromSaturation + (fade_.toSaturation - fade_.fromSaturation) * t;
    brightness_ = fade_.fromBrightness + (fade_.toBrightness - fade_.fromBrightness) * t;
    if (t >= 1) {
        fading_ = false;
        frames_.reset();
        if (usableAtEnd_) setUsable(true);
        if (removeFilterAtEnd_ && saturation_ == 1 && brightness_ == 1) {
            setFilters({});
            return;
        }
    }
    apply();
}

void FadeableButtonCanvas::apply() {
    // While a fade runs the filter stays set even at 1 and 1, as on the first step of a hover.
    if (saturation_ == 1 && brightness_ == 1 && !fading_) {
        setFilters({});
        return;
    }
    setFilters(platform::FilterList{colourMatrix(saturation_, brightness_)});
}

}  // namespace kalvo
