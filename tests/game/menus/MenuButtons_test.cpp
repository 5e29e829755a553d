// The menus' and the shop's buttons look like buttons: each one's image is drawn with one of our
// button faces (tools/sprite_icons), a picture that is there in content/sprites, never a flat
// rectangle of colour. The promotion button is the one exception: it shows a downloaded game icon.

#include <filesystem>

#include "platform/ui/Widgets.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class MenuButtonsTest : public testing::SceneFixture {};

TEST_F(MenuButtonsTest, EveryButtonOfTheMenusAndTheShopHasAButtonFace) {
  const std::filesystem::path sprites = std::filesystem::path(FORMSHIFT_CONTENT_DIR) / "sprites";
  for (const char* scene : {"Main_Scene", "Shop", "LevelSelection"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    int buttons = 0;
    world_.ForEachObject([&](engine::GameObject& o) {
      const engine::Image* image = o.FindComponent<engine::Image>();
      if (!o.FindComponent<engine::Button>() || !image || o.GetTag() == "CPButton") return;
      ++buttons;
      EXPECT_EQ(image->sprite.rfind("button_", 0), 0u) << o.GetPath() << " is drawn as \"" << image->sprite << "\"";
      EXPECT_TRUE(std::filesystem::exists(sprites / (image->sprite + ".png"))) << o.GetPath() << ": " << image->sprite;
    });
    EXPECT_GT(buttons, 3);
  }
}

}  // namespace
}  // namespace game
