// The settings screen as the scene "Settings" holds it: each press changes the player's settings
// and they read back as the screen shows them.

#include "game/menus/SettingsMenu.h"

#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class SettingsMenuTest : public testing::SceneFixture {
 protected:
  const engine::PlayerSettings& Settings() { return world_.GetServices().GetSettings().Get(); }
};

TEST_F(SettingsMenuTest, TheMainMenuOpensItAndBackReturns) {
  Prefs().SetInt("Name", 1);
  Load("Main_Scene");
  Advance(3);
  Press("Canvas/SettingsButton");
  Frames(1);
  EXPECT_EQ(world_.GetSceneName(), "Settings");
  Press("Canvas/SettingsPanel/BackButton");
  Frames(1);
  EXPECT_EQ(world_.GetSceneName(), "Main_Scene");
}

TEST_F(SettingsMenuTest, VolumesStepByTenthsAndStopAtTheEnds) {
  Load("Settings");
  Frames(1);
  Press("Canvas/SettingsPanel/Music/Up");  // already full
  EXPECT_FLOAT_EQ(Settings().musicVolume, 1);
  for (int i = 0; i < 3; ++i) Press("Canvas/SettingsPanel/Music/Down");
  Frames(1);
  EXPECT_FLOAT_EQ(Settings().musicVolume, 0.7f);
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Music/Value"), "70 %");
  EXPECT_FLOAT_EQ(Settings().effectsVolume, 1) << "the other volume stays";
  for (int i = 0; i < 12; ++i) Press("Canvas/SettingsPanel/Effects/Down");
  Frames(1);
  EXPECT_FLOAT_EQ(Settings().effectsVolume, 0) << "ten presses from full are silence";
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Effects/Value"), "0 %");
  Press("Canvas/SettingsPanel/Effects/Up");
  EXPECT_FLOAT_EQ(Settings().effectsVolume, 0.1f);
}

TEST_F(SettingsMenuTest, DisplaySizeShadowsAndLanguage) {
  Load("Settings");
  Frames(1);
  Press("Canvas/SettingsPanel/Window/Change");
  Press("Canvas/SettingsPanel/Shadows/Change");
  Press("Canvas/SettingsPanel/Language/Change");
  Frames(1);
  EXPECT_TRUE(Settings().fullscreen);
  EXPECT_FALSE(Settings().shadows);
  EXPECT_EQ(Prefs().GetInt("MenuLanguage", -1), 1);
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Window/Change/Value"), "Full screen");
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Shadows/Change/Value"), "Off");
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Language/Change/Value"), "Spanish");
  Press("Canvas/SettingsPanel/Language/Change");
  EXPECT_EQ(Prefs().GetInt("MenuLanguage", -1), 0) << "two languages: the second press comes back";

  // From 1280 x 720 down to the smallest offered size, and no further; then up to the largest.
  const std::vector<std::pair<int, int>> down = {{1024, 768}, {800, 600}, {800, 600}};
  for (const auto& [w, h] : down) {
    Press("Canvas/SettingsPanel/Resolution/Down");
    EXPECT_EQ(Settings().width, w);
    EXPECT_EQ(Settings().height, h);
  }
  for (int i = 0; i < 10; ++i) Press("Canvas/SettingsPanel/Resolution/Up");
  EXPECT_EQ(Settings().width, 3840);
  EXPECT_EQ(Settings().height, 2160);

  // A size of its own (given on the command line once) steps to its offered neighbours.
  engine::PlayerSettings odd = Settings();
  odd.width = 1500;
  odd.height = 800;
  world_.GetServices().GetSettings().Change(odd);
  Press("Canvas/SettingsPanel/Resolution/Down");
  EXPECT_EQ(Settings().width, 1366);
  world_.GetServices().GetSettings().Change(odd);
  Press("Canvas/SettingsPanel/Resolution/Up");
  EXPECT_EQ(Settings().width, 1600);
}

// The window's form, as far as the screen sees it: ten actions, the keys they have, one waited for.
class TenActions final : public engine::SettingsService {
 public:
  std::vector<engine::BindingRow> GetBindings() const override {
    std::vector<engine::BindingRow> rows;
    for (int i = 0; i < 10; ++i)
      rows.push_back({"a" + std::to_string(i), "action " + std::to_string(i), {"F" + std::to_string(i + 2)}});
    return rows;
  }
  bool ListenForKey(const std::string& action) override {
    listening = action;
    return true;
  }
  std::string GetListeningAction() const override { return listening; }
  void StopListening() override { listening.clear(); }
  std::string listening;
};

TEST_F(SettingsMenuTest, KeyRowsPageThroughTheActionsAndAClickWaitsForThatOne) {
  auto& service = world_.GetServices().SetSettings(std::make_unique<TenActions>());
  Load("Settings");
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Keys/Page"), "Page 1 of 2");
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Keys/Row0/Label"), "action 0:  F2");
  Press("Canvas/SettingsPanel/Keys/NextPage");
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Keys/Row1/Label"), "action 9:  F11");
  EXPECT_FALSE(Shown("Canvas/SettingsPanel/Keys/Row2")) << "past the last action, rows hide";
  Press("Canvas/SettingsPanel/Keys/Row1");
  EXPECT_EQ(service.listening, "a9");
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Keys/Row1/Label"), "action 9:  press the new key or button (Esc keeps it)");
  Press("Canvas/SettingsPanel/Keys/NextPage");  // wraps to the first page
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/SettingsPanel/Keys/Page"), "Page 1 of 2");
  // Leaving the screen stops the wait, so the next key plays the game.
  Press("Canvas/SettingsPanel/BackButton");
  Frames(1);
  EXPECT_EQ(service.listening, "");
}

}  // namespace
}  // namespace game
