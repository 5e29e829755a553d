// A behaviour's statics live for the run: a scene load keeps them, and each new World starts them
// again from their first values, as a new run of the game would.

#include "platform/core/StaticsReset.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace engine {
namespace {

struct Tally : Behaviour {
  static constexpr const char* kTypeName = "Tally";
  static int count;
  static bool over;
  static Ref<GameObject> last;
  static std::string note;  // kept by hand, no script reads it
  static void Describe(TypeBuilder<Tally>& t) {
    t.Static("count", &Tally::count).Static("over", &Tally::over).Static("last", &Tally::last);
    ResetWithEachWorld([] { note = "first"; });
  }
};
int Tally::count = 3;
bool Tally::over = false;
Ref<GameObject> Tally::last;
std::string Tally::note = "first";

SceneBuild Ground(World&, const std::string& name) {
  SceneBuild b;
  b.name = name;
  b.roots.push_back(GameObject::CreateDetached("Ground"));
  return b;
}

TEST(StaticsReset, ASceneLoadKeepsThemAndANewWorldStartsThemFromTheirFirstValues) {
  TypeRegistry::Global().Register<Tally>();
  {
    World world;
    world.SetSceneLoader(Ground);
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    Tally::count = 9;
    Tally::over = true;
    Tally::last = Ref<GameObject>(&world.CreateObject("Kept"));
    Tally::note = "changed";
    world.LoadScene("Play");
    world.Frame();
    ASSERT_EQ(world.GetSceneName(), "Play");
    EXPECT_EQ(Tally::count, 9);
    EXPECT_TRUE(Tally::over);
    EXPECT_EQ(Tally::note, "changed");
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    EXPECT_EQ(Tally::count, 9);
  }
  World next;
  EXPECT_EQ(Tally::count, 3);
  EXPECT_FALSE(Tally::over);
  EXPECT_EQ(Tally::note, "first");
}

TEST(StaticsReset, RegisteringATypeAgainKeepsTheFirstValuesItWasRegisteredWith) {
  TypeRegistry::Global().Register<Tally>();
  Tally::count = 12;
  TypeRegistry::Global().Register<Tally>();  // as each test's set-up does
  World world;
  EXPECT_EQ(Tally::count, 3);
}

}  // namespace
}  // namespace engine
