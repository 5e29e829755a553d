// A level layout places the player at its start point and publishes its enemy total.

#include "game/forms/level_setting.h"

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/core/World.h"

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

}  // namespace
}  // namespace game
