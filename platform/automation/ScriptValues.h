#pragma once
// VALUE as scripts write it, and how it is compared with what a field holds. One word is a
// number, a quoted text, true/false, none or an object form (a bare name for an enum field);
// two to four numbers are a 2D vector, a vector or Euler angles, or four numbers (a rotation's
// x y z w, a colour's r g b a).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/automation/ScriptSyntax.h"

namespace engine {

/// The E argument of a command (see ScriptParse.cpp).
struct Expected {
  enum Kind { Num, Text, Bool, None, Numbers, Ref } kind = None;
  double number = 0;
  bool isInt = false;
  std::string text;
  bool flag = false;
  std::vector<double> numbers;  // 2 to 4, for Numbers
};

/// Rotations compare by the angle between them, colours channel by channel.
inline constexpr double kAngleTolerance = 0.01;           // degrees
inline constexpr double kChannelTolerance = 1.0 / 255.0;  // one step of an 8-bit channel

/// The value written from word `from` to the end of the line; the words were checked already.
Expected ReadExpected(const std::vector<ScriptWord>& words, std::size_t from);
/// What is wrong with the words from `from` on as a VALUE; empty when they are one.
std::string CheckExpected(const std::vector<ScriptWord>& words, std::size_t from);
std::string ExpectedText(const Expected& e);

}  // namespace engine
