// Physics from scene data: static geometry, bodies and effects written in a scene file.

#include <string>

#include "platform/PlatformTypes.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/scene/SceneLibrary.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::physicstest {
namespace {

using PhysicsScene = PhysicsTest;

TEST_F(PhysicsScene, ASceneFileGivesGeometryBodiesAndEffects) {
  // Comes before the scene is built, because the scene text names its components only by type
  // strings.
  RegisterPlatformTypes();
  SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  const char* text = R"({"objects": [
    {"name": "Street", "position": [0, -0.5, 0],
     "components": [{"type": "Collider", "size": [40, 1, 40]}]},
    {"name": "Kerb", "position": [0, 0.1, 3],
     "components": [{"type": "Collider", "size": [40, 0.2, 0.3]}]},
    {"name": "Crate", "position": [0, 3, 0], "rotation": [0, 45, 0],
     "components": [{"type": "Collider"}, {"type": "Rigidbody", "mass": 4}]},
    {"name": "Barrel", "position": [0, 3, 3], "components": [
       {"type": "Collider", "shape": "Capsule", "radius": 0.4, "height": 1.2},
       {"type": "Rigidbody", "mass": 2, "angularFactor": [0, 0, 0]}]},
    {"name": "Hydrant", "position": [5, 0.5, 0], "rotation": [-60, 0, 0], "components": [
       {"type": "ParticleSystem", "emissionRate": 30, "startSpeed": 4, "spreadAngle": 10,
        "startColor": "#4080ffff", "gravityModifier": 1, "collides": true}]}
  ]})";
  SceneBuild build = library.BuildFromText(world, text, "content/scenes/Street.json");
  ASSERT_TRUE(build.error.empty()) << build.error;
  world.AdoptAll(std::move(build.roots));
  // 150 steps of 0.02 s make 3 s. Falling 2.5 m at about 9.8 m/s² takes roughly 0.7 s, so both
  // bodies have time to settle.
  Steps(150);

  // The street's top is at -0.5 + 1/2 = 0, so the crate's centre rests half a unit above it;
  // turning it 45 degrees about y leaves its height unchanged.
  EXPECT_NEAR(At(*world.Find("Crate")).y, 0.5f, 0.05f) << "fell onto the street";
  // The kerb's top is at 0.1 + 0.2/2 = 0.2, and half the capsule's height of 1.2 adds 0.6.
  EXPECT_NEAR(At(*world.Find("Barrel")).y, 0.2f + 0.6f, 0.05f) << "stands on the kerb, kept upright";
  const auto* water = world.Find("Hydrant")->FindComponent<ParticleSystem>();
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(water->isPlaying);
  ASSERT_FALSE(water->GetParticles().empty());
  // The third byte of the start colour, ff, is blue: 255/255 = 1.
  EXPECT_NEAR(water->GetParticles().front().color.b, 1.0f, 1e-3f);
  // Thrown up at 4 m/s under gravity, they come down on the street and end there: none below it.
  for (const ParticleSystem::Particle& p : water->GetParticles()) EXPECT_GT(p.position.y, -0.01f);
  // Only Crate and Barrel carry a Rigidbody; Street and Kerb add colliders without bodies, and
  // Hydrant has neither.
  EXPECT_EQ(physics.GetBodyCount(), 2u);
  EXPECT_EQ(physics.GetColliderCount(), 4u);
}

}  // namespace
}  // namespace engine::physicstest
