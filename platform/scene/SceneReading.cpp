// Reading a content file and parsing its JSON, with the limits that keep any input from
// exhausting the stack or memory before the builder sees it.

#include <fstream>

#include "platform/scene/SceneFileBuilder.h"
#include "platform/scene/SceneFileParts.h"

namespace engine {

namespace {

using scenefile::Json;

// Brackets counted before parsing, so no parser, destructor or reader of ours recurses deeper
// than the limit. Comments and strings are skipped as the parser skips them.
bool WithinJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

// --- Files ------------------------------------------------------------------------------------

bool ReadContentFile(const std::filesystem::path& path, const std::string& label, std::string& text,
                     std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = label + ": no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = label + ": not a file";
    return false;
  }
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = label + ": cannot be read";
    return false;
  }
  if (size > SceneLimits::kMaxFileBytes) {
    error = label + ": larger than " + std::to_string(SceneLimits::kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = label + ": cannot be read";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = label + ": cannot be read";
    return false;
  }
  return true;
}

bool ParseContentJson(std::string_view text, const std::string& label, Json& doc, std::string& error) {
  if (!WithinJsonDepth(text, SceneLimits::kMaxJsonDepth)) {
    error = label + ": nested deeper than " + std::to_string(SceneLimits::kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    doc = Json::parse(text.data(), text.data() + text.size(), nullptr, true, true);
    return true;
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
      what = what.substr(close + 2);
    }
    error = label + ": " + what;
    return false;
  }
}
}  // namespace engine
