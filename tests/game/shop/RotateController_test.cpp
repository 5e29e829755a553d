// Dragging the pointer turns a showcase object about the vertical, a degree per pixel.

#include "game/shop/RotateController.h"

#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

TEST(RotateController, ADragOfThirtyPixelsTurnsThirtyDegrees) {
  engine::World world;
  auto& input = world.GetServices().SetInput(std::make_unique<engine::HeadlessInput>(world));
  engine::GameObject& stand = world.CreateObject("Robots");
  auto& turner = stand.AddComponent<RotateController>();
  auto yaw = [&] { return stand.GetTransform().GetEulerAngles().y; };
  constexpr double kStep = engine::World::kFixedDelta;  // one physics step a frame

  input.SetPointer({100, 300}, true);
  world.Frame(kStep);
  EXPECT_NEAR(yaw(), 0, 1e-3) << "the frame it goes down only marks where";
  EXPECT_FLOAT_EQ(turner.startPos.x, 100);

  input.SetPointer({130, 300}, true);
  world.Frame(kStep);
  EXPECT_NEAR(yaw(), 30, 1e-3);

  input.SetPointer({130, 300}, true);  // held still
  world.Frame(kStep);
  EXPECT_NEAR(yaw(), 30, 1e-3);

  input.SetPointer({110, 300}, true);  // back 20 to the left
  world.Frame(kStep);
  EXPECT_NEAR(yaw(), 10, 1e-3);

  input.SetPointer({400, 300}, false);
  world.Frame(kStep);
  EXPECT_NEAR(yaw(), 10, 1e-3) << "the release turns nothing";
  EXPECT_FLOAT_EQ(turner.startPos.x, 0);
  EXPECT_FLOAT_EQ(turner.startPos.y, 0);

  input.SetPointer({500, 300}, true);  // a new touch elsewhere is no jump
  world.Frame(kStep);
  EXPECT_NEAR(yaw(), 10, 1e-3);
}

}  // namespace
}  // namespace game
