#pragma once

namespace kalvo::platform {

// An easing maps the share of a run's time that has passed (0 to 1) to the share of the way
// the value has gone; every easing gives exactly 0 at 0 and 1 at 1.
using Ease = double (*)(double t);

namespace Easing {

double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
// A quarter circle: slow at first, then ever faster (in), and the mirror of it (out).
double circIn(double t);
double circOut(double t);
double circInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
// Overshoots a little (10 %) before settling.
double backIn(double t);
double backOut(double t);
double backInOut(double t);
// Falls and bounces on the end value, each bounce lower, like a dropped ball.
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);

// What a tween uses when it names none.
inline constexpr Ease defaultEase = quadOut;

}  // namespace Easing

}  // namespace kalvo::platform

namespace kalvo {
using platform::Ease;
namespace Easing = platform::Easing;
}  // namespace kalvo
