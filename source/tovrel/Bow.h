#pragma once
#include "flixel/FlxParticle.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxTypedEmitter.h"
#include "tovrel/Arm.h"
#include "tovrel/Team.h"

namespace flixel {
class FlxSound;
}

namespace tovrel {

// The base of the four bows: the time the owner holds fire becomes the power of a
// shot. Power grows linearly from 0 to maxPower over chargeTime seconds of drawing and
// is the launch speed of the volley (pixels per second). The draw-back frame (0 to 15)
// shows the charge; for the player's side three charge bands (strictly inside 30-40 %,
// 60-70 % and above 90 %) sound a charge sound and run the star trail.
//
// The base never shoots: each variant's release() fires its volley and then calls
// Bow::release(). The bow's angle (degrees, 0 straight up, clockwise) is worked out
// only in draw(), so a release uses the angle of the last draw.
//
// A chargeTime of 0 or less charges to full in the first step of drawing; a maxPower
// of 0 or less never shoots (power stays 0). Either is logged once at construction.
class Bow : public Arm {
 public:
  using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

  // The four sounds are made and loaded once; the trail emitter (30 stars, silent) is
  // added to the current screen, or kept unseen with a log line when there is none.
  Bow(double maxPower, double chargeTime, double minPower, Team team, int ammo);

  // The aim point, world pixels; the bow turns towards it at its next draw.
  void setTarget(double x, double y);
  // Starts a draw when at least one volley is left; otherwise plays the click and
  // changes nothing. The power is not reset here (it is 0 whenever not drawing).
  void pullBack();
  // The base resets the bow to idle without shooting (resetDraw, then the draw-back
  // frame back to 0). Variants shoot first when readyToShoot(), then call this.
  virtual void release();
  // Ends a draw without a shot and without spending ammunition, the same as putting the
  // bow away in mid-draw: charge sounds stopped, trail off, not charging, power 0. The
  // frame shown follows at the next update. release() and kill() use it; an owner that
  // loses control of a drawn bow (the player sending out the drone, or dying, with fire
  // held) calls it on the held bow so it does not keep charging.
  void resetDraw();

  // The charge as a whole percentage of maxPower, rounded half up (0 when maxPower <= 0).
  int getPower() const;
  int getAmmo() const { return ammo; }
  void setAmmo(int newAmmo) { ammo = newAmmo; }
  // Stops charge1, charge2 and charge3 (not the release sound).
  void stopSound();
  // One step of drawing: the power grows, the band test runs on the uncapped value
  // (player's side only), then the power is capped at maxPower.
  void charge(double elapsed);

  // The sprite's update, a step of charge while charging, the trail to the bow's
  // centre, the draw-back frame from the power.
  void update(double elapsed) override;
  // angle = the angle from the rotation point to the target + 90, then the sprite's draw.
  void draw() override;
  // resetDraw(), then neither alive nor existing. The frame resets at the next update.
  void kill() override;
  // Alive and existing again, idle.
  void revive() override;

  double maxPower = 0;
  double chargeTime = 0;
  double minPower = 0;
  bool charging = false;
  double power = 0;
  // Aim point, world pixels.
  flixel::FlxPoint target;
  Team team = Team::PLAYER;
  flixel::FlxSound* bowReleaseSound = nullptr;
  flixel::FlxSound* charge1 = nullptr;
  flixel::FlxSound* charge2 = nullptr;
  flixel::FlxSound* charge3 = nullptr;
  // The star trail at the bow's centre; owned by the screen it was added to.
  Emitter* trailEmitter = nullptr;
  // Volleys left.
  int ammo = 0;

 protected:
  // True when a release now would shoot: power above minPower (and a usable maxPower).
  bool readyToShoot() const;
  // The variants' shared picture set-up: `path` cut into 47 x 24 frames, the
  // "drawback" animation (frames 0-15, rate 0, no loop) playing, `scale` on both axes,
  // `displayName`, and the rotation point at (frame centre x, 15).
  void setUpPicture(const char* path, double scale, const char* displayName);
  // One arrow of a volley through Arrow::fire, from the rotation point with the bow's
  // power and team, at `arrowAngle` degrees. False when there is no arrow pool (nothing
  // was shot; the volley should stop and spend nothing).
  bool fireArrow(double arrowAngle);
  // The volley's common end: the release sound once, one volley of ammunition.
  void finishVolley();

 private:
  void makeSounds();
  void makeTrail();
  void showBand(double ratio);
};

}  // namespace tovrel
