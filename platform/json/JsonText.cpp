/*
 * Parses JSON text, comments allowed, and refuses two things on its own account: nesting past a
 * limit and a key repeated within one object. ParseJsonText scans the depth before it runs the
 * nlohmann parser; CheckUniqueJsonKeys is a separate pass for text that has already parsed. Both
 * scans walk the raw characters and step over strings and comments, so brackets inside those do
 * not count.
 */
#include "platform/json/JsonText.h"

#include <set>
#include <vector>

namespace engine {

// Counts open brackets without matching their kinds; malformed text is left to the parser. With a
// limit of 2, "[[1]]" passes and "[[[" fails at the third bracket.
bool WithinJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      // Moves onto the closing slash; the loop's own step then leaves the comment.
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
    // The last two arguments make the parser throw on bad input and ignore comments.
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

namespace {

// Past whitespace and comments from `i`.
std::size_t SkipBlank(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      // Stops on the newline itself, which the next turn skips as whitespace.
      i = text.find('\n', i);
      if (i == std::string_view::npos) return text.size();
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) return text.size();
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

bool CheckUniqueJsonKeys(std::string_view text, const std::string& label, std::string& error) {
  // The text parsed already, so a plain walk suffices: a string inside an object that is
  // followed by ':' is a key. Each open object keeps the keys seen so far.
  std::vector<std::set<std::string>> objects;
  std::vector<bool> isObject;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      const std::size_t start = i;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      if (isObject.empty() || !isObject.back()) continue;
      // Only a look ahead: `i` stays on the closing quote, so the main loop still counts newlines
      // before the colon.
      std::size_t after = SkipBlank(text, i + 1);
      if (after >= text.size() || text[after] != ':') continue;
      // Keeps both quotes, since the parser needs them to decode the escapes.
      std::string key(text.substr(start, i + 1 - start));
      if (key.find('\\') != std::string::npos) {
        // "a\u0062" and "ab" are one key: compare what the escapes mean.
        try {
          key = nlohmann::json::parse(key).get<std::string>();
        } catch (const nlohmann::json::exception&) {
        }
      } else {
        key = key.substr(1, key.size() - 2);
      }
      if (!objects.back().insert(key).second) {
        error = label + ": line " + std::to_string(line) + ": key \"" + key +
                "\" appears twice in one object (only one of them would count)";
        return false;
      }
    } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
      std::size_t end = SkipBlank(text, i);
      // The skipped stretch can span lines, so its newlines are counted here to keep the reported
      // line right.
      for (std::size_t k = i; k < end; ++k) line += text[k] == '\n';
      i = end - 1;
    } else if (c == '{' || c == '[') {
      // Arrays get an unused key set too, so both stacks grow and shrink together.
      isObject.push_back(c == '{');
      objects.emplace_back();
    } else if ((c == '}' || c == ']') && !isObject.empty()) {
      isObject.pop_back();
      objects.pop_back();
    }
  }
  return true;
}

}  // namespace engine
