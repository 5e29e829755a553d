#pragma once
// Where the game's files are, found from the executable's own location: installed, the
// executable is PREFIX/bin/formshift and its data PREFIX/share/formshift; in the build tree the
// build makes the same share/formshift beside the executable (cmake/Install.cmake). So a build
// or an install moved elsewhere still starts. Header-only, like the rest of app/.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace app {

/// The folder of the running executable; empty when the system does not say.
inline std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

/// The game's data folder beside the executable (DIR/share/formshift, then
/// DIR/../share/formshift), or empty when neither is there.
inline std::filesystem::path DataDir(const std::filesystem::path& executableDir = ExecutableDir()) {
  if (executableDir.empty()) return {};
  std::error_code ec;
  for (const std::filesystem::path& candidate :
       {executableDir / "share" / "formshift", executableDir.parent_path() / "share" / "formshift"}) {
    if (std::filesystem::is_directory(candidate / "content", ec)) return candidate;
  }
  return {};
}

/// The content folder: --content, then $FORMSHIFT_CONTENT, then the data folder's.
inline std::filesystem::path ContentDir(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("FORMSHIFT_CONTENT"); env && *env) return env;
  const std::filesystem::path data = DataDir();
  // Nothing found: a relative "content" names the folder in the error a player reads.
  return data.empty() ? std::filesystem::path("content") : data / "content";
}

/// Where the clips are: $FORMSHIFT_SOUNDS, else the data folder's sounds (made at build time by
/// scripts/make-sounds), else content/sounds.
inline std::filesystem::path SoundsDir(const std::filesystem::path& content) {
  if (const char* env = std::getenv("FORMSHIFT_SOUNDS"); env && *env) return env;
  std::error_code ec;
  if (const std::filesystem::path data = DataDir();
      !data.empty() && std::filesystem::is_directory(data / "sounds", ec)) {
    return data / "sounds";
  }
  return content / "sounds";
}

}  // namespace app
