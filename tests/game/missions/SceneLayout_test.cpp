// The window draws only widgets that have a rectangle under a canvas: every image, text and
// button of the level scenes must have both, or it silently never shows.

#include <gtest/gtest.h>

#include "platform/ui/Layout.h"
#include "tests/game/missions/MissionScenes.h"

namespace game {
namespace {

class SceneLayoutTest : public MissionScenes {};

TEST_F(SceneLayoutTest, EveryWidgetOfTheLevelScenesHasARectangleUnderACanvas) {
  for (const char* scene : {"LevelSelection", "GamePlay"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    int widgets = 0;
    world_.ForEachObject([&](engine::GameObject& o) {
      bool widget =
          o.FindComponent<engine::Image>() || o.FindComponent<engine::Text>() || o.FindComponent<engine::Button>();
      // In the play scene, the widgets of the play screen; the form controls are laid out apart.
      const bool ours = std::string(scene) == "LevelSelection" || o.GetPath().rfind("PlayHud", 0) == 0;
      if (!widget || !ours) return;
      ++widgets;
      EXPECT_NE(o.FindComponent<engine::RectTransform>(), nullptr) << o.GetPath() << " has no RectTransform";
      EXPECT_NE(o.FindComponentInParent<engine::Canvas>(true), nullptr) << o.GetPath() << " is under no Canvas";
    });
    EXPECT_GT(widgets, 40);
  }
}

}  // namespace
}  // namespace game
