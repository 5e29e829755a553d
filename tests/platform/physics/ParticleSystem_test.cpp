// Particle effects: emission, lifetimes, play and stop, and hits on the colliders they meet.

#include "platform/physics/ParticleSystem.h"

#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::physicstest {
namespace {

using ParticleSystems = PhysicsTest;

// Steps particle emitters through the physics fixture and checks how many particles live after a
// known number of steps. Emitter gives each test the same start, a narrow cone at 20 m/s with 2 s
// lives, and the test then sets rate, burst, duration or collision before its first step. The
// expected counts rest on steps of 0.02 s, so another step length would change them.
ParticleSystem& Emitter(World& w, const std::string& name, Vec3 at) {
  GameObject& o = w.CreateObject(name);
  o.GetTransform().SetPosition(at);  // facing +z
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.startSpeed = 20;
  ps.spreadAngle = 5;
  ps.startLifetime = 2;
  return ps;
}

TEST_F(ParticleSystems, EmitAtTheirRateForTheirLifetime) {
  ParticleSystem& ps = Emitter(world, "Sparks", {0, 0, 0});
  ps.emissionRate = 50;
  ps.burstCount = 10;
  ps.startColor = {1, 0.5f, 0, 1};
  ASSERT_TRUE(ps.isPlaying) << "plays on awake";
  Steps(25);  // half a second: the burst and 25 more
  EXPECT_EQ(ps.GetParticles().size(), 35u);
  for (const ParticleSystem::Particle& p : ps.GetParticles()) {
    EXPECT_GT(p.position.z, 0.0f) << "along the object's forward";
    // The tangent of 5 degrees is about 0.087, so 0.1 leaves a little room.
    EXPECT_LT(std::abs(p.position.x), p.position.z * 0.1f) << "inside a 5 degree cone";
    EXPECT_EQ(p.size, 0.2f);
    EXPECT_EQ(p.color.r, 1.0f);
    EXPECT_LT(p.color.a, 1.0f) << "fading with age";
  }
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying);
  Steps(25);
  EXPECT_EQ(ps.GetParticles().size(), 35u) << "stopped: no new ones, the old fly on";
  // The youngest particle came at 0.5 s and lives until 2.5 s. These steps bring the total to 126,
  // or 2.52 s.
  Steps(76);
  EXPECT_TRUE(ps.GetParticles().empty()) << "all past their 2 s";
  ps.Play();
  Steps(1);
  // Ten from the burst and one from 0.02 s at 50 a second.
  EXPECT_EQ(ps.GetParticles().size(), 11u) << "played again: the burst first";

  // Switched off, an effect goes at once; switched on, it plays afresh.
  ps.GetGameObject().SetActive(false);
  EXPECT_FALSE(ps.isPlaying);
  EXPECT_TRUE(ps.GetParticles().empty());
  Steps(1);
  EXPECT_TRUE(ps.GetParticles().empty());
  ps.GetGameObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying);
  Steps(1);
  EXPECT_EQ(ps.GetParticles().size(), 11u);
}

TEST_F(ParticleSystems, ANonLoopingPlayEndsAfterItsDuration) {
  ParticleSystem& ps = Emitter(world, "Puff", {0, 0, 0});
  ps.loop = false;
  ps.duration = 0.5f;
  ps.emissionRate = 100;
  Steps(24);
  EXPECT_TRUE(ps.isPlaying) << "0.48 s of 0.5";
  Steps(2);
  EXPECT_FALSE(ps.isPlaying);
  // 100 a second for 0.5 s gives 50, although 26 steps ran. None is 2 s old yet, so all are still
  // there.
  EXPECT_EQ(ps.GetParticles().size(), 50u);
}

TEST_F(ParticleSystems, CollidingParticlesHitWhatTheyMeetAndEnd) {
  GameObject& target = Box("Target", {0, 0, 10}, {4, 4, 1});
  Probe& probe = Watch(target);
  Box("Zone", {0, 0, 5}, {4, 4, 1}, true);  // triggers do not stop particles
  ParticleSystem& fire = Emitter(world, "Fire", {0, 0, 0});
  // With no steady rate, all eight leave together and so arrive in the same step.
  fire.emissionRate = 0;
  fire.burstCount = 8;
  fire.collides = true;
  // One metre aside is still in front of the 4 m wide target, so only the collides setting tells
  // smoke from fire.
  ParticleSystem& smoke = Emitter(world, "Smoke", {1, 0, 0});
  smoke.emissionRate = 0;
  smoke.burstCount = 8;
  // 20 m/s from 9.5 m off: the hits come in the 24th step.
  Steps(23);
  EXPECT_TRUE(probe.lines.empty());
  EXPECT_EQ(fire.GetParticles().size(), 8u);
  Steps(2);
  EXPECT_EQ(probe.Count("particle"), 8);
  EXPECT_EQ(probe.lines.front(), "24 particle(Fire)");
  EXPECT_TRUE(fire.GetParticles().empty()) << "each ended on the target";
  EXPECT_EQ(smoke.GetParticles().size(), 8u) << "not colliding: through the target";
  EXPECT_GT(smoke.GetParticles().front().position.z, 9.5f);
}

}  // namespace
}  // namespace engine::physicstest
