// Loading screens: each moves on to its own next scene once its bar is 95 % full, not before.

#include "game/menus/LoadingHandling.h"

#include "platform/base/Log.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class LoadingScreenTest : public testing::SceneFixture {};

TEST_F(LoadingScreenTest, TheBarMovesOnAtNinetyFivePercent) {
  struct Case {
    float fill;
    bool movesOn;
  } cases[] = {{0.0f, false}, {0.949f, false}, {0.95f, true}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    engine::World world;
    engine::GameObject& screen = world.CreateObject("Screen");
    auto& bar = screen.AddComponent<engine::Image>();
    auto& handling = screen.AddComponent<LoadingHandling>();
    handling.loading_img = &bar;
    handling.next_sceneName = "Next";
    std::string asked;
    world.SetSceneLoader([&](engine::World&, const std::string& name) {
      asked = name;
      engine::SceneBuild build;
      build.error = "stop here";
      return build;
    });
    bar.fillAmount = c.fill;
    engine::LogCapture log;
    world.Frame(0.04);  // two physics steps; the load is asked for
    world.Frame(0.04);  // and tried here
    EXPECT_EQ(asked, c.movesOn ? "Next" : "");
  }
}

TEST_F(LoadingScreenTest, EachScreenFillsInTwoSecondsAndGoesToItsScene) {
  struct Case {
    const char* screen;
    const char* next;
  } cases[] = {{"LoadingInapp", "Shop"}, {"LoadingMainMenu", "Main_Scene"}, {"Loading", "GamePlay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    world_.SetTimeScale(1);  // the shop reached by the last case slowed time down, as it does
    Load(c.screen);
    EXPECT_EQ(The<LoadingHandling>().next_sceneName, c.next);
    Advance(1.95);
    EXPECT_EQ(world_.GetSceneName(), c.screen);
    EXPECT_LT(At("LoadingScreen/Bar").GetComponent<engine::Image>()->fillAmount, 0.95f);
    Advance(0.1);
    EXPECT_EQ(world_.GetSceneName(), c.next);
  }
}

TEST_F(LoadingScreenTest, AScreenWhoseSceneIsMissingStaysStanding) {
  Load("LoadingLevelManager");
  EXPECT_EQ(The<LoadingHandling>().next_sceneName, "LevelSelection");
  The<LoadingHandling>().next_sceneName = "NoSuchScene";
  engine::LogCapture log;
  Advance(3);
  EXPECT_EQ(world_.GetSceneName(), "LoadingLevelManager");
  EXPECT_TRUE(log.Contains("NoSuchScene", engine::LogLevel::Error));
}

}  // namespace
}  // namespace game
