// The language panel switches every menu text, and the choice is kept for the next run.

#include "game/menus/MenuLanguage.h"

#include "game/menus/LocalizedText.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class MenuLanguageTest : public testing::SceneFixture {};

TEST_F(MenuLanguageTest, ChoosingSpanishChangesTheTextsAndIsKept) {
  Prefs().SetInt("Name", 1);
  Load("Main_Scene");
  Advance(3);
  EXPECT_EQ(TextAt("Canvas/PlayButton/Label"), "PLAY");
  EXPECT_EQ(TextAt("Canvas/RateButton/Label"), "RATE");

  Press("Canvas/LanguageButton");
  Press("Panels/language_selectionPanel/SpanishButton");
  EXPECT_EQ(Prefs().GetInt("MenuLanguage", -1), 1);
  EXPECT_FALSE(Shown("Panels/language_selectionPanel"));
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/PlayButton/Label"), "JUGAR");
  EXPECT_EQ(TextAt("Canvas/RateButton/Label"), "VALORAR");

  // Another scene, started with the choice already stored, speaks it from its first frame.
  Load("Shop");
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/Title"), "TIENDA DE ROBOTS");

  Load("Main_Scene");
  Frames(1);
  Press("Canvas/LanguageButton");
  Press("Panels/language_selectionPanel/EnglishButton");
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/PlayButton/Label"), "PLAY");
}

TEST_F(MenuLanguageTest, ALanguageNotOfferedIsRefusedAndAnUnknownStoredOneFallsBack) {
  engine::World world;
  engine::GameObject& label = world.CreateObject("Label");
  auto& text = label.AddComponent<engine::Text>();
  auto& localized = label.AddComponent<LocalizedText>();
  localized.texts = {"PLAY", "JUGAR"};
  auto& chooser = world.CreateObject("Chooser").AddComponent<MenuLanguage>();
  world.Prefs().SetInt("MenuLanguage", 1);
  EXPECT_THROW(chooser.SelectLanguage(2), engine::SceneDataError);
  EXPECT_THROW(chooser.SelectLanguage(-1), engine::SceneDataError);
  EXPECT_EQ(world.Prefs().GetInt("MenuLanguage", -1), 1);

  world.Prefs().SetInt("MenuLanguage", 7);  // a store written by a game with more languages
  world.Frame();
  EXPECT_EQ(text.text, "PLAY");
}

}  // namespace
}  // namespace game
