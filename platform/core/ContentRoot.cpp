/*
 * Holds one process-wide folder and joins it to relative paths that pass a check on their text
 * alone.
 */
#include "platform/core/ContentRoot.h"

namespace engine {
namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void ContentRoot::Set(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& ContentRoot::Get() { return Folder(); }

std::optional<std::filesystem::path> ContentRoot::Resolve(std::string_view relative, std::string& error) {
  // The path is judged first, so a bad one gets its own error even with no folder set.
  if (!IsContentPath(relative, error)) return std::nullopt;
  if (Folder().empty()) {
    error = "no content folder is set";
    return std::nullopt;
  }
  return Folder() / std::filesystem::path(relative);
}

bool ContentRoot::IsContentPath(std::string_view relative, std::string& error) {
  if (relative.empty()) {
    error = "an empty path";
    return false;
  }
  for (char c : relative) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without the cast.
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
      error = "a path with a backslash or a control character";
      return false;
    }
  }
  std::filesystem::path p(relative);
  if (p.is_absolute() || relative.front() == '/') {
    error = "an absolute path; content paths are relative to the content folder";
    return false;
  }
  // Whole steps are compared: "a/../b" is refused, "a..b/c" passes.
  for (const auto& step : p) {
    if (step == "..") {
      error = "a path that leaves the content folder (\"..\")";
      return false;
    }
  }
  return true;
}

}  // namespace engine
