// A level layout places the player at its start point and publishes its enemy total.

#include "game/forms/level_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/missions/vGameController.h"
#include "platform/core/World.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

using engine::GameObject;

TEST(level_setting, PlacesThePlayerAndPublishesTheTotalWhenTheLayoutStarts) {
  RegisterGameTypes();
  engine::World world;
  EXPECT_EQ(level_setting::enemies_count, 1);  // before any layout has started

  GameObject& player = world.CreateObject("Robot");
  player.SetTag("Player");
  GameObject& layout = world.CreateObject("Level3");
  layout.SetActive(false);
  GameObject& start = layout.CreateChild("Start");
  start.GetTransform().SetPositionAndRotation({4, 1, -7}, engine::Quat::Euler({0, 90, 0}));
  auto& setting = layout.AddComponent<level_setting>();
  setting.enemies = 6;
  setting.Position = &start;
  world.Frame();
  EXPECT_EQ(level_setting::enemies_count, 1);  // an inactive layout does nothing

  layout.SetActive(true);
  world.Frame();
  EXPECT_EQ(setting.GamePlayer.get(), &player);
  engine::Vec3 at = player.GetTransform().GetPosition();
  EXPECT_NEAR(at.x, 4, 1e-4);
  EXPECT_NEAR(at.y, 1, 1e-4);
  EXPECT_NEAR(at.z, -7, 1e-4);
  EXPECT_NEAR(player.GetTransform().GetEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(level_setting::enemies_count, 6);

  // A player that goes is found again on a physics step; the total stays until another layout.
  world.Destroy(player);
  world.Frame();
  GameObject& next = world.CreateObject("Robot2");
  next.SetTag("Player");
  world.Frame();
  EXPECT_EQ(setting.GamePlayer.get(), &next);
  EXPECT_EQ(level_setting::enemies_count, 6);
}

class StartPoints : public RealPlayScene {};

/// Within the town's streets: 10 m wide, every 40 m, each way, from -80 to 80.
bool OnAStreet(engine::Vec3 p) {
  auto nearLine = [](float v) { return std::fabs(v - 40.0f * std::round(v / 40.0f)) <= 5.0f; };
  const bool inTown = std::fabs(p.x) <= 85 && std::fabs(p.z) <= 85;
  return inTown && (nearLine(p.x) || nearLine(p.z));
}

// Every level puts the robot on the road: standing on it after the physics has had its say, not
// pushed out of a building it was put into, nor sunk into the ground under one.
TEST_F(StartPoints, EveryLevelsRobotStandsOnTheRoad) {
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    GameObject& layout = Component<vGameController>("PlayHud").Levels[level - 1].Need();
    const engine::Vec3 start = layout.GetComponent<level_setting>()->Position->GetTransform().GetPosition();
    EXPECT_TRUE(OnAStreet(start)) << start.x << " " << start.z;
    Advance(1.5);
    const engine::Vec3 at = At("Robots/Robot1").GetTransform().GetPosition();
    EXPECT_NEAR(at.y, 0, 0.1);
    EXPECT_LT(std::hypot(at.x - start.x, at.z - start.z), 0.3f) << "moved from its start";
  }
}

}  // namespace
}  // namespace game
