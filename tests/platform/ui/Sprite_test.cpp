// Sprites over run-time pictures, and the selected object a shared click reads.

#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

TEST(Sprite, CoversTheWholePictureWithThePivotAsked) {
  auto picture = std::make_shared<Picture>();
  picture->width = 3;
  picture->height = 2;
  // Four bytes a pixel, so a 3 by 2 picture holds 24; the value 7 is only filler that no check
  // reads.
  picture->rgba.assign(3 * 2 * 4, 7);
  SpriteRef s = Sprite::Create(picture, {0, 0});
  EXPECT_EQ(s->picture, picture);
  EXPECT_EQ(s->rect.x, 0);
  EXPECT_EQ(s->rect.y, 0);
  EXPECT_EQ(s->rect.width, 3);
  EXPECT_EQ(s->rect.height, 2);
  EXPECT_EQ(s->pivot.x, 0);
  EXPECT_EQ(Sprite::Create(picture, {0.5f, 0.5f})->pivot.y, 0.5f);
}

TEST(Sprite, WithoutAlphaKeepsTheColoursAndMakesEveryPixelOpaque) {
  Picture p;
  p.width = 2;
  p.height = 1;
  // Alpha is the last of each pixel's four bytes, so the two alphas sit at indices 3 and 7: one
  // fully clear, one half clear, and both must come out as 255.
  p.rgba = {10, 20, 30, 0, 40, 50, 60, 128};
  Picture o = p.WithoutAlpha();
  EXPECT_EQ(o.rgba, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
  EXPECT_EQ(o.width, 2);
  EXPECT_EQ(p.rgba[3], 0);  // the original is left alone
}

TEST(EventSystem, AClickedButtonIsTheSelectedObjectWhileItsCallsRun) {
  World world;
  GameObject& a = world.CreateObject("A");
  Button& button = a.AddComponent<Button>();
  // The selection is static, not part of a World, so this also requires that nothing run earlier
  // in the process left an object selected.
  EXPECT_FALSE(EventSystem::currentSelectedGameObject);
  button.Click();
  // Read after Click() has returned, so the selection must outlast the click itself.
  EXPECT_EQ(EventSystem::currentSelectedGameObject.get(), &a);
  world.Destroy(a);
  // The selection is checked once a frame has run after Destroy; the test demands nothing about
  // the moment in between.
  world.Frame();
  EXPECT_FALSE(EventSystem::currentSelectedGameObject);
}

}  // namespace
}  // namespace engine
