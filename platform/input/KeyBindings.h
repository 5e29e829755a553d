#pragma once
// Which key, pad button or trigger does what. Each action has a fixed kind (push a joystick, hold
// an input button, click an on-screen button, or a window command such as the help panel) and a
// list of keys a player may change on the settings screen or in the settings folder's file. docs/input.md describes
// the file.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class InputActionKind {
  Axis,   // pushes `axis` by `direction` while a key is down
  Hold,   // holds the input button `button` while a key is down
  Click,  // clicks the first of `targets` a player could tap now
  Window  // a command of the window itself (help panel, recording)
};

struct InputAction {
  std::string name;  // as the settings file writes it: "move_up"
  InputActionKind kind = InputActionKind::Click;
  std::string description;
  std::string axis;
  Vec2 direction{};
  std::string button;
  /// Screen buttons by object name, in order of preference.
  std::vector<std::string> targets;
  /// Canonical key names: SDL key names ("W", "Left Ctrl"), "pad:a", "pad:righttrigger".
  std::vector<std::string> keys;
};

/// The most a key bindings file may hold: a few hundred lines are a few KiB.
inline constexpr std::size_t kMaxBindingsBytes = std::size_t{1} << 20;

class KeyBindings {
 public:
  /// The game's own bindings.
  static KeyBindings Defaults();

  /// Defaults changed by the file's lines; a bad line is logged with the file and line and
  /// changes nothing (past the first 20 such lines they are only counted). A missing file is no
  /// fault; anything but a regular file of at most kMaxBindingsBytes is not read (the defaults
  /// hold, after a warning).
  static KeyBindings Load(const std::filesystem::path& file);
  /// Applies settings text to these bindings; `label` names it in messages.
  void Apply(std::string_view text, const std::string& label);

  /// The settings text of these bindings, every action with its keys, ready to edit.
  std::string Format() const;
  /// Writes Format() to the file; false (with `error` set) when it cannot.
  bool Save(const std::filesystem::path& file, std::string& error) const;

  const std::vector<InputAction>& Actions() const { return actions_; }
  /// Makes `key` (canonical) the action's first key of its kind (a pad button replaces the first
  /// pad button, any other key the first keyboard key; one the action has none of is added).
  /// False when no action has that name or the key is no key.
  bool SetKey(std::string_view action, const std::string& key);
  const InputAction* Find(std::string_view name) const;
  /// The actions bound to a canonical key name.
  std::vector<const InputAction*> ActionsOf(std::string_view key) const;

  /// One line per action for the help panel: "W, Up  move forward"; with `works`, only the
  /// actions for which it holds (those that do something in the scene at hand).
  std::vector<std::pair<std::string, std::string>> HelpLines(
      const std::function<bool(const InputAction&)>& works = nullptr) const;

  /// The canonical name of a key as a player writes it ("w", "space", "PAD:A"), or "" when it
  /// names no key. Keyboard names are SDL's; pad buttons are "pad:" and SDL's button name.
  static std::string CanonicalKey(std::string_view written);

  /// Action names of older files and what each is called now ("" : retired, skipped quietly).
  static const std::vector<std::pair<std::string, std::string>>& RenamedActions();

 private:
  std::vector<InputAction> actions_;
};

/// Where the bindings were kept before they moved to the settings folder: `bindings.txt` in the
/// store's folder.
std::filesystem::path BindingsPathBeside(const std::filesystem::path& prefsFile);
/// The bindings file in the player's settings folder.
std::filesystem::path BindingsPathIn(const std::filesystem::path& configDir);

}  // namespace engine
