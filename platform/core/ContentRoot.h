#pragma once
// Where the game's data lives (the content folder), for everything that reads a file of it by a
// path written in data: pictures, sounds, animation clips. Set once at start-up.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentRoot {
 public:
  /// The content folder; empty (the default) means none is known and nothing resolves.
  static void Set(std::filesystem::path folder);
  static const std::filesystem::path& Get();

  /// The file `relative` names inside the content folder, or nothing with `error` set: a path
  /// written in data may not be absolute, hold ".." or a backslash, or be empty. The file need not
  /// exist; callers check.
  static std::optional<std::filesystem::path> Resolve(std::string_view relative, std::string& error);
  /// Resolve's rules on the path alone, for when no content folder is set.
  static bool IsContentPath(std::string_view relative, std::string& error);
};

}  // namespace engine
