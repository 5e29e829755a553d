#include "platform/base/Text.h"

namespace engine {
namespace {

/// The length of the part of `text` a message shows: kCitedBytes, backed off to the start of a
/// UTF-8 sequence so a cut never splits a character.
std::size_t CitedLength(std::string_view text) {
  if (text.size() <= kCitedBytes) return text.size();
  std::size_t n = kCitedBytes;
  while (n > kCitedBytes - 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::string Cited(std::string_view text, bool quoted) {
  static const char kHex[] = "0123456789abcdef";
  const std::size_t shown = CitedLength(text);
  std::string out;
  out.reserve(shown + 24);
  if (quoted) out += '"';
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (quoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (quoted) out += '"';
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string Quote(std::string_view text) { return Cited(text, true); }
std::string Shorten(std::string_view text) { return Cited(text, false); }

}  // namespace engine
