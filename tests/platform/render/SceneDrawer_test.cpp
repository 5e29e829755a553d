#include "platform/render/SceneDrawer.h"

#include <gtest/gtest.h>

#include "platform/ui/Pictures.h"
#include "tests/platform/render/WindowFixture.h"

namespace engine {
namespace {

using testing::Rgb;
using testing::ToRgb;
using testing::WindowTest;

// Judges hue rather than exact colour, so a shaded face still passes: {0.9, 0.1, 0.1} is about
// 230, 26, 26 at full light, and at half of that 115 is still more than twice 13. The floor of 60
// keeps near-black pixels from counting as red.
bool Reddish(Rgb c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Greenish(Rgb c) { return c.g > 90 && c.g > 2 * c.r && c.g > 2 * c.b; }

using SceneDrawing = WindowTest;

TEST_F(SceneDrawing, AShapeInFrontOfTheCameraShowsInItsColourOnTheSky) {
  Shape& box = AddShape("Box", ShapeKind::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f});
  Show();
  EXPECT_TRUE(Reddish(At(320, 180))) << At(320, 180);
  EXPECT_TRUE(At(5, 5).Near(ToRgb(lighting->skyColor), 3)) << "the sky is the scene's colour: " << At(5, 5);

  // Behind the camera it is not seen (the middle is the horizon's sky, as beside it); each kind
  // of shape draws where it stands.
  box.GetGameObject().GetTransform().SetPosition({0, 1, -20});
  Show();
  EXPECT_TRUE(At(320, 180).Near(At(20, 180), 3)) << At(320, 180) << " against " << At(20, 180);
  for (ShapeKind kind : {ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder}) {
    box.kind = kind;
    box.GetGameObject().GetTransform().SetPosition({0, 1, 0});
    Show();
    EXPECT_TRUE(Reddish(At(320, 180))) << static_cast<int>(kind) << ": " << At(320, 180);
    EXPECT_TRUE(At(320, 40).Near(ToRgb(lighting->skyColor), 3)) << static_cast<int>(kind) << " is no taller";
  }
}

TEST_F(SceneDrawing, TheSunCastsShadowsAndFogHidesTheFar) {
  // Looking straight down; the sun comes in at 45 degrees from the -x side.
  lighting->sunDirection = {1, -1, 0};
  camera->GetGameObject().GetTransform().SetPosition({0, 20, 0});
  camera->GetGameObject().GetTransform().SetEulerAngles({90, 0, 0});
  AddShape("Ground", ShapeKind::Plane, {0, 0, 0}, {60, 1, 60}, {0.8f, 0.8f, 0.8f});
  Shape& roof = AddShape("Roof", ShapeKind::Box, {0, 3, 0}, {3, 0.2f, 3}, {0.9f, 0.1f, 0.1f});
  // The roof covers x -1.5..1.5; its shadow falls 3 m further along +x, on open ground.
  const int shade = 370, open = 250;
  Show();
  EXPECT_TRUE(Reddish(At(320, 180))) << At(320, 180);
  EXPECT_LT(At(shade, 180).Sum() + 90, At(open, 180).Sum())
      << "the ground in the roof's shadow is darker: " << At(shade, 180) << " against " << At(open, 180);

  roof.emissive = true;
  Show();
  EXPECT_TRUE(At(shade, 180).Near(At(open, 180), 6)) << "an effect glows and casts nothing: " << At(shade, 180);
  // Casting is restored before shadows are switched off, so the even ground below can only come
  // from SetShadows(false).
  roof.emissive = false;
  window->GetSceneDrawer().SetShadows(false);
  Show();
  EXPECT_TRUE(At(shade, 180).Near(At(open, 180), 6)) << "shadows off: " << At(shade, 180);

  // Past the fog's end only the fog's colour is left.
  lighting->fogStart = 5;
  lighting->fogEnd = 15;
  lighting->fogColor = {0.9f, 0.5f, 0.1f};
  Show();
  EXPECT_TRUE(At(open, 180).Near(ToRgb(lighting->fogColor), 4)) << At(open, 180);
}

TEST_F(SceneDrawing, AShapesTextureIsTintedByItsColour) {
  std::vector<unsigned char> green(2 * 2 * 4, 0);
  // Four bytes a pixel, red, green, blue, alpha: offsets 1 and 3 make it opaque green.
  for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  ASSERT_TRUE(PictureBank::Put("crate", 2, 2, green));
  Shape& box = AddShape("Box", ShapeKind::Box, {0, 1, 0}, {2, 2, 2}, {1, 1, 1});
  box.emissive = true;  // unlit: the picture's own colour
  box.texture.path = "crate";
  Show();
  EXPECT_TRUE(At(320, 180).Near({0, 255, 0}, 90)) << At(320, 180);
  EXPECT_TRUE(Greenish(At(320, 180))) << At(320, 180);
  // The tint multiplies channel by channel: (0, 1, 0) times (1, 0, 0) leaves black, where a blend
  // or a replaced colour would stay bright.
  box.color = {1, 0, 0};  // red light through a green picture: nothing
  Show();
  EXPECT_LT(At(320, 180).Sum(), 40) << At(320, 180);
}

TEST_F(SceneDrawing, TheActiveCameraWithTheHighestDepthDraws) {
  AddShape("Ahead", ShapeKind::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f});
  // One box on either side of the two cameras, so the colour in the middle tells which camera drew
  // the frame.
  AddShape("Behind", ShapeKind::Box, {0, 1, -12}, {2, 2, 2}, {0.1f, 0.8f, 0.1f});
  GameObject& back = world.CreateObject("BackCamera");
  back.GetTransform().SetPosition({0, 1, -6});
  back.GetTransform().SetEulerAngles({0, 180, 0});
  Camera& backCamera = back.AddComponent<Camera>();
  backCamera.depth = 1;
  Show();
  EXPECT_TRUE(Greenish(At(320, 180))) << At(320, 180);
  backCamera.SetEnabled(false);
  Show();
  EXPECT_TRUE(Reddish(At(320, 180))) << "a disabled camera draws nothing: " << At(320, 180);
  // Enabled again first, so that the inactive object alone is what rules this camera out.
  backCamera.SetEnabled(true);
  back.SetActive(false);
  Show();
  EXPECT_TRUE(Reddish(At(320, 180))) << "nor does an inactive one: " << At(320, 180);
}

TEST_F(SceneDrawing, TheMinimapLooksDownOnWhatCarriesFollowThis) {
  window->GetSceneDrawer().SetFollowing({"follow_this", "MinimapCameraHeight", 40, ""});
  world.Prefs().SetFloat("MinimapCameraHeight", 20);
  AddShape("Ground", ShapeKind::Plane, {0, 0, 0}, {400, 1, 400}, {0.1f, 0.7f, 0.1f});
  GameObject& marker = world.CreateObject("Marker");
  marker.GetTransform().SetPosition({50, 0, 50});
  AddShape("Roof", ShapeKind::Box, {50, 1, 50}, {4, 1, 4}, {0.9f, 0.1f, 0.1f});
  float x = 0, y = 0, side = 0;
  SceneDrawer::MinimapRect(window->GetSize(), x, y, side);
  const Vec2 centre{x + side / 2, y + side / 2};
  Show();
  EXPECT_FALSE(Reddish(At(centre))) << "no minimap without follow_this: " << At(centre);
  marker.SetTag("follow_this");
  Show();
  EXPECT_TRUE(Reddish(At(centre))) << "the map's middle is what lies below the marker: " << At(centre);
  EXPECT_TRUE(Greenish(At(static_cast<int>(x + 3), static_cast<int>(y + 3)))) << "the ground around it";
  world.Prefs().SetFloat("MinimapCameraHeight", 400);
  Show();
  // From far higher the roof is a speck: the map's middle is red, most of the map green.
  EXPECT_TRUE(Greenish(At(static_cast<int>(centre.x + side / 8), static_cast<int>(centre.y))))
      << At(static_cast<int>(centre.x + side / 8), static_cast<int>(centre.y));
}

TEST_F(SceneDrawing, EffectParticlesDrawBright) {
  std::vector<Particle> sparks = {{{0, 1, 0}, 1.0f, {1, 0.9f, 0.2f}}};
  window->GetSceneDrawer().SetParticleSource(
      [&](const World&, std::vector<Particle>& out) { out.insert(out.end(), sparks.begin(), sparks.end()); });
  Show();
  const Rgb c = At(320, 180);
  EXPECT_GT(c.r, 240) << c;
  EXPECT_GT(c.g, 220) << c;
  sparks.clear();
  Show();
  EXPECT_TRUE(At(320, 180).Near(At(20, 180), 3)) << At(320, 180) << " against the sky beside it " << At(20, 180);
}

TEST_F(SceneDrawing, TheSkyFadesToTheHorizonAndTheGroundRunsOnToIt) {
  lighting->fogColor = {0.2f, 0.3f, 0.9f};
  lighting->fogStart = 20;
  lighting->fogEnd = 200;
  Show();
  // No ground: the sky high up, its haze at the horizon, and the same below it.
  EXPECT_TRUE(At(320, 10).Near(ToRgb(lighting->skyColor), 3)) << At(320, 10);
  EXPECT_TRUE(At(320, 181).Near(ToRgb(lighting->fogColor), 12)) << "the horizon is hazy: " << At(320, 181);

  // A green field 40 m wide: looking along it from 1 m up, the green goes on past its edge,
  // fading into the haze towards the horizon.
  AddShape("Ground", ShapeKind::Plane, {0, 0, 0}, {40, 1, 40}, {0.1f, 0.8f, 0.1f});
  Show();
  EXPECT_TRUE(Greenish(At(320, 350))) << "the field at the camera's feet: " << At(320, 350);
  // Ten pixels below the horizon, 1 m up, is 31 m out: past the field's far edge at 26 m.
  const Rgb beyond = At(320, 190);
  EXPECT_GT(beyond.g, beyond.r + 30) << "the ground goes on past the field: " << beyond;
  EXPECT_FALSE(beyond.Near(ToRgb(lighting->skyColor), 30)) << beyond;
  EXPECT_TRUE(At(320, 10).Near(ToRgb(lighting->skyColor), 3)) << At(320, 10);
}

TEST_F(SceneDrawing, AStillTownDrawsAndCastsAsBeforeAndWhatMovesAfterwardsLeavesItsPlace) {
  // The town's still shapes are merged and their shadow drawn once; a shape that moves or
  // changes colour later is drawn where it is now, in its colour, with its shadow.
  lighting->sunDirection = {1, -1, 0};
  camera->GetGameObject().GetTransform().SetPosition({0, 20, 0});
  camera->GetGameObject().GetTransform().SetEulerAngles({90, 0, 0});
  AddShape("Ground", ShapeKind::Plane, {0, 0, 0}, {60, 1, 60}, {0.8f, 0.8f, 0.8f});
  Shape& roof = AddShape("Roof", ShapeKind::Box, {0, 3, 0}, {3, 0.2f, 3}, {0.9f, 0.1f, 0.1f});
  const int shade = 370, open = 250;
  for (int i = 0; i < 40; ++i) Show();
  ASSERT_EQ(window->GetSceneDrawer().GetSettledShapes(), 2) << "the ground and the roof stood still";
  EXPECT_TRUE(Reddish(At(320, 180))) << At(320, 180);
  EXPECT_LT(At(shade, 180).Sum() + 90, At(open, 180).Sum())
      << "the settled roof casts its shadow: " << At(shade, 180) << " against " << At(open, 180);

  roof.color = {0.1f, 0.8f, 0.1f};
  Show();
  EXPECT_TRUE(Greenish(At(320, 180))) << "a new colour shows at once: " << At(320, 180);

  // Moved 8 m along +x: the old place and its shadow are open ground, the new one is shaded.
  roof.GetGameObject().GetTransform().SetPosition({8, 3, 0});
  Show();
  EXPECT_EQ(window->GetSceneDrawer().GetSettledShapes(), 1);
  EXPECT_TRUE(At(320, 180).Near(At(open, 180), 6)) << "nothing is left where it stood: " << At(320, 180);
  EXPECT_TRUE(At(shade, 180).Near(At(open, 180), 6)) << "nor its shadow: " << At(shade, 180);
  const int newShade = 492;  // ground x 11 m, at about 15.6 pixels a metre
  EXPECT_LT(At(newShade, 180).Sum() + 90, At(open, 180).Sum()) << "the shadow moved with it: " << At(newShade, 180);

  // Switched off: gone from the town and from its shadow.
  roof.GetGameObject().SetActive(false);
  Show();
  EXPECT_TRUE(At(newShade, 180).Near(At(open, 180), 6)) << At(newShade, 180);
}

TEST_F(SceneDrawing, WhatLiesBehindASeeThroughShapeShowsThroughItEvenly) {
  // Camera at z -6 looking along +z; a red figure behind a see-through pane or ball, whichever
  // kind of shape the drawer meets first.
  for (auto [front, back] : {std::pair{ShapeKind::Box, ShapeKind::Sphere}, {ShapeKind::Sphere, ShapeKind::Box}}) {
    SCOPED_TRACE(static_cast<int>(front));
    // The figure starts at z -20, behind the camera, so the first picture is the glass against
    // bare sky, the baseline for the second.
    Shape& figure = AddShape("Figure", back, {0, 1, -20}, {7, 7, 1}, {0.9f, 0.1f, 0.1f});
    Shape& glass = AddShape("Glass", front, {0, 1, 0}, {3, 3, 3}, {0.1f, 0.3f, 0.9f, 0.3f});
    // Unlit, the glass has no shading of its own, so unevenness in the grid below comes from how
    // its faces blend.
    glass.emissive = true;
    Show();
    const Rgb onSky = At(320, 180);
    figure.GetGameObject().GetTransform().SetPosition({0, 1, 5});
    Show();
    const Rgb middle = At(320, 180);
    EXPECT_LT(middle.g + 40, onSky.g) << "the figure shows through: " << middle << " against " << onSky;
    // Seen through the glass, its far side must not print rings on the near one.
    for (int dx = -30; dx <= 30; dx += 10) {
      for (int dy = -30; dy <= 30; dy += 10) {
        EXPECT_TRUE(At(320 + dx, 180 + dy).Near(middle, 14)) << dx << "," << dy << ": " << At(320 + dx, 180 + dy);
      }
    }
    // Both go before the next turn, or the old pair would stand in the same places as the new one.
    world.Destroy(figure.GetGameObject());
    world.Destroy(glass.GetGameObject());
  }
}

}  // namespace
}  // namespace engine
