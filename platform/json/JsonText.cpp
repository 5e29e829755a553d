/*
 * Parses JSON in two steps, a bracket count over the raw characters and then the nlohmann parser,
 * whose exceptions become a false return with a labelled message.
 */
#include "platform/json/JsonText.h"

namespace engine {

bool WithinJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Skips the escaped character, so \" does not end the string.
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      // Leaving at npos matters: the loop's ++i would wrap it to 0 and scan the text again without
      // end.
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

bool ParseJsonText(std::string_view text, const std::string& label, int maxDepth, nlohmann::json& doc,
                   std::string& error) {
  if (!WithinJsonDepth(text, maxDepth)) {
    error = label + ": nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  try {
    // The last two arguments turn on exceptions and comments; on a throw, doc keeps its old value.
    doc = nlohmann::json::parse(text.data(), text.data() + text.size(), nullptr, true, true);
    return true;
  } catch (const nlohmann::json::exception& e) {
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
