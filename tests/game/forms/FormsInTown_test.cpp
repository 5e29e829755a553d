// The forms driven through the town as a player drives them, with real physics, by scripts the
// game runs headless: the robot's speed, the kerb, the camera round a street corner, switches in
// mid-air, and a long drive that plays the same twice.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/KitCasts.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/ContentRoot.h"
#include "platform/scene/SceneLibrary.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

using engine::FollowCamera;
using engine::GameObject;
using engine::Vec3;

std::string Script(const char* name) { return std::string(FORMSHIFT_TESTS_DIR) + "/game/forms/" + name; }

/// After every camera has moved, looks along each live camera's line of sight.
class SightLines : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "SightLines";
  int framesWatched = 0;
  int framesBlocked = 0;
  int framesPulledIn = 0;
  std::map<std::string, int> pulledInBy;  // camera object name: frames
  std::string firstBlocked;

  void LateUpdate() override {
    GetWorld().ForEachObject([&](GameObject& o) {
      FollowCamera* camera = o.FindComponent<FollowCamera>();
      if (!camera || !camera->IsActiveAndEnabled()) return;
      GameObject* target = camera->target.get();
      if (!target || !target->IsActiveInHierarchy()) return;
      ++framesWatched;
      if (camera->isPulledIn) {
        ++framesPulledIn;
        ++pulledInBy[o.GetName()];
      }
      Vec3 from = o.GetTransform().GetPosition();
      Vec3 to = camera->LookPoint();
      // Both ways: a cast that starts inside a wall does not see it, and the camera may be in one.
      float length = Vec3::Distance(from, to);
      auto wall = engine::CastPast(*target, from, to - from, length);
      if (!wall) wall = engine::CastPast(*target, to, from - to, length);
      if (wall) {
        if (framesBlocked++ == 0) {
          firstBlocked = o.GetName() + " at frame " + std::to_string(GetWorld().GetFrameCount()) + ": " +
                         (wall->collider ? wall->collider->GetGameObject().GetPath() : "a shape");
        }
      }
    });
  }
};

class FormsInTown : public testing::SceneFixture {
 protected:
  /// Plays the script file on a world with real physics, as the game does; with `watch`, a
  /// SightLines kept across the script's scene loads looks on.
  int Play(const std::string& file, std::string& output, SightLines** watch = nullptr) {
    if (watch) {
      GameObject& o = world_.CreateObject("Watch");
      world_.KeepAcrossLoads(o);
      *watch = &o.AddComponent<SightLines>();
    }
    std::ostringstream out;
    engine::ScriptRunner runner(world_, out);
    int status = runner.RunFile(file);
    output = out.str();
    return status;
  }

  engine::PhysicsWorld physics_{world_};
};

TEST_F(FormsInTown, TheRobotRunsFastAndTurnsWhereItStands) {
  std::string output;
  EXPECT_EQ(Play(Script("robot_in_town.fsa"), output), engine::kScriptPassed) << output;
}

TEST_F(FormsInTown, SwitchesInMidAirComeDownOnTheRoad) {
  std::string output;
  EXPECT_EQ(Play(Script("switch_in_mid_air.fsa"), output), engine::kScriptPassed) << output;
}

TEST_F(FormsInTown, TheBeeClimbsToTheHeightCapAndNoHigher) {
  std::string output;
  EXPECT_EQ(Play(Script("bee_height_cap.fsa"), output), engine::kScriptPassed) << output;
}

TEST_F(FormsInTown, RoundAStreetCornerAndUpAKerbNoCameraLosesItsForm) {
  std::string output;
  SightLines* watch = nullptr;
  EXPECT_EQ(Play(Script("kerb_and_corner.fsa"), output, &watch), engine::kScriptPassed) << output;
  ASSERT_NE(watch, nullptr);
  std::printf("corner drive: %d camera frames watched, %d pulled in by a wall, %d with a wall in the way\n",
              watch->framesWatched, watch->framesPulledIn, watch->framesBlocked);
  for (const auto& [name, frames] : watch->pulledInBy)
    std::printf("  %s pulled in for %d frames\n", name.c_str(), frames);
  EXPECT_GT(watch->framesWatched, 600);
  // The drive must bring walls between, or it shows nothing.
  EXPECT_GT(watch->pulledInBy["RobotCamera"], 0);
  EXPECT_GT(watch->pulledInBy["BeeCamera"], 0);
  EXPECT_EQ(watch->framesBlocked, 0) << watch->firstBlocked;
}

/// Every object's world position and rotation, bit for bit.
uint64_t PlacesHash(engine::World& world) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    h ^= std::bit_cast<uint32_t>(f);
    h *= 1099511628211ull;
  };
  world.ForEachObject([&](GameObject& o) {
    Vec3 p = o.GetTransform().GetPosition();
    engine::Quat q = o.GetTransform().GetRotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
  });
  return h;
}

TEST(FormsInTownTwice, TheSameScriptAndSeedEndInTheSamePlacesAfterTenThousandSteps) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  uint64_t hashes[2] = {};
  std::string places[2];
  for (int run = 0; run < 2; ++run) {
    engine::World world;
    KillCounter::ConnectEnemyKits(world);
    engine::PhysicsWorld physics(world);
    world.GetRandom().Seed(7);
    engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
    library.Install(world);
    std::ostringstream out;
    engine::ScriptRunner runner(world, out);
    ASSERT_EQ(runner.RunFile(Script("long_drive.fsa")), engine::kScriptPassed) << out.str();
    EXPECT_EQ(world.GetFixedStepCount(), 10000u);
    hashes[run] = PlacesHash(world);
    world.ForEachObject([&](GameObject& o) {
      for (const char* form : {"Robots/Robot3", "Vehicles/Car3", "Vehicles/Bike3", "Vehicles/Bee"}) {
        if (o.GetPath() != form) continue;
        Vec3 p = o.GetTransform().GetPosition();
        places[run] +=
            o.GetPath() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
      }
    });
  }
  std::printf("after 10,000 steps, hash %016llx:\n%s", static_cast<unsigned long long>(hashes[0]), places[0].c_str());
  EXPECT_EQ(hashes[0], hashes[1]) << places[0] << "then\n" << places[1];
  EXPECT_NE(places[0].find("Bike3"), std::string::npos);
}

}  // namespace
}  // namespace game
