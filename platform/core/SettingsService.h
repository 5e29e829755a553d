#pragma once
// The player's settings while the game runs: the settings screen changes them, each change is
// saved at once and used at once. Headless (this base form) the settings are kept and saved;
// the window's form also resizes the window, turns shadows on and off and rebinds keys.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/PlayerSettings.h"

namespace engine {

/// One action a player can rebind, with its keys as the bindings file writes them.
struct BindingRow {
  std::string action;  // "move_up"
  std::string description;
  std::vector<std::string> keys;  // "W", "pad:dpup"
};

class SettingsService {
 public:
  virtual ~SettingsService() = default;

  const PlayerSettings& Get() const { return settings_; }
  /// Keeps the settings (clamped into their ranges), writes the file when one is set and
  /// applies them; a file that cannot be written is logged and the change still holds this run.
  void Change(const PlayerSettings& settings);
  /// The file Change writes; empty (the default): nothing is written.
  void SetFile(std::filesystem::path file, const PlayerSettings& loaded);
  const std::filesystem::path& GetFile() const { return file_; }

  /// The rebindable actions in the bindings' order; none without a window.
  virtual std::vector<BindingRow> GetBindings() const { return {}; }
  /// From now on the next key (or pad button) pressed becomes `action`'s key of that kind and
  /// is saved; Escape cancels. False when there is nothing to listen with or no such action.
  virtual bool ListenForKey(const std::string& /*action*/) { return false; }
  /// The action waiting for its key, or "".
  virtual std::string GetListeningAction() const { return ""; }
  /// No key is waited for any more (the screen that asked has gone).
  virtual void StopListening() {}

 protected:
  /// What the form does with new settings beyond keeping them.
  virtual void Apply(const PlayerSettings& /*settings*/) {}

 private:
  PlayerSettings settings_;
  std::filesystem::path file_;
};

}  // namespace engine
