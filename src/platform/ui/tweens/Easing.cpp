/*
 * Computes easing curves as plain functions of the share of time passed. Apart from linear, a
 * family has one base formula, usually its in form; the out form mirrors it as 1 - in(1 - t), and
 * inOut joins the two halves. For bounce the base is the out form.
 */
#include "platform/ui/tweens/Easing.h"

#include <cmath>
#include <numbers>

namespace kalvo::platform::Easing {

namespace {

// With this value backIn dips to about -0.1 near t = 0.42 and turns positive near 0.63.
constexpr double kBack = 1.70158;

// The in-out form of an in-easing: the first half speeds up, the second mirrors it.
template <class In>
double inOut(double t, In in) {
    // With quadIn, 0.25 gives 0.125 and 0.75 gives 0.875. The halves meet at 0.5 only because
    // in(1) is 1.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

double linear(double t) {
    return t;
}
double quadIn(double t) {
    return t * t;
}
double quadOut(double t) {
    return 1 - quadIn(1 - t);
}
double quadInOut(double t) {
    return inOut(t, quadIn);
}
double cubicIn(double t) {
    return t * t * t;
}
double cubicOut(double t) {
    return 1 - cubicIn(1 - t);
}
double cubicInOut(double t) {
    return inOut(t, cubicIn);
}
double quartIn(double t) {
    return t * t * t * t;
}
double quartOut(double t) {
    return 1 - quartIn(1 - t);
}
double quartInOut(double t) {
    return inOut(t, quartIn);
}
double sineIn(double t) {
    // The cosine of the rounded pi / 2 is not quite zero, so the end is returned directly.
    return t >= 1 ? 1 : 1 - std::cos(t * std::numbers::pi / 2);
}
double sineOut(double t) {
    return 1 - sineIn(1 - t);
}
double sineInOut(double t) {
    return inOut(t, sineIn);
}
double circIn(double t) {
    if (t <= 0) return 0;
    // The test also keeps the square root's argument from going negative.
    return t >= 1 ? 1 : 1 - std::sqrt(1 - t * t);
}
double circOut(double t) {
    return 1 - circIn(1 - t);
}
double circInOut(double t) {
    return inOut(t, circIn);
}
double expoIn(double t) {
    // The power alone would give about 0.001 at 0, hence the explicit start.
    return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2, 10 * (t - 1)));
}
double expoOut(double t) {
    return 1 - expoIn(1 - t);
}
double expoInOut(double t) {
    return inOut(t, expoIn);
}
double backIn(double t) {
    return t >= 1 ? 1 : t * t * ((kBack + 1) * t - kBack);
}
double backOut(double t) {
    return 1 - backIn(1 - t);
}
double backInOut(double t) {
    return inOut(t, backIn);
}
double bounceOut(double t) {
    // Four parabolas, each bounce a quarter of the height of the one before.
    constexpr double k = 7.5625, d = 2.75;
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // k is d squared, so this first parabola reaches 1 exactly at t = 1 / d.
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        // Centres the arc on its lowest point, 0.75; it is back at 1 when t was 2 / d. The later
        // arcs dip to 1/16 and 1/64 below 1.
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}
double bounceInOut(double t) {
    return inOut(t, bounceIn);
}

}  // namespace kalvo::platform::Easing
