#include "platform/ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiFixture.h"

namespace engine {
namespace {

using testing::UiWorld;

// Whole from 4:3 to 21:9 and wider; upright, three quarters of the shorter side's scale.
TEST(ScreenLayout, TheReferenceLayoutFitsLandscapeWindowsWholeAndStaysReadableUpright) {
  struct Case {
    Vec2 window;
    float scale;
  };
  const Case cases[] = {{{1280, 720}, 1},      {{640, 360}, 0.5f},        {{800, 600}, 0.625f},  // 4:3
                        {{2520, 1080}, 1.5f},  {{2560, 720}, 1},          // 21:9 and wider
                        {{720, 1280}, 0.75f},  {{1080, 2400}, 1.125f},    // phones upright
                        {{1280, 1440}, 4.0f / 3}, {{1280, 1024}, 16.0f / 15}};  // taller than 4:3
  Canvas canvas;
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CanvasScale(canvas, c.window), c.scale) << c.window.x << "x" << c.window.y;
  }
}

TEST(ScreenLayout, AnchorsPivotAndPositionPlaceTheRectangle) {
  UiWorld ui;
  struct Case {
    const char* name;
    Vec2 anchor, pivot, position, size;
    Vec2 window;
    ScreenRect want;  // window pixels, y down
  };
  const Case cases[] = {
      // Bottom-left corner, 10 px in: y counts down from the window's top.
      {"corner", {0, 0}, {0, 0}, {10, 10}, {100, 50}, {1280, 720}, {10, 660, 100, 50}},
      // Centred on the middle.
      {"middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1280, 720}, {540, 310, 200, 100}},
      // Top-right, pivot at its own top-right corner.
      {"top right", {1, 1}, {1, 1}, {-20, -20}, {100, 40}, {1280, 720}, {1160, 20, 100, 40}},
      // Half the window: everything halves, and stays anchored to the right edge.
      {"top right, smaller window", {1, 1}, {1, 1}, {-20, -20}, {100, 40}, {640, 360}, {580, 10, 50, 20}},
      // At 800x600 the scale is 0.625 and the canvas is 1280x960 reference pixels tall.
      {"bottom right at 800x600", {1, 0}, {1, 0}, {-40, 40}, {200, 200}, {800, 600}, {650, 450, 125, 125}},
  };
  for (const Case& c : cases) {
    GameObject& o = ui.Place(c.name, c.anchor, c.pivot, c.position, c.size);
    ScreenRect r;
    ASSERT_TRUE(FindScreenRect(ui.world, c.window, o, r)) << c.name;
    EXPECT_NEAR(r.x, c.want.x, 0.01) << c.name;
    EXPECT_NEAR(r.y, c.want.y, 0.01) << c.name;
    EXPECT_NEAR(r.width, c.want.width, 0.01) << c.name;
    EXPECT_NEAR(r.height, c.want.height, 0.01) << c.name;
  }
}

TEST(ScreenLayout, StretchedAnchorsFollowTheParentAndChildrenNestInside) {
  UiWorld ui;
  GameObject& panel = ui.Place("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto& rt = *panel.FindComponent<RectTransform>();
  GameObject& fill = ui.Place("Fill", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, &panel);
  auto& frt = *fill.FindComponent<RectTransform>();
  frt.anchorMax = {1, 1};                                      // the panel's whole rectangle, 10 px in on every side
  GameObject& plain = ui.world.CreateObject("Group", &panel);  // no RectTransform: the panel's own
  ScreenRect r;
  ASSERT_TRUE(FindScreenRect(ui.world, {1280, 720}, fill, r));
  EXPECT_NEAR(r.x, 450, 0.01);
  EXPECT_NEAR(r.y, 270, 0.01);
  EXPECT_NEAR(r.width, 380, 0.01);
  EXPECT_NEAR(r.height, 180, 0.01);
  ASSERT_TRUE(FindScreenRect(ui.world, {1280, 720}, plain, r));
  EXPECT_NEAR(r.x, 440, 0.01);
  EXPECT_NEAR(r.width, 400, 0.01);
  rt.position = {100, 0};
  ASSERT_TRUE(FindScreenRect(ui.world, {1280, 720}, fill, r));
  EXPECT_NEAR(r.x, 550, 0.01) << "a child moves with its parent";
}

TEST(ScreenLayout, WidgetAtFindsTheTopWidgetThatCatchesThePointer) {
  UiWorld ui;
  Button& play = ui.AddButton("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
  GameObject& label = ui.Place("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, &play.GetGameObject());
  label.AddComponent<Text>().text = "Play";
  const Vec2 window{1280, 720}, centre{640, 360}, beside{640, 460};

  EXPECT_EQ(WidgetAt(ui.world, window, centre), &play.GetGameObject()) << "a label lets the pointer through";
  EXPECT_EQ(WidgetAt(ui.world, window, beside), nullptr);

  // A panel drawn later (a later sibling) covers the button.
  GameObject& panel = ui.Place("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  panel.AddComponent<Image>();
  EXPECT_EQ(WidgetAt(ui.world, window, centre), &panel);
  EXPECT_EQ(WidgetAt(ui.world, window, beside), &panel);
  panel.SetActive(false);
  EXPECT_EQ(WidgetAt(ui.world, window, centre), &play.GetGameObject());

  // A canvas sorted higher covers a lower one, whatever their order of creation.
  GameObject& top = ui.world.CreateObject("Overlay");
  top.AddComponent<Canvas>().sortOrder = 5;
  GameObject& cover = ui.Place("Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, &top);
  cover.AddComponent<Image>();
  ui.canvas->FindComponent<Canvas>()->sortOrder = 1;
  EXPECT_EQ(WidgetAt(ui.world, window, centre), &cover);
  top.FindComponent<Canvas>()->sortOrder = 0;
  EXPECT_EQ(WidgetAt(ui.world, window, centre), &play.GetGameObject());

  // Widgets with no canvas above them are not on screen.
  GameObject& loose = ui.world.CreateObject("Loose");
  loose.AddComponent<RectTransform>();
  ScreenRect r;
  EXPECT_FALSE(FindScreenRect(ui.world, window, loose, r));
}

}  // namespace
}  // namespace engine
