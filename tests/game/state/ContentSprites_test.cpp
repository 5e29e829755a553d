// Every picture a scene of the build names is a file of content/sprites: a name nobody draws
// would show as the grey placeholder in the window, and nothing else would say so.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

TEST(ContentSprites, EverySpriteTheScenesNameIsAFile) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  library.Install(world);
  ASSERT_FALSE(library.BuildList().empty()) << library.BuildListError();
  std::set<std::string> named;
  for (const std::string& scene : library.BuildList()) {
    ASSERT_TRUE(world.LoadSceneNow(scene)) << scene;
    // Inactive panels hold pictures too.
    world.ForEachObject([&](engine::GameObject& o) {
      for (const engine::Image* image : o.GetComponents<engine::Image>()) {
        if (!image->sprite.empty()) named.insert(image->sprite);
      }
    });
  }
  ASSERT_GT(named.size(), 10u);
  const std::filesystem::path content = FORMSHIFT_CONTENT_DIR;
  for (const std::string& sprite : named) {
    const std::string relative = std::filesystem::path(sprite).has_extension() ? sprite : "sprites/" + sprite + ".png";
    EXPECT_TRUE(std::filesystem::is_regular_file(content / relative))
        << sprite << ": no " << relative << " (tools/sprite_icons draws the game's own)";
  }
}

}  // namespace
}  // namespace game
