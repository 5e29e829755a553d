// Every screen of the build can be read and used: no text too close in colour to the panel it
// stands on, and no full-screen dialog with the screen's own buttons drawn over it.

#include <fstream>
#include <map>
#include <sstream>

#include "platform/net/PictureDecode.h"
#include "platform/ui/TextContrast.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

// The shade of each sprite of content/sprites, as the window draws it under the tint.
std::optional<engine::Vec3> SpriteShadeOf(std::string_view sprite) {
  static std::map<std::string, std::optional<engine::Vec3>, std::less<>> cache;
  if (auto it = cache.find(sprite); it != cache.end()) return it->second;
  std::ifstream in(std::string(FORMSHIFT_CONTENT_DIR) + "/sprites/" + std::string(sprite) + ".png", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  engine::Picture picture;
  std::string error;
  std::optional<engine::Vec3> shade;
  if (in && engine::DecodePicture(bytes.str(), 4096, picture, error)) shade = engine::MeanOpaqueColour(picture);
  return cache[std::string(sprite)] = shade;
}

class ScreensReadable : public testing::SceneFixture {};

const char* const kScenes[] = {"Boot",    "Main_Scene", "LoadingInapp",   "LoadingMainMenu", "LoadingLevelManager",
                               "Loading", "Shop",       "LevelSelection", "GamePlay"};

std::string Listed(const std::vector<engine::ScreenFault>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f.object + ": " + f.message;
  return out;
}

TEST_F(ScreensReadable, EveryTextOfEverySceneStandsOutFromItsPanel) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    Load(scene);
    const auto texts = engine::TextsOnPanels(world_, SpriteShadeOf);
    EXPECT_FALSE(texts.empty());  // the check saw the scene's panels at all
    const auto faults = engine::FindUnreadableTexts(world_, SpriteShadeOf);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
  }
}

TEST_F(ScreensReadable, NoDialogOfAnySceneDrawsUnderWhatTheSceneShows) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    Load(scene);
    const auto faults = engine::FindBuriedModalPanels(world_);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
  }
}

// The check reads what a player would: the texts this build fixed stand at 4.5 : 1 or more, and
// the same text turned dark grey again, as texts without a colour once were, is reported.
TEST_F(ScreensReadable, ADarkTextOnADarkPanelIsReported) {
  Load("Shop");
  engine::GameObject* text = nullptr;
  world_.ForEachObject([&](engine::GameObject& o) {
    if (auto* t = o.FindComponent<engine::Text>(); t && t->text == "Not enough coins for this robot.") text = &o;
  });
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(engine::FindUnreadableTexts(world_, SpriteShadeOf).empty());
  text->GetComponent<engine::Text>()->color = {0.13f, 0.13f, 0.15f};
  const auto faults = engine::FindUnreadableTexts(world_, SpriteShadeOf);
  ASSERT_EQ(faults.size(), 1u) << Listed(faults);
  EXPECT_EQ(faults[0].object, text->GetPath());
  EXPECT_NE(faults[0].message.find("4.50 : 1 is needed"), std::string::npos) << faults[0].message;
}

// The more-games panel draws over the menu; a menu button moved after it would show through it.
TEST_F(ScreensReadable, AMenuButtonDrawnOverTheMoreGamesPanelIsReported) {
  Load("Main_Scene");
  ASSERT_TRUE(engine::FindBuriedModalPanels(world_).empty());
  engine::GameObject& profile = At("Canvas/Profile");
  profile.SetParent(nullptr);
  profile.SetParent(&At("Canvas"));  // now the canvas's last child, drawn over everything in it
  const auto faults = engine::FindBuriedModalPanels(world_);
  ASSERT_EQ(faults.size(), 1u) << Listed(faults);
  EXPECT_EQ(faults[0].object, "Canvas/CrossPromotion/CrossPromotionScroller");
  EXPECT_NE(faults[0].message.find("draws under Canvas/Profile"), std::string::npos) << faults[0].message;
}

}  // namespace
}  // namespace game
