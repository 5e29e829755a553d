#include <gtest/gtest.h>

#include "platform/input/KeyBindings.h"
#include "platform/input/SdlInput.h"
#include "tests/platform/input/InputFixture.h"

namespace engine {
namespace {

TEST(KeyRebinding, ANewKeyReplacesTheFirstOfItsKindOnly) {
  struct Case {
    const char* action;
    const char* key;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"jump", "N", {"N", "pad:a"}},          // a key replaces the key, the pad button stays
      {"jump", "pad:y", {"Space", "pad:y"}},  // a pad button replaces the pad button
      {"to_car", "pad:x", {"C", "pad:x"}},    // a kind the action had none of is added
      {"move_up", "Up", {"W", "Up"}},         // a key it already has changes nothing
      {"move_up", "Keypad 8", {"Keypad 8", "Up"}},
  };
  for (const Case& c : cases) {
    KeyBindings b = KeyBindings::Defaults();
    ASSERT_TRUE(b.SetKey(c.action, c.key)) << c.action << " " << c.key;
    EXPECT_EQ(b.Find(c.action)->keys, c.expected) << c.action << " " << c.key;
    // What the file keeps reads back the same.
    KeyBindings again = KeyBindings::Defaults();
    again.Apply(b.Format(), "bindings.txt");
    EXPECT_EQ(again.Find(c.action)->keys, c.expected) << c.action << " " << c.key;
  }
  KeyBindings b = KeyBindings::Defaults();
  EXPECT_FALSE(b.SetKey("dance", "N"));
  EXPECT_FALSE(b.SetKey("jump", "Banana"));
  EXPECT_FALSE(b.SetKey("jump", ""));
  EXPECT_EQ(b.Find("jump")->keys, (std::vector<std::string>{"Space", "pad:a"}));
}

TEST(KeyRebinding, TheFileLivesInTheSettingsFolder) {
  EXPECT_EQ(BindingsPathIn("/home/p/.config/formshift"),
            std::filesystem::path("/home/p/.config/formshift/bindings.txt"));
}

// The settings screen's wait for a key: the next key or pad button goes to it, not to the game.
TEST(KeyRebinding, TheNextKeyOrPadButtonIsHeardInsteadOfPlayed) {
  testing::RegisterFixtureTypes();
  World world;
  world.SetSceneLoader([](World&, const std::string& n) { return testing::BuildFixtureScene(n); });
  ASSERT_TRUE(world.LoadSceneNow("Field"));
  auto& input = world.GetServices().SetInput(std::make_unique<SdlInput>(world, KeyBindings::Defaults()));
  auto frame = [&] {
    input.BeforeFrame();
    world.Frame();
  };
  std::vector<std::string> heard;
  auto listen = [&] { input.ListenForKey([&](const std::string& key) { heard.push_back(key); }); };

  listen();
  EXPECT_TRUE(input.HandleEvent(testing::KeyEvent(SDL_SCANCODE_SPACE, true)));
  input.HandleEvent(testing::KeyEvent(SDL_SCANCODE_SPACE, false));
  frame();
  EXPECT_FALSE(input.IsButtonHeld("Jump")) << "the key was heard, not played";
  EXPECT_FALSE(input.IsListening());

  listen();
  input.HandleEvent(testing::PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true));
  listen();
  input.HandleEvent(testing::KeyEvent(SDL_SCANCODE_ESCAPE, true));
  EXPECT_EQ(heard, (std::vector<std::string>{"Space", "pad:b", ""}));

  // Done listening, the same key plays again; new bindings take over from the next event.
  input.HandleEvent(testing::KeyEvent(SDL_SCANCODE_SPACE, true));
  frame();
  EXPECT_TRUE(input.IsButtonHeld("Jump"));
  KeyBindings moved = KeyBindings::Defaults();
  ASSERT_TRUE(moved.SetKey("jump", "N"));
  input.SetBindings(moved);
  frame();
  EXPECT_FALSE(input.IsButtonHeld("Jump")) << "what the old bindings held is let go";
  input.HandleEvent(testing::KeyEvent(SDL_SCANCODE_N, true));
  frame();
  EXPECT_TRUE(input.IsButtonHeld("Jump"));
}

}  // namespace
}  // namespace engine
