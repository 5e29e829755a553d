#pragma once
// A particle effect: particles emitted from the object along its forward direction, in a cone,
// moving in straight lines under a share of gravity. With `collides`, each particle's move in a
// physics step is a ray cast; the first solid collider it meets ends the particle and hears of it
// through OnParticleHit. The physics backend steps every playing system in the fixed steps.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class PhysicsQueryService;

class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";

  /// Plays whenever it is switched on: created, enabled, or its object activated.
  bool playOnAwake = true;
  bool loop = true;
  /// Seconds of emission per play; a looping system starts over after it.
  float duration = 5;
  /// Particles per second while emitting.
  float emissionRate = 10;
  /// Particles emitted at once on each play.
  int burstCount = 0;
  float startLifetime = 1;  // seconds
  float startSpeed = 5;     // metres per second
  /// Half-angle of the emission cone round the object's forward, degrees (0: a straight jet).
  float spreadAngle = 25;
  float startSize = 0.2f;  // metres across
  Color startColor{};
  /// 1 falls as bodies do; 0 flies straight.
  float gravityModifier = 0;
  bool collides = false;
  /// At most this many alive; emission waits for room.
  int maxParticles = 1000;
  /// 0 seeds from the object's creation number, so each copy differs but runs repeat.
  int randomSeed = 0;
  /// True from Play until Stop, or until a non-looping play has emitted for `duration`.
  bool isPlaying = false;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    Color color;
  };

  /// Starts emitting from the beginning (the burst first); already playing, starts over.
  void Play();
  /// Stops emitting; particles alive fly out their lives.
  void Stop();
  /// Removes every live particle at once.
  void Clear() { particles_.clear(); }

  /// The live particles, for drawing: world positions, colours (alpha fades with age) and sizes.
  /// Good until the next physics step.
  const std::vector<Particle>& GetParticles() const { return particles_; }

  /// The backend's step: emits, ages and moves the particles by `dt` seconds; with `collides`,
  /// casts each move on `casts` and queues hits with the world.
  void Simulate(float dt, Vec3 gravity, const PhysicsQueryService& casts);

  void OnEnabled() override;
  void OnDisabled() override;

  static void Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("collides", &ParticleSystem::collides)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("isPlaying", &ParticleSystem::isPlaying)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear);
  }

 private:
  void Emit(int count);

  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool seeded_ = false;
  bool burstDue_ = false;
  float playTime_ = 0;  // seconds since this play (or loop) began
  float owed_ = 0;      // fractional particles carried between steps
};

}  // namespace engine
