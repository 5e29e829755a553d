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
  if (relative.empty()) {
    error = "an empty path";
    return std::nullopt;
  }
  for (char c : relative) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
      error = "a path with a backslash or a control character";
      return std::nullopt;
    }
  }
  std::filesystem::path p(relative);
  if (p.is_absolute() || relative.front() == '/') {
    error = "an absolute path; content paths are relative to the content folder";
    return std::nullopt;
  }
  for (const auto& step : p) {
    if (step == "..") {
      error = "a path that leaves the content folder (\"..\")";
      return std::nullopt;
    }
  }
  if (Folder().empty()) {
    error = "no content folder is set";
    return std::nullopt;
  }
  return Folder() / p;
}

}  // namespace engine
