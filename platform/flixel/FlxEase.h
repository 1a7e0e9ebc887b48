#pragma once

namespace flixel {

// An easing curve: maps the share of a tween's time that has run, t in [0, 1], to the
// share of the change to apply. Every curve gives exactly 0 at t = 0 and exactly 1 at
// t = 1; back and elastic curves leave [0, 1] in between.
using EaseFunction = double (*)(double t);

// The usual easing curves. `In` curves start slowly, `Out` curves end slowly, `InOut`
// curves do both; each Out curve is the In curve mirrored: out(t) = 1 - in(1 - t).
class FlxEase {
 public:
  static double linear(double t);

  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);

  static double cubicIn(double t);
  static double cubicOut(double t);
  static double cubicInOut(double t);

  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);

  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);

  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);

  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);

  // Overshoot backwards before starting (In) or past the end before settling (Out).
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);

  // Damped oscillation: amplitude 1, period 0.4 of the tween.
  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);

  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);

  // 3t^2 - 2t^3.
  static double smoothStepInOut(double t);
};

}  // namespace flixel
