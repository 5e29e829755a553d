#pragma once
// What a player sets on the settings screen and the command line reads for its defaults: the
// volumes, the window and the shadows. Kept as `settings.txt` in the player's settings folder,
// one `name = value` a line, written whole on every change.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlayerSettings {
  float musicVolume = 1;    // 0..1, the sources tagged "Music"
  float effectsVolume = 1;  // 0..1, every other source
  bool fullscreen = false;
  int width = 1280;  // the window's size in pixels, 160..16384
  int height = 720;
  bool shadows = true;

  bool operator==(const PlayerSettings&) const = default;

  /// These settings with every value brought into its range (NaN volumes are silence).
  PlayerSettings Clamped() const;

  /// Defaults changed by the text's lines; a bad line is logged with `label` and its line
  /// number and changes nothing.
  static PlayerSettings Parse(std::string_view text, const std::string& label);
  /// The defaults when the file is missing; a file that cannot be read is logged.
  static PlayerSettings Load(const std::filesystem::path& file);
  std::string Format() const;
  /// Writes Format() next to the file and renames it over, so a crash never leaves half a file;
  /// false with `error` set when it cannot.
  bool Save(const std::filesystem::path& file, std::string& error) const;
};

/// The window sizes the settings screen steps through.
const std::vector<std::pair<int, int>>& OfferedResolutions();

/// The player's settings folder: $XDG_CONFIG_HOME/formshift (an absolute one), else
/// ~/.config/formshift; empty with no absolute home (nothing is written then).
std::filesystem::path DefaultConfigDir();

}  // namespace engine
