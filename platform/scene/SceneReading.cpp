// Reading a content file and parsing its JSON, with the limits that keep any input from
// exhausting the stack or memory before the builder sees it.

#include <fstream>

#include "platform/json/JsonText.h"
#include "platform/scene/SceneFileBuilder.h"
#include "platform/scene/SceneFileParts.h"

namespace engine {

using scenefile::Json;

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
  // Checked before reading, so an oversized file never gets loaded into memory.
  if (size > SceneLimits::kMaxFileBytes) {
    // Shifting right by 20 divides by 1048576, turning bytes into whole MiB.
    error = label + ": larger than " + std::to_string(SceneLimits::kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  // Binary mode keeps the bytes as they are on disk, without newline translation on Windows.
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
  // The key check works on the text because the parsed document holds one value per key and can no
  // longer show a duplicate. It runs only on text that parsed. When it fails, doc is already
  // filled, so callers must go by the result.
  return ParseJsonText(text, label, SceneLimits::kMaxJsonDepth, doc, error) && CheckUniqueJsonKeys(text, label, error);
}
}  // namespace engine
