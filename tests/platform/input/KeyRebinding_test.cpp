#include <gtest/gtest.h>

#include "platform/input/KeyBindings.h"

namespace engine {
namespace {

TEST(KeyRebinding, ANewKeyReplacesTheFirstOfItsKindOnly) {
  struct Case {
    const char* action;
    const char* key;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"jump", "N", {"N", "pad:a"}},             // a key replaces the key, the pad button stays
      {"jump", "pad:y", {"Space", "pad:y"}},     // a pad button replaces the pad button
      {"to_car", "pad:x", {"C", "pad:x"}},       // a kind the action had none of is added
      {"move_up", "Up", {"W", "Up"}},            // a key it already has changes nothing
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
  EXPECT_EQ(BindingsPathIn("/home/p/.config/formshift"), std::filesystem::path("/home/p/.config/formshift/bindings.txt"));
}

}  // namespace
}  // namespace engine
