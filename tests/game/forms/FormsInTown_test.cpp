// The forms driven through the town as a player drives them, with real physics, by scripts the
// game runs headless: the robot's speed, the kerb, the camera round a street corner, switches in
// mid-air, and a long drive that plays the same twice.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/KitCasts.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLibrary.h"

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
  std::string firstBlocked;

  void LateUpdate() override {
    GetWorld().ForEachObject([&](GameObject& o) {
      FollowCamera* camera = o.FindComponent<FollowCamera>();
      if (!camera || !camera->IsActiveAndEnabled()) return;
      GameObject* target = camera->target.get();
      if (!target || !target->IsActiveInHierarchy()) return;
      ++framesWatched;
      if (camera->isPulledIn) ++framesPulledIn;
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

class FormsInTown : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameTypes(); }

  /// Plays the script file on a world with real physics, as the game does; with `watch`, a
  /// SightLines kept across the script's scene loads looks on.
  int Play(const std::string& file, std::string& output, SightLines** watch = nullptr) {
    library_.Install(world_);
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

  engine::World world_;
  engine::PhysicsWorld physics_{world_};
  engine::SceneLibrary library_{FORMSHIFT_CONTENT_DIR};
};

TEST_F(FormsInTown, TheRobotRunsFastAndTurnsWhereItStands) {
  std::string output;
  EXPECT_EQ(Play(Script("robot_in_town.fsa"), output), engine::kScriptPassed) << output;
}

TEST_F(FormsInTown, SwitchesInMidAirComeDownOnTheRoad) {
  std::string output;
  EXPECT_EQ(Play(Script("switch_in_mid_air.fsa"), output), engine::kScriptPassed) << output;
}

TEST_F(FormsInTown, RoundAStreetCornerAndUpAKerbNoCameraLosesItsForm) {
  std::string output;
  SightLines* watch = nullptr;
  EXPECT_EQ(Play(Script("kerb_and_corner.fsa"), output, &watch), engine::kScriptPassed) << output;
  ASSERT_NE(watch, nullptr);
  std::printf("corner drive: %d camera frames watched, %d pulled in by a wall, %d with a wall in the way\n",
              watch->framesWatched, watch->framesPulledIn, watch->framesBlocked);
  EXPECT_GT(watch->framesWatched, 600);
  EXPECT_GT(watch->framesPulledIn, 0) << "the corner should have brought a wall between";
  EXPECT_EQ(watch->framesBlocked, 0) << watch->firstBlocked;
}

}  // namespace
}  // namespace game
