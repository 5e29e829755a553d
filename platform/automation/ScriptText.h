#pragma once
// How the runner writes what it reports: numbers, vectors, the clock, and the texts it cites.
// Whatever a message cites (a word of the script, a name, a field's text) goes through Quote or
// Shorten, so a megabyte-long line or a control character cannot swamp or garble the report.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

class World;

/// At most this many bytes of a cited text appear in a message.
inline constexpr std::size_t kCitedBytes = 200;

/// The text in quotes with the script's escapes (\" \\ \n), control bytes as \xNN, and cut
/// after kCitedBytes: `"abc..."... (5000 bytes)`.
std::string Quote(std::string_view text);
/// The text as it is, control bytes as \xNN (a tab as \t), cut like Quote: for commands as
/// written and other words cited without quotes.
std::string Shorten(std::string_view text);

/// Short text for a number: a float field's 0.1 reads "0.1", not its double expansion.
std::string Number(double d);
std::string Vector(Vec3 v);
/// "t=1.500": the world's scaled time.
std::string Clock(const World& w);

}  // namespace engine
