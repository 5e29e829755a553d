/*
 * Builds message-safe copies of text in two ways. Quote and Shorten share one helper that walks
 * only a capped prefix and copies bytes from 0x80 up unchecked, while Printable walks the whole
 * input and tests each multi-byte sequence before copying it. Neither path keeps state between
 * calls.
 */
#include "platform/base/Text.h"

namespace engine {
namespace {

/// The length of the part of `text` a message shows: kCitedBytes, backed off to the start of a
/// UTF-8 sequence so a cut never splits a character.
std::size_t CitedLength(std::string_view text) {
  if (text.size() <= kCitedBytes) return text.size();
  // text[n] is the first byte left out, so a continuation byte there means the cut splits a
  // character: one at bytes 199 to 201 gives 199. Stray continuation bytes stop the loop at 196.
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
    // Unsigned, since a negative char would pass the c < 0x20 test and index kHex out of range.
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
  // Added after the closing quote, with the full input size, so it can't be mistaken for cited
  // text.
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string Printable(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto hex = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\t') {
      out += c == '\n' ? "\\n" : "\\t";
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7f) {
      hex(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A UTF-8 sequence passes whole when its lead and continuation bytes are well formed.
    const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // Leads from 0xF5 up got length 3 above, so they are refused here.
    bool valid = length > 0 && c < 0xF5 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // Only this byte is consumed: C3 41 gives \xc3, then A is read afresh.
      hex(c);
      ++i;
    }
  }
  return out;
}

std::string Quote(std::string_view text) { return Cited(text, true); }
std::string Shorten(std::string_view text) { return Cited(text, false); }

}  // namespace engine
