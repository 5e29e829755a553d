// The menu scenes as files: each loads without a fault and runs a few seconds without one, and
// everything on screen is laid out for the window: every widget has a rectangle under a canvas,
// and every scene has a camera to draw from.

#include "platform/base/Log.h"
#include "platform/core/Visuals.h"
#include "platform/ui/Layout.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class MenuScenesTest : public testing::SceneFixture {};

bool UnderCanvas(const engine::GameObject& o) {
  for (const engine::GameObject* p = &o; p; p = p->GetParent()) {
    if (p->FindComponent<engine::Canvas>()) return true;
  }
  return false;
}

TEST_F(MenuScenesTest, EverySceneLoadsRunsAndLaysItsWidgetsOut) {
  for (const char* scene :
       {"Boot", "Main_Scene", "LoadingInapp", "LoadingMainMenu", "LoadingLevelManager", "Loading", "Shop"}) {
    SCOPED_TRACE(scene);
    world_.SetTimeScale(1);
    engine::LogCapture log;
    Load(scene);
    int widgets = 0, cameras = 0;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (o.FindComponent<engine::Camera>()) ++cameras;
      const bool widget = o.FindComponent<engine::Image>() || o.FindComponent<engine::Text>() ||
                          o.FindComponent<engine::Button>() || o.FindComponent<engine::InputField>();
      if (!widget) return;
      ++widgets;
      EXPECT_TRUE(o.FindComponent<engine::RectTransform>()) << o.GetPath() << " has no RectTransform";
      EXPECT_TRUE(UnderCanvas(o)) << o.GetPath() << " is under no Canvas";
    });
    EXPECT_GT(widgets, 3);
    EXPECT_EQ(cameras, 1);
    Advance(1.5);  // before any loading screen moves on
    EXPECT_EQ(world_.GetSceneName(), scene);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The one warning allowed: no promotion catalogue is set in tests, so its panels stay hidden.
    for (const engine::LogLine& line : log.Lines()) {
      if (line.level != engine::LogLevel::Warning) continue;
      EXPECT_NE(line.text.find("no catalogue address"), std::string::npos) << line.text;
    }
  }
}

TEST_F(MenuScenesTest, TheBuildListsTheMenuScenesInTheirOrder) {
  const char* order[] = {"Boot",    "Main_Scene", "LoadingInapp", "LoadingMainMenu", "LoadingLevelManager",
                         "Loading", "Shop"};
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(world_.LoadSceneNow(std::to_string(i)));
    EXPECT_EQ(world_.GetSceneName(), order[i]);
  }
}

}  // namespace
}  // namespace game
