/*
 * Turns the player's settings into text and back, and finds the folder and window sizes that go
 * with them. Load reads a file whole and hands it to Parse, which starts from the defaults and
 * overwrites a field only when its value passes the reader for that kind. Save goes the other way,
 * through Format, a temporary file and a rename. The names and ranges in Parse must agree with
 * what Format writes and Clamped allows, or a saved setting would be refused at the next start.
 */
#include "platform/core/PlayerSettings.h"

#include "platform/base/PlayerFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"

namespace engine {

namespace {

// Also drops a trailing carriage return, since Load reads in binary and a file with CRLF line ends
// keeps it.
std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

bool ReadBool(const std::string& v, bool& out) {
  if (v == "true" || v == "on" || v == "1") {
    out = true;
  } else if (v == "false" || v == "off" || v == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// The whole text must be one number in low..high: "1280px" stops before the end and fails, as does
// a value too large for an int. `out` is written only on success, which is how a bad line leaves
// its field alone.
bool ReadInt(const std::string& v, int& out, int low, int high) {
  int n = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || ptr != v.data() + v.size() || n < low || n > high) return false;
  out = n;
  return true;
}

bool ReadVolume(const std::string& v, float& out) {
  float f = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // Written as a negated range so that "nan", which from_chars accepts, fails both comparisons and
  // is refused.
  if (ec != std::errc() || ptr != v.data() + v.size() || !(f >= 0 && f <= 1)) return false;
  out = f;
  return true;
}

// Rounds to hundredths, so 0.333 becomes 33.3, then 33, and is written as 0.33.
std::string VolumeText(float v) {
  std::ostringstream s;
  s << std::round(v * 100) / 100;
  return s.str();
}

}  // namespace

PlayerSettings PlayerSettings::Clamped() const {
  PlayerSettings s = *this;
  // NaN is handled first because std::clamp would pass it through: both of its comparisons are
  // false.
  auto volume = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
  s.musicVolume = volume(musicVolume);
  s.effectsVolume = volume(effectsVolume);
  s.width = std::clamp(width, 160, 16384);
  s.height = std::clamp(height, 160, 16384);
  return s;
}

PlayerSettings PlayerSettings::Parse(std::string_view text, const std::string& label) {
  PlayerSettings s;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // Splits at the first '=', so any later one belongs to the value. When a name is repeated, the
    // last value that suits it wins.
    const auto eq = trimmed.find('=');
    const std::string where = label + ":" + std::to_string(number) + ": ";
    if (eq == std::string::npos) {
      Log::Warning(where + "expected NAME = VALUE");
      continue;
    }
    const std::string name = Trim(std::string_view(trimmed).substr(0, eq));
    const std::string value = Trim(std::string_view(trimmed).substr(eq + 1));
    bool ok = true;
    if (name == "music_volume") {
      ok = ReadVolume(value, s.musicVolume);
    } else if (name == "effects_volume") {
      ok = ReadVolume(value, s.effectsVolume);
    } else if (name == "fullscreen") {
      ok = ReadBool(value, s.fullscreen);
    } else if (name == "width") {
      ok = ReadInt(value, s.width, 160, 16384);
    } else if (name == "height") {
      ok = ReadInt(value, s.height, 160, 16384);
    } else if (name == "shadows") {
      ok = ReadBool(value, s.shadows);
    } else {
      Log::Warning(where + "no setting is called \"" + name + "\"");
      continue;
    }
    if (!ok) Log::Warning(where + "\"" + value + "\" does not suit " + name + "; it keeps its default");
  }
  return s;
}

PlayerSettings PlayerSettings::Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning(file.string() + " is not a file; the settings keep their defaults");
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input, not `text`: an empty file makes the insertion set failbit on `text`, yet it
  // is a valid file that yields the defaults.
  if (!in) {
    Log::Warning(file.string() + " cannot be read; the settings keep their defaults");
    return {};
  }
  return Parse(text.str(), file.string());
}

std::string PlayerSettings::Format() const {
  std::ostringstream out;
  out << "# Formshift settings: written by the settings screen, read at start (flags still win).\n"
      << "music_volume = " << VolumeText(musicVolume) << "\n"
      << "effects_volume = " << VolumeText(effectsVolume) << "\n"
      << "fullscreen = " << (fullscreen ? "true" : "false") << "\n"
      << "width = " << width << "\n"
      << "height = " << height << "\n"
      << "shadows = " << (shadows ? "true" : "false") << "\n";
  return out.str();
}

bool PlayerSettings::Save(const std::filesystem::path& file, std::string& error) const {
  std::error_code ec;
  // A failure here is not reported by itself; opening the temporary file then fails and sets the
  // error.
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Format();
    // Flushing before the test brings out write errors, such as a full disk, while the old file is
    // still untouched. The block then closes the stream before the rename.
    out.flush();
    if (!out) {
      error = "the settings cannot be written to " + temporary.string();
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "the settings cannot be written to " + file.string() + " (" + ec.message() + ")";
    // The message is built before this call, which reuses `ec` and would overwrite the reason.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

const std::vector<std::pair<int, int>>& OfferedResolutions() {
  static const std::vector<std::pair<int, int>> sizes = {{800, 600},  {1024, 768},  {1280, 720},  {1366, 768},
                                                         {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
  return sizes;
}

std::filesystem::path DefaultConfigDir() {
  // The base-directory rules say a relative XDG_CONFIG_HOME is invalid and must be ignored.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::filesystem::path(config) / "formshift";
  }
  // Reached when the variable is unset, empty or relative.
  const std::string home = AbsoluteHome();
  if (home.empty()) return {};
  return std::filesystem::path(home) / ".config" / "formshift";
}

}  // namespace engine
