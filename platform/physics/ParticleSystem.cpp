/*
 * Emits particles in a cone, then ages, moves and collides them step by step. Play only arms the
 * state; Simulate fires the burst, pays out the steady emission through Emit, then walks the live
 * particles, so new ones age and move in the step that made them. Stopping ends emission alone;
 * the walk goes on.
 */
#include "platform/physics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/PhysicsQueryService.h"
#include "platform/core/World.h"

namespace engine {

namespace {
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

void ParticleSystem::OnEnabled() {
  // Switched on again (an effect object re-activated), it plays from the start again.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisabled() {
  // Stop leaves live particles flying, so Clear is needed to remove them.
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  isPlaying = true;
  burstDue_ = true;
  playTime_ = 0;
  owed_ = 0;
}

void ParticleSystem::Stop() { isPlaying = false; }

void ParticleSystem::Emit(int count) {
  // Seeded at the first emission only: a later Play carries the random sequence on rather than
  // repeating it.
  if (!seeded_) {
    // The object's creation number is the same each run of the same script.
    uint64_t id = GetGameObject().GetId();
    random_.seed(randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : static_cast<uint32_t>(id * 2654435761u + 1));
    seeded_ = true;
  }
  const Transform& t = GetTransform();
  const Vec3 origin = t.GetPosition();
  const Quat rotation = t.GetRotation();
  // NaN would pass through clamp, so it becomes 0 first. At 180 degrees the cone is the whole
  // sphere.
  const float spread = std::clamp(Finite(spreadAngle) ? spreadAngle : 0.0f, 0.0f, 180.0f) * kDegToRad;
  const float lifetime = Finite(startLifetime) ? std::max(startLifetime, 0.0f) : 0.0f;
  const float speed = Finite(startSpeed) ? startSpeed : 0.0f;
  const float size = Finite(startSize) ? std::max(startSize, 0.0f) : 0.0f;
  const std::size_t cap = static_cast<std::size_t>(std::max(maxParticles, 0));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    // Uniform over the cone's cap: cos(theta) uniform in [cos(spread), 1].
    float cosTheta = 1.0f - unit(random_) * (1.0f - std::cos(spread));
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = unit(random_) * 2.0f * 3.14159265f;
    Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * speed;
    p.lifetime = lifetime;
    p.size = size;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt, Vec3 gravity, const PhysicsQueryService& casts) {
  if (isPlaying) {
    if (burstDue_) {
      burstDue_ = false;
      Emit(std::max(burstCount, 0));
    }
    const float length = Finite(duration) ? duration : 0.0f;
    // Steps add up in floats: a hair short of the duration counts as there.
    if (length > 0 && playTime_ + 1e-5f >= length) {
      if (loop) {
        // Keeps the overshoot, so loops do not drift. The burst is not armed again; only Play does
        // that.
        playTime_ -= length;
      } else {
        isPlaying = false;
      }
    }
    if (isPlaying) {
      owed_ += (Finite(emissionRate) ? std::max(emissionRate, 0.0f) : 0.0f) * dt;
      // Capped before the cast, as a float beyond int's range has no defined conversion. At 10 per
      // second and a 0.25 s step, 2.5 owed emits 2 and carries 0.5; the next step owes 3.
      int whole = static_cast<int>(std::min(owed_, 1e6f));
      owed_ -= static_cast<float>(whole);
      Emit(whole);
      playTime_ += dt;
    }
  }

  const Vec3 pull = gravity * (Finite(gravityModifier) ? gravityModifier : 0.0f);
  World* world = &GetWorld();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    // Also keeps a zero lifetime from reaching the division in the fade below.
    if (p.age >= p.lifetime) continue;
    p.velocity += pull * dt;
    Vec3 move = p.velocity * dt;
    if (collides) {
      float distance = move.Length();
      if (distance > 0) {
        std::optional<CastHit> hit = casts.CastRay(p.position, move, distance);
        if (hit && hit->collider) {
          world->QueueParticleHit(GetGameObject(), hit->collider->GetGameObject());
          continue;  // the particle ends on what it hit
        }
      }
    }
    p.position += move;
    p.color.a = startColor.a * (1.0f - p.age / p.lifetime);
    // Survivors are packed forward in place; `kept` never passes `i`, so no unread particle is
    // overwritten.
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

}  // namespace engine
