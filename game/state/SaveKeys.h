#pragma once
// Every key of the saved progress, with its exact text, type and the value a read of an absent
// key yields. Existing stores must keep loading: never change a text, a type or a default.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace game {

struct IntKey {
  std::string_view text;
  int32_t absent;
};
struct FloatKey {
  std::string_view text;
  float absent;
};
struct StringKey {
  std::string_view text;
  std::string_view absent;
};

namespace keys {

// Core progress.
inline constexpr IntKey Score{"Score", 0};                          // coin balance, unbounded
inline constexpr IntKey CurrentItemInPlay{"CurrentItemInPlay", 0};  // robot number, from 0
/// Level being played, 1 to 40. Most readers take 0 when absent; the readers that pass 1
/// (mission statement, jet power, the play controller on death) use CurrentLevelOr1.
inline constexpr IntKey CurrentLevel{"CurrentLevel", 0};
inline constexpr IntKey CurrentLevelOr1{"CurrentLevel", 1};
inline constexpr IntKey Rated{"rated", 0};
inline constexpr IntKey Tutorial{"Tutorial", 0};
inline constexpr IntKey CurrentProfile{"CurrentProfile", 0};
inline constexpr IntKey Name{"Name", 0};              // 1 once a profile name was submitted
inline constexpr StringKey Textname{"Textname", ""};  // the display name
/// Our own key: the menus' language, 0 English, 1 Spanish (LocalizedText, MenuLanguage).
inline constexpr IntKey MenuLanguage{"MenuLanguage", 0};

// Navigation intents: written by the scene that leaves, acted on by the one that arrives.
inline constexpr IntKey LevelAns{"LevelAns", 0};                    // 0 mode chooser, 1 or 2 a mode
inline constexpr IntKey LevelSelectionAns{"LevelSelectionAns", 0};  // the mode chosen last
inline constexpr IntKey BoardingAns{"BoardingAns", 0};              // never written

// Daily reward panel.
inline constexpr StringKey Timer{"_timer", ""};
inline constexpr IntKey Date{"_date", 0};
inline constexpr IntKey LastReward{"LastReward", 0};
inline constexpr StringKey LastRewardTime{"LastRewardTime", ""};
inline constexpr IntKey DebugTime{"DebugTime", 0};

// The minimap's own camera height; no behaviour of the game touches it.
inline constexpr FloatKey MinimapCameraHeight{"MinimapCameraHeight", 40.0f};  // metres above the followed marker

/// Composed keys: a prefix and a decimal number (no leading zeros) or an object name.
std::string Level(int n);                      // "Level"+N: 1 once level N is completed
std::string Stars(int n);                      // "Stars"+N: stars of its last completion
std::string Item(std::string_view robotName);  // "item"+name: 1 once the robot is owned

}  // namespace keys

inline int32_t Read(const engine::PrefStore& store, IntKey key) { return store.GetInt(key.text, key.absent); }
inline float Read(const engine::PrefStore& store, FloatKey key) { return store.GetFloat(key.text, key.absent); }
inline std::string Read(const engine::PrefStore& store, StringKey key) { return store.GetString(key.text, key.absent); }
inline void Write(engine::PrefStore& store, IntKey key, int32_t value) { store.SetInt(key.text, value); }
inline void Write(engine::PrefStore& store, FloatKey key, float value) { store.SetFloat(key.text, value); }
inline void Write(engine::PrefStore& store, StringKey key, std::string_view value) { store.SetString(key.text, value); }

}  // namespace game
