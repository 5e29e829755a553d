#pragma once
// Texts cited in messages: whatever a log line or a report quotes from input (a word of a script,
// a key of a file, a field's text) goes through Quote or Shorten, so a megabyte-long line or a
// control character cannot swamp or garble it.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// At most this many bytes of a cited text appear in a message.
inline constexpr std::size_t kCitedBytes = 200;

/// The text in quotes with escapes (\" \\ \n), control bytes as \xNN, and cut after
/// kCitedBytes (never inside a UTF-8 character): `"abc..."... (5000 bytes)`.
std::string Quote(std::string_view text);
/// The text as it is, control bytes as \xNN (a tab as \t), cut like Quote: for words cited
/// without quotes.
std::string Shorten(std::string_view text);
/// The whole text, readable in a log line: control bytes and bytes that are no valid UTF-8 as
/// \xNN (a tab as \t, a line break as \n), everything else as it is. For messages that pass on
/// what a server or a file said (a parse error quoting the bytes it met).
std::string Printable(std::string_view text);

}  // namespace engine
