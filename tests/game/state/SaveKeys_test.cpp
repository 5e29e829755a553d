// The saved-progress keys: their texts, types and absent defaults must never drift, or existing
// stores stop loading.

#include "game/state/SaveKeys.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Compares the key constants with the literal texts and defaults they must keep. Integer keys go
// through a table and are read from an empty store, which makes Read fall back on the default
// carried by the key; the other kinds are checked one by one. A changed text would make saved
// progress under the old one unreachable.
TEST(SaveKeys, TextsAndAbsentDefaultsAreTheStoredOnes) {
  struct Case {
    IntKey key;
    std::string_view text;
    int32_t absent;
  } cases[] = {
      {keys::Score, "Score", 0},
      {keys::CurrentItemInPlay, "CurrentItemInPlay", 0},
      {keys::CurrentLevel, "CurrentLevel", 0},
      {keys::CurrentLevelOr1, "CurrentLevel", 1},
      {keys::Rated, "rated", 0},
      {keys::Tutorial, "Tutorial", 0},
      {keys::CurrentProfile, "CurrentProfile", 0},
      {keys::Name, "Name", 0},
      {keys::LevelAns, "LevelAns", 0},
      {keys::LevelSelectionAns, "LevelSelectionAns", 0},
      {keys::BoardingAns, "BoardingAns", 0},
      {keys::Date, "_date", 0},
      {keys::LastReward, "LastReward", 0},
      {keys::DebugTime, "DebugTime", 0},
      {keys::MenuLanguage, "MenuLanguage", 0},
  };
  engine::MemoryPrefStore empty;
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.text, c.text);
    EXPECT_EQ(Read(empty, c.key), c.absent) << c.text;
  }
  EXPECT_EQ(keys::Textname.text, "Textname");
  EXPECT_EQ(keys::Timer.text, "_timer");
  EXPECT_EQ(keys::LastRewardTime.text, "LastRewardTime");
  EXPECT_EQ(Read(empty, keys::Textname), "");
  EXPECT_EQ(keys::MinimapCameraHeight.text, "MinimapCameraHeight");
}

// Numbers are appended without padding, so level 1 is Level1 and not Level01. An item key uses the
// robot's object name, not its index.
TEST(SaveKeys, ComposedKeysArePrefixAndPlainNumberOrName) {
  EXPECT_EQ(keys::Level(1), "Level1");
  EXPECT_EQ(keys::Level(40), "Level40");
  EXPECT_EQ(keys::Stars(7), "Stars7");
  EXPECT_EQ(keys::Item("T3"), "itemT3");
}

TEST(SaveKeys, TheTwoCurrentLevelReadersDisagreeOnAnEmptyStore) {
  engine::MemoryPrefStore store;
  EXPECT_EQ(Read(store, keys::CurrentLevel), 0);
  EXPECT_EQ(Read(store, keys::CurrentLevelOr1), 1);
  // Both keys share the text CurrentLevel, so one write serves both readers; their defaults, 0 and
  // 1, matter only while nothing is stored.
  Write(store, keys::CurrentLevel, 12);
  EXPECT_EQ(Read(store, keys::CurrentLevel), 12);
  EXPECT_EQ(Read(store, keys::CurrentLevelOr1), 12);
}

TEST(SaveKeys, AKeyReadAsAnotherTypeGivesTheDefault) {
  engine::MemoryPrefStore store;
  // Text stored under an integer key must read as the default 0, without an error or an attempt to
  // parse it.
  store.SetString("Score", "lots");
  EXPECT_EQ(Read(store, keys::Score), 0);
  Write(store, keys::Textname, "Robot One");
  EXPECT_EQ(Read(store, keys::Textname), "Robot One");
}

}  // namespace
}  // namespace game
