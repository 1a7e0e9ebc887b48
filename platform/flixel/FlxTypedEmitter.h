#pragma once
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>

#include "flixel/FlxColor.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxRange.h"
#include "flixel/FlxTypedGroup.h"

namespace flixel {

class FlxGraphic;

// The picture every particle of loadParticles(path, ...) shows: the cached image, or
// (with one log line) the placeholder when it cannot be loaded.
FlxGraphic* particleGraphic(const std::string& path);
// Uploads the picture's texture now, while a screen is being built, so that the first
// frame that shows a particle makes nothing. Does nothing without a game on a window.
void prepareParticleTexture(FlxGraphic* picture);

// A source of particles: a group of T (FlxParticle or a subclass) launched from a point
// or an area. Particles are made through the current screen's store, hidden until
// launched, and reused in turn; nothing is made or freed while it runs.
//
// Emission runs in update(), after the particles' own updates: start() (or `emitting`
// set true again) takes effect with the next update. A launched particle's centre is
// placed at a random point of the area (x, y, width, height) and it takes values drawn
// from the ranges below (through FlxG::random): lifespan, and start and end values of
// scale, alpha, colour, speed, spin, acceleration and drag.
//
// Every default is written here; a new emitter launches particles in every direction
// at 0 to 100 pixels per second for 3 seconds, unscaled, opaque, untinted, unspun.
template <class T>
class FlxTypedEmitter : public FlxTypedGroup<T> {
  static_assert(std::is_base_of_v<FlxParticle, T>, "an emitter launches particles");

 public:
  // A launch point at (x, y) with an area of 0 x 0. `size` is the most particles it
  // holds (0: no limit); loadParticles and makeParticles set it to their quantity.
  explicit FlxTypedEmitter(double x = 0, double y = 0, int size = 0) : FlxTypedGroup<T>(size), x(x), y(y) {}

  // Replaces the particles (the old ones are destroyed) with `quantity` new hidden ones
  // showing the image at asset path `graphic`, and makes `quantity` the size.
  FlxTypedEmitter& loadParticles(const std::string& graphic, int quantity) {
    FlxGraphic* picture = particleGraphic(graphic);
    prepareParticleTexture(picture);
    return fill(quantity, [picture](T& particle) { particle.loadGraphic(picture); });
  }
  // The same with particles of one colour (ARGB), `width` x `height` pixels.
  FlxTypedEmitter& makeParticles(int width = 2, int height = 2, FlxColor colour = FlxColor::WHITE,
                                 int quantity = 50) {
    fill(quantity, [=](T& particle) { particle.makeGraphic(width, height, colour); });
    if (this->length > 0) prepareParticleTexture(this->members.front()->graphic());
    return *this;
  }

  // Brings the emitter back (alive and existing; its particles stay as they are) and
  // switches emission on. `explode`: the next update launches `quantity` particles at
  // once (0: as many as it holds), then emission is off. Otherwise one particle every
  // `frequency` seconds (every update when 0 or less), `quantity` of them in all, or
  // without end when `quantity` is 0; then emission is off. Setting `emitting` true
  // again later resumes the last start (a finished one runs again).
  FlxTypedEmitter& start(bool explode = true, double frequency = 0.1, int quantity = 0) {
    FlxBasic::revive();
    emitting = true;
    this->explode = explode;
    this->frequency = frequency;
    this->quantity = quantity;
    timer_ = 0;
    emitted_ = 0;
    return *this;
  }

  // Launches one particle now: the next one in turn from the last one launched that is
  // not out, or, when all are out, the next one whether or not its life has run out.
  // Nothing happens when the emitter holds no particle.
  void emitParticle() {
    if (T* particle = nextParticle()) launch(*particle);
  }

  // The particles' updates, then this update's emission.
  void update(double elapsed) override {
    FlxTypedGroup<T>::update(elapsed);
    if (!emitting) return;
    if (explode) {
      burst();
    } else {
      emitOverTime(elapsed);
    }
  }
  // Stops emission and hides the emitter and every particle.
  void kill() override {
    emitting = false;
    FlxTypedGroup<T>::kill();
  }
  // Destroys the particles and empties the emitter.
  void destroy() override {
    emitting = false;
    destroyParticles();
    FlxTypedGroup<T>::destroy();
  }

  // Moves the launch point (the area's top-left corner), world pixels.
  void setPosition(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
  }
  // The launch area's size, pixels.
  void setSize(double w, double h) {
    width = w;
    height = h;
  }

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  FlxEmitterMode launchMode = FlxEmitterMode::CIRCLE;
  // Direction of launch, degrees (0 right, clockwise on screen).
  FlxBounds<double> launchAngle{-180, 180};
  // Pixels per second along the launch direction.
  FlxRangeBounds<double> speed{0, 100};
  // Seconds each particle lives.
  FlxBounds<double> lifespan{3, 3};
  FlxPointRangeBounds scale{{1, 1}, {1, 1}};
  FlxRangeBounds<double> alpha{1, 1};
  // The particles' tint (ARGB; the alpha byte is not used: see `alpha`).
  FlxRangeBounds<FlxColor> color{FlxColor::WHITE, FlxColor::WHITE};
  // Degrees per second, clockwise.
  FlxRangeBounds<double> angularVelocity{0, 0};
  // Pixels per second squared.
  FlxPointRangeBounds acceleration{{0, 0}, {0, 0}};
  FlxPointRangeBounds drag{{0, 0}, {0, 0}};

  // On while the last start is running; callers switch it off and on.
  bool emitting = false;
  // The last start's arguments (read only).
  bool explode = true;
  double frequency = 0.1;
  int quantity = 0;

 private:
  template <class Setup>
  FlxTypedEmitter& fill(int count, Setup&& setup) {
    destroyParticles();
    this->maxSize = count > 0 ? count : 0;
    for (int i = 0; i < count; ++i) {
      T* particle = FlxG::make<T>();
      setup(*particle);
      particle->exists = false;
      this->add(particle);
    }
    marker_ = 0;
    return *this;
  }

  void destroyParticles() {
    for (T* particle : this->members) {
      if (particle != nullptr && !particle->destroyed) particle->destroy();
    }
    this->clear();
  }

  void burst() {
    const int count = quantity > 0 ? quantity : this->length;
    for (int i = 0; i < count; ++i) emitParticle();
    emitting = false;
  }

  // Whole intervals are counted from the summed step lengths; at most one pool's worth
  // is launched per update, the rest of a backlog is dropped.
  void emitOverTime(double elapsed) {
    if (frequency <= 0) {
      emitCounted();
      return;
    }
    timer_ += elapsed;
    for (int budget = this->length > 0 ? this->length : 1; budget > 0 && emitting; --budget) {
      if (!timeReached(timer_, frequency)) return;
      timer_ -= frequency;
      emitCounted();
    }
    if (timer_ > frequency) timer_ = std::fmod(timer_, frequency);
  }

  void emitCounted() {
    emitParticle();
    if (quantity > 0 && ++emitted_ >= quantity) {
      emitting = false;
      emitted_ = 0;
      timer_ = 0;
    }
  }

  T* nextParticle() {
    const int n = this->length;
    int fallback = -1;
    for (int i = 0; i < n; ++i) {
      const int at = (marker_ + i) % n;
      T* particle = this->members[static_cast<std::size_t>(at)];
      if (particle == nullptr || particle->destroyed) continue;
      if (fallback < 0) fallback = at;
      if (!particle->exists) return take(at);
    }
    return fallback >= 0 ? take(fallback) : nullptr;
  }
  T* take(int at) {
    marker_ = (at + 1) % this->length;
    return this->members[static_cast<std::size_t>(at)];
  }

  void launch(T& particle) {
    particle.lifespan = drawFrom(lifespan);
    particle.scaleRange = scale.draw();
    particle.alphaRange = alpha.draw();
    particle.colorRange = color.draw();
    particle.speedRange = speed.draw();
    particle.angularVelocityRange = angularVelocity.draw();
    particle.accelerationRange = acceleration.draw();
    particle.dragRange = drag.draw();
    const double radians = drawFrom(launchAngle) * std::numbers::pi / 180;
    const FlxPoint centre(x + drawBetween(0, width), y + drawBetween(0, height));
    particle.reset(centre.x - particle.width / 2, centre.y - particle.height / 2);
    particle.launch({std::cos(radians), std::sin(radians)});
  }

  double timer_ = 0;
  int emitted_ = 0;
  int marker_ = 0;
};

}  // namespace flixel
